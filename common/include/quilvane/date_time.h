#pragma once
#include <string>

namespace quilvane {

struct LocalDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// "YYYY/MM/DD H:MM:SS", 24 hours, hour without a leading zero.
std::string FormatDateTime(const LocalDateTime& t);
// "HHMMSS".
std::string TimeDigits(const LocalDateTime& t);

// The source of the current time, faked in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() = 0;
};

class SystemClock : public Clock {
public:
    LocalDateTime Now() override;
};

}  // namespace quilvane
