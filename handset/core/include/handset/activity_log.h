#pragma once
#include <string>

#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "quilvane/date_time.h"

namespace handset {

// The machine's activity log: one "computer,IP,date-time,action,detail" record per line.
class ActivityLog {
public:
    ActivityLog(const HandsetPaths& paths, HandsetState& state, quilvane::Clock& clock);
    // Appends one record of state.activityAction and state.activityDetail. Re-creates the
    // machine's own log (one empty line) when it is missing, as after a clearing.
    void Append();
    // Sets the pair, then appends.
    void Log(const std::string& action, const std::string& detail);

private:
    const HandsetPaths& paths_;
    HandsetState& state_;
    quilvane::Clock& clock_;
};

}  // namespace handset
