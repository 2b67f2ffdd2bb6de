/*
 * Writes each wx log record as a single line to the stream, tagged by its level.
 */
#include "wxshell/quiet_log_target.h"

namespace wxshell {

void QuietLogTarget::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
    // Levels at or below wxLOG_Error count as errors, wxLOG_Warning as a warning, and all others
    // as info.
    const char* kind = level <= wxLOG_Error ? "error" : level == wxLOG_Warning ? "warning" : "info";
    out_ << "wx " << kind << ": " << message.utf8_str() << std::endl;
}

}  // namespace wxshell
