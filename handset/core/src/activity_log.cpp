#include "handset/activity_log.h"

#include "quilvane/text_file.h"

namespace handset {

ActivityLog::ActivityLog(const HandsetPaths& paths, const HandsetState& state, quilvane::Clock& clock)
    : paths_(paths), state_(state), clock_(clock) {}

void ActivityLog::Log(const std::string& action, const std::string& detail) {
    const std::string record = state_.computerName + "," + state_.localIpAddress + "," +
                               quilvane::FormatDateTime(clock_.Now()) + "," + action + "," + detail;
    // After the teacher clears the history the log is gone; this machine's own log comes
    // back with its first record, created under the same lock as the append, so a clearing
    // at any moment never makes the action fail.
    quilvane::AppendLineCreating(paths_.activityLog, record);
}

}  // namespace handset
