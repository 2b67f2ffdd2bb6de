#include "handset/activity_log.h"

#include "quilvane/text_file.h"

namespace handset {

ActivityLog::ActivityLog(const HandsetPaths& paths, HandsetState& state, quilvane::Clock& clock)
    : paths_(paths), state_(state), clock_(clock) {}

void ActivityLog::Append() {
    // After the teacher clears the history the log is gone; this machine's own log comes
    // back with its first record instead of failing at every action until the next start.
    quilvane::CreateIfMissing(paths_.activityLog);
    const std::string record = state_.computerName + "," + state_.localIpAddress + "," +
                               quilvane::FormatDateTime(clock_.Now()) + "," + state_.activityAction + "," +
                               state_.activityDetail;
    quilvane::AppendLine(paths_.activityLog, record);
}

void ActivityLog::Log(const std::string& action, const std::string& detail) {
    state_.activityAction = action;
    state_.activityDetail = detail;
    Append();
}

}  // namespace handset
