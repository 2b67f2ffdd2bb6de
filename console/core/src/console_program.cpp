#include "console/console_program.h"

#include "quilvane/identity.h"
#include "quilvane/paths.h"

namespace console {

ConsoleProgram::ConsoleProgram(quilvane::Browser& browser, ConsoleWindow& window, ClearConfirmation& confirmation)
    : menu_(state_),
      clearing_(state_, confirmation),
      shell_(state_, browser, window, menu_),
      generator_(state_, browser, window, menu_, clock_) {}

void ConsoleProgram::Start() {
    shell_.Start(ConsoleEnvironment{quilvane::CurrentFolder(), [] { return quilvane::ComputerName(); },
                                    [] { return quilvane::LocalIpAddress(); }});
}

}  // namespace console
