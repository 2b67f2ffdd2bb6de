/*
 * Builds the phone window and wires it to the program: a shaped, borderless frame whose skin panel
 * holds the skin-colour panel, the mail panel, the browser and the keys. Every key, list and
 * browser callback runs its work through Handle, which reports an error in the error box instead
 * of letting it escape the event. The camera, the widgets and the frame itself go to
 * HandsetProgram, which is made after all of them exist. The callbacks reach the program through
 * program_ when they fire. Three timers drive mail polling, vibration and the send notice.
 */
#include "phone_frame.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/region.h>

#include <filesystem>

#include "key_button.h"
#include "key_glyphs.h"
#include "mail/device_camera.h"
#include "mail/mail_panel.h"
#include "phone_layout.h"
#include "pixel_font.h"
#include "program/handset_program.h"
#include "quilvane/errors.h"
#include "skin_choice_panel.h"
#include "skin_panel.h"
#include "wxshell/web_view_panel.h"

namespace handset {

PhoneFrame::PhoneFrame(const quilvane::Environment& environment)
    : wxFrame(nullptr, wxID_ANY, "QuilvaneZER3", handset::kWindowPlace, handset::kWindow,
              wxFRAME_SHAPED | wxBORDER_NONE),
      errors_(kApplicationTitle) {
    // Fuchsia is the window's transparent colour, and LoadSkin cuts it out of the shape.
    SetBackgroundColour(wxColour(255, 0, 255));
    // The skin panel's press, move and release drive window dragging through drag_.
    skin_ = new SkinPanel(this, handset::kWindow,
                          {[this](const wxPoint& p) { OnSkinPress(p); }, [this](const wxPoint& p) { OnSkinMove(p); },
                           [this] { drag_.Release(); }});
    skin_->SetFont(PixelFont(11));

    skinChoice_ = new SkinChoicePanel(
        skin_, [this](int number) { Handle([&] { program_->Shell().SkinButton(number); }); },
        [this] { Handle([&] { program_->Shell().StepBack(); }); });

    // camera_ keeps ownership and the mail panel gets only the raw pointer for its preview;
    // camera_ is declared before program_, so it outlives the program.
    auto camera = MakeDeviceCamera();
    handset::CaptureCamera* preview = camera.get();
    camera_ = std::move(camera);
    // The callbacks follow MailPanelEvents field order: list click, left, up, right and centre
    // key, then start and stop for vibration, then for the notice.
    mailPanel_ = new MailPanel(skin_, handset::kMailPanel.GetPosition(),
                               {[this] { Handle([&] { program_->Mail().Views().ChooseListRow(); }); },
                                [this] { Handle([&] { program_->Shell().MailKeyAction(); }); },
                                [this] { Handle([&] { program_->Mail().Views().DeleteMailOrCapture(); }); },
                                [this] { Handle([&] { program_->Shell().StepBack(); }); },
                                [this] { Handle([&] { program_->Mail().Views().OpenBodyLink(); }); },
                                [this](int ms) { vibrationTimer_.Start(ms); }, [this] { vibrationTimer_.Stop(); },
                                [this](int ms) { noticeTimer_.Start(ms); }, [this] { noticeTimer_.Stop(); }},
                               preview);

    // The browser starts parked outside the window, on the start page of the work folder's handset
    // paths.
    browser_ = new wxshell::WebViewPanel(skin_, handset::HandsetPaths(environment.workFolder, "").startPage);
    browser_->SetSize(wxRect(handset::kBrowserBeforeStart, handset::kBrowser));
    browser_->SetErrorReport(errors_);

    CreateKeys();
    // Timers are only bound here; StartMailPoll and the mail panel's timer callbacks start them.
    CreateTimers();

    program_ = std::make_unique<handset::HandsetProgram>(
        handset::HandsetWidgets{*browser_, *this, *camera_, errors_, *mailPanel_}, environment);
    browser_->SetEvents(program_->BrowserEvents());
}

// Stops all three timers first, so no tick arrives while the program and windows are torn down.
PhoneFrame::~PhoneFrame() {
    pollTimer_.Stop();
    vibrationTimer_.Stop();
    noticeTimer_.Stop();
}

bool PhoneFrame::Start() { return program_->Start(); }

template <class Work>
void PhoneFrame::Handle(Work&& work) {
    quilvane::RunReported(errors_, std::forward<Work>(work));
}

void PhoneFrame::CreateKeys() {
    // One skin key: where it sits, what it shows, its name for tests and what it does.
    struct SkinKey {
        const wxRect& place;
        KeyGlyph glyph;
        const char* name;
        void (handset::PhoneShell::*handler)();
    };
    const SkinKey keys[] = {
        {handset::kBackKey, KeyGlyph::Back, "backKey", &handset::PhoneShell::BackKey},
        {handset::kHomeKey, KeyGlyph::Home, "homeKey", &handset::PhoneShell::HomeKey},
        {handset::kSettingsKey, KeyGlyph::Settings, "settingsKey", &handset::PhoneShell::SettingsKey},
    };
    for (const SkinKey& key : keys) {
        auto* button = new KeyButton(
            skin_, key.place, [this, handler = key.handler] { Handle([&] { (program_->Shell().*handler)(); }); });
        button->SetName(key.name);
        button->SetPicture(DrawKeyGlyph(key.glyph, key.place.GetSize()));
    }
    // The power key closes the window, which ends the program; nothing is saved.
    auto* power = new KeyButton(skin_, handset::kPowerKey, [this] { Close(true); });
    power->SetName("powerKey");
    power->SetCaption(wxString::FromUTF8("電源"), PixelFont(11), *wxBLACK, wxColour(224, 224, 224));
}

void PhoneFrame::CreateTimers() {
    pollTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // A skipped tick is simply lost; the timer fires again at its next interval.
        if (!TimerMustWait()) Handle([&] { program_->MailPollTick(); });
    });
    vibrationTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!TimerMustWait()) Handle([&] { program_->VibrationTick(); });
    });
    noticeTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!TimerMustWait()) Handle([&] { program_->NoticeTick(); });
    });
}

bool PhoneFrame::TimerMustWait() const { return browser_->InEventHandler() || errors_.IsShowing(); }

void PhoneFrame::OnSkinPress(const wxPoint& screen) {
    // Hands drag_ the press point and the window's current top-left, both in screen coordinates.
    drag_.Press(screen.x, screen.y, {GetPosition().x, GetPosition().y});
}

void PhoneFrame::OnSkinMove(const wxPoint& screen) {
    // Moves the window only when drag_.Follow yields a place.
    if (const auto place = drag_.Follow(screen.x, screen.y)) Move(place->left, place->top);
}

void PhoneFrame::ShowSkinPanel(bool shown) { skinChoice_->Show(shown); }

void PhoneFrame::ShowMailPanel(bool shown) { mailPanel_->Show(shown); }

void PhoneFrame::LoadSkin(const std::string& path) {
    // Loaded whole before anything changes: a skin that cannot be read leaves the shown one.
    wxImage image;
    {
        wxLogNull quiet;
        // is_regular_file turns away missing paths and folders before wx reads anything, only BMP
        // is read, and wxLogNull keeps wx from logging its own failure, so the IoError is the one
        // report.
        if (!std::filesystem::is_regular_file(path) || !image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_BMP))
            throw quilvane::IoError("Cannot load skin picture " + path);
    }
    // The skin's own transparent colour is its bottom-left pixel; those pixels are cut out
    // of the window for drawing and for the mouse, and so is every fuchsia pixel, the
    // window's own transparent colour, which a skin may use for see-through parts.
    const int bottom = image.GetHeight() - 1;
    const wxColour cutOut(image.GetRed(0, bottom), image.GetGreen(0, bottom), image.GetBlue(0, bottom));
    const wxBitmap skin(image);
    // Example: with a white bottom-left pixel, every fuchsia pixel in the copy turns white, so a
    // region masked by white leaves out both; the drawn skin keeps its fuchsia, which the shape
    // hides.
    wxImage outline = image.Copy();
    outline.Replace(255, 0, 255, cutOut.Red(), cutOut.Green(), cutOut.Blue());
    skin_->SetSkin(skin);
    // The shape limits both drawing and mouse hits to the region.
    SetShape(wxRegion(wxBitmap(outline), cutOut));
}

// Starting a running wxTimer again restarts it at the new interval.
void PhoneFrame::StartMailPoll(int intervalMs) { pollTimer_.Start(intervalMs); }

}  // namespace handset
