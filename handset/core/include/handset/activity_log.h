#pragma once
#include <string>

#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "quilvane/date_time.h"

namespace handset {

// The machine's activity log: one "computer,IP,date-time,action,detail" record per line.
class ActivityLog {
public:
    // Reads the machine's name and address from the state at each record: start-up sets them.
    ActivityLog(const HandsetPaths& paths, const HandsetState& state, quilvane::Clock& clock);
    // Appends one record. Re-creates the machine's own log (one empty line) when it is
    // missing, as after a clearing.
    void Log(const std::string& action, const std::string& detail);

private:
    const HandsetPaths& paths_;
    const HandsetState& state_;
    quilvane::Clock& clock_;
};

}  // namespace handset
