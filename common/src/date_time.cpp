/*
 * Turns a LocalDateTime into display text or bare time digits, and fills one from the system clock
 * in local time.
 */
#include "quilvane/date_time.h"

#include <cstdio>
#include <ctime>

namespace quilvane {

std::string FormatDateTime(const LocalDateTime& t) {
    char buffer[64];
    // The hour is not padded while the date fields are, so 9:07:02 shows as "9:07:02".
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

std::string TimeDigits(const LocalDateTime& t) {
    char buffer[32];
    // Every field is padded here, so 9:07:02 gives "090702".
    std::snprintf(buffer, sizeof buffer, "%02d%02d%02d", t.hour, t.minute, t.second);
    return buffer;
}

LocalDateTime SystemClock::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
    localtime_r(&now, &local);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

}  // namespace quilvane
