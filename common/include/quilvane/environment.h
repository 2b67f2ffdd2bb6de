#pragma once
#include <functional>
#include <string>

#include "quilvane/date_time.h"

namespace quilvane {

// What a program takes from the machine it runs on: the folder it runs from (the file root),
// the machine's identity, a random source and a clock. The programs' main functions pass the
// real ones; tests pass fakes.
struct Environment {
    std::string workFolder;  // absolute, without a trailing "/"
    std::function<std::string()> computerName;
    std::function<std::string()> localIpAddress;
    std::function<int(int count)> randomBelow;  // a whole number from 0 to count - 1
    Clock& clock;
};

// This machine: the current folder, the host's name and first address, a random generator
// seeded once per program, and the system clock given.
Environment RealEnvironment(Clock& clock);

}  // namespace quilvane
