#pragma once
#include <wx/log.h>

#include <iostream>

namespace wxshell {

// A wx log target that writes every message to a stream (stderr by default): the GUI target
// wx installs otherwise turns warnings, such as those of wxWebView's script calls, into modal
// boxes in the middle of a handler.
class QuietLogTarget : public wxLog {
public:
    explicit QuietLogTarget(std::ostream& out = std::cerr) : out_(out) {}

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

private:
    std::ostream& out_;
};

}  // namespace wxshell
