/*
 * Assembles the live Environment from the current folder, the computer's name and address (queried
 * on each call), a random picker and the caller's clock.
 */
#include "quilvane/environment.h"

#include <chrono>
#include <memory>
#include <random>

#include "quilvane/identity.h"
#include "quilvane/paths.h"

namespace quilvane {

Environment RealEnvironment(Clock& clock) {
    // Shared so that every copy of the picker draws from one generator state. It is seeded from
    // the clock mixed with random_device.
    auto generator = std::make_shared<std::mt19937>(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()) ^ std::random_device{}());
    return Environment{CurrentFolder(), [] { return ComputerName(); }, [] { return LocalIpAddress(); },
                       [generator](int count) { return std::uniform_int_distribution<int>(0, count - 1)(*generator); },
                       clock};
}

}  // namespace quilvane
