/*
 * Owns the console's state and environment, and hands the shell and page generator the same state,
 * browser, window and student menu; Start leaves start-up to the shell.
 */
#include "console/console_program.h"

namespace console {

ConsoleProgram::ConsoleProgram(quilvane::Browser& browser, ConsoleWindow& window, quilvane::Environment environment)
    : environment_(std::move(environment)),
      shell_(state_, browser, window, menu_),
      generator_(state_, browser, window, menu_, environment_.clock) {}

void ConsoleProgram::Start() {
    shell_.Start(ConsoleEnvironment{environment_.workFolder, environment_.computerName, environment_.localIpAddress});
}

}  // namespace console
