#include "wxshell/program_start.h"

#include <clocale>
#include <cstdlib>

#include "wxshell/quiet_log_target.h"

namespace wxshell {

void PrepareProgramStart() {
    std::setlocale(LC_ALL, "");
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", /*overwrite=*/0);
    delete wxLog::SetActiveTarget(new QuietLogTarget());
}

}  // namespace wxshell
