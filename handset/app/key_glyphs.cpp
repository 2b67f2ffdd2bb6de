/*
 * Paints key pictures into 24-bit bitmaps. DrawKeyGlyph lays a rounded plate on the dark key face
 * and draws a back arrow, house or gear in the light symbol colour at its centre. DrawSwatch draws
 * a colour tile with a darker edge and a translucent highlight. The shape helpers take a centre
 * and a radius and fill or stroke paths on a graphics context set up by the caller.
 */
#include "key_glyphs.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cmath>
#include <memory>

namespace handset {

namespace {

const wxColour kKeyFace{38, 40, 46};
const wxColour kKeyEdge{90, 94, 104};
const wxColour kSymbol{236, 238, 242};

void DrawBackArrow(wxGraphicsContext& gc, double cx, double cy, double r) {
    // A turning-back arrow: an open arc with its head at the upper left.
    wxGraphicsPath arc = gc.CreatePath();
    // With y pointing down, the arc runs clockwise from the top of the circle through its right
    // side to the bottom; the line then goes left along the bottom toward the head's side.
    arc.AddArc(cx, cy, r, -M_PI / 2, M_PI / 2, true);
    arc.AddLineToPoint(cx - r * 0.9, cy + r);
    gc.SetPen(wxPen(kSymbol, 3));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.StrokePath(arc);
    wxGraphicsPath head = gc.CreatePath();
    head.MoveToPoint(cx - r * 0.2, cy - r - r * 0.55);
    head.AddLineToPoint(cx - r * 0.9, cy - r);
    head.AddLineToPoint(cx - r * 0.2, cy - r + r * 0.55);
    head.CloseSubpath();
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(kSymbol));
    gc.FillPath(head);
}

void DrawHouse(wxGraphicsContext& gc, double cx, double cy, double r) {
    wxGraphicsPath house = gc.CreatePath();
    house.MoveToPoint(cx, cy - r);
    house.AddLineToPoint(cx + r, cy);
    house.AddLineToPoint(cx + r * 0.7, cy);
    house.AddLineToPoint(cx + r * 0.7, cy + r * 0.9);
    house.AddLineToPoint(cx + r * 0.2, cy + r * 0.9);
    house.AddLineToPoint(cx + r * 0.2, cy + r * 0.35);
    house.AddLineToPoint(cx - r * 0.2, cy + r * 0.35);
    house.AddLineToPoint(cx - r * 0.2, cy + r * 0.9);
    house.AddLineToPoint(cx - r * 0.7, cy + r * 0.9);
    house.AddLineToPoint(cx - r * 0.7, cy);
    house.AddLineToPoint(cx - r, cy);
    house.CloseSubpath();
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(kSymbol));
    gc.FillPath(house);
}

void DrawGear(wxGraphicsContext& gc, double cx, double cy, double r) {
    const int teeth = 8;
    wxGraphicsPath gear = gc.CreatePath();
    for (int i = 0; i < teeth * 2; ++i) {
        // Alternate outer and inner radius, two points each, for square-ish teeth.
        const double radius = (i % 2 == 0) ? r : r * 0.72;
        for (int half = 0; half < 2; ++half) {
            // Each of the 16 steps spans an eighth of pi, giving eight teeth. Step 0 runs at full
            // radius from -11.25° to 11.25°, and step 1 at 0.72r from 11.25° to 33.75°.
            const double angle = (i + half) * M_PI / teeth - M_PI / (teeth * 2);
            const double x = cx + radius * std::cos(angle);
            const double y = cy + radius * std::sin(angle);
            if (i == 0 && half == 0)
                gear.MoveToPoint(x, y);
            else
                gear.AddLineToPoint(x, y);
        }
    }
    gear.CloseSubpath();
    gear.AddCircle(cx, cy, r * 0.32);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(kSymbol));
    // The even-odd rule leaves the inner circle as a hole through the filled gear.
    gc.FillPath(gear, wxODDEVEN_RULE);
}

}  // namespace

wxBitmap DrawKeyGlyph(KeyGlyph glyph, const wxSize& size) {
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kKeyFace));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    gc->SetPen(wxPen(kKeyEdge, 1));
    gc->SetBrush(wxBrush(kKeyFace.ChangeLightness(115)));
    gc->DrawRoundedRectangle(2, 2, size.x - 4, size.y - 4, 8);
    const double cx = size.x / 2.0;
    const double cy = size.y / 2.0;
    // The symbol's size follows the height: a key 60 pixels high gives r = 16.8.
    const double r = size.y * 0.28;
    switch (glyph) {
        case KeyGlyph::Back:
            // The arrow is shifted right by 0.3r and drawn at 0.9r, leaving room for its head on
            // the left.
            DrawBackArrow(*gc, cx + r * 0.3, cy, r * 0.9);
            break;
        case KeyGlyph::Home:
            DrawHouse(*gc, cx, cy, r);
            break;
        case KeyGlyph::Settings:
            DrawGear(*gc, cx, cy, r);
            break;
    }
    // The graphics context is destroyed before the bitmap is unselected, so its drawing is
    // finished in the bitmap that is returned.
    gc.reset();
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap DrawSwatch(const wxColour& colour, const wxSize& size) {
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(250, 246, 228)));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    gc->SetPen(wxPen(colour.ChangeLightness(60), 2));
    gc->SetBrush(wxBrush(colour));
    gc->DrawRoundedRectangle(3, 3, size.x - 6, size.y - 6, 10);
    // A highlight so dark and light tiles both read as buttons.
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(wxColour(255, 255, 255, 70)));
    gc->DrawRoundedRectangle(8, 7, size.x - 16, size.y / 3.0, 6);
    gc.reset();
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace handset
