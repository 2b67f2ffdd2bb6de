/*
 * Sets the user's locale and installs a QuietLogTarget as wx's log target.
 */
#include "wxshell/program_start.h"

#include <clocale>

#include "wxshell/quiet_log_target.h"

namespace wxshell {

void PrepareProgramStart() {
    std::setlocale(LC_ALL, "");
    // SetActiveTarget returns the previous target, which is deleted here.
    delete wxLog::SetActiveTarget(new QuietLogTarget());
}

}  // namespace wxshell
