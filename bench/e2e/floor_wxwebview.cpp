// floor_wxwebview URL: a wx frame of the handset's size holding only a wxWebView showing URL;
// the floor of the e2e start-up and click benchmarks, one layer above bare WebKitGTK.
#include <wx/frame.h>
#include <wx/webview.h>
#include <wx/wx.h>

class FloorApp : public wxApp {
public:
    bool OnInit() override {
        if (argc < 2) return false;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "floor", wxDefaultPosition, wxSize(403, 730));
        wxWebView::New(frame, wxID_ANY, argv[1]);
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(FloorApp);
