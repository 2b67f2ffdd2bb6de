/*
 * A clock that always reports the fixed value in `now`, which tests may overwrite.
 */
#pragma once
#include "quilvane/date_time.h"

namespace fakes {

class FakeClock : public quilvane::Clock {
public:
    quilvane::LocalDateTime now{2026, 12, 17, 9, 5, 7};
    quilvane::LocalDateTime Now() override { return now; }
};

}  // namespace fakes
