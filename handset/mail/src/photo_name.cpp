/*
 * Names a mail photo after the computer and the time of day, numbered past any name already taken.
 */
#include "mail/photo_name.h"

#include <cstdio>

namespace handset {

std::string PhotoName(const std::string& computerName, const quilvane::LocalDateTime& time,
                      const std::function<bool(const std::string&)>& taken) {
    char digits[16];
    // The hour is unpadded, so PC01 at 9:05:03 gives PC0190503.jpg, then PC0190503-2.jpg.
    std::snprintf(digits, sizeof digits, "%d%02d%02d", time.hour, time.minute, time.second);
    const std::string stem = computerName + digits;
    std::string name = stem + ".jpg";
    for (int n = 2; taken(name); ++n) name = stem + "-" + std::to_string(n) + ".jpg";
    return name;
}

}  // namespace handset
