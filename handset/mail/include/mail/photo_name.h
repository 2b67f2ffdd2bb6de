#pragma once
#include <functional>
#include <string>

#include "quilvane/date_time.h"

namespace handset {

// The name of a camera photo: the computer name, the 24-hour time without ":" (hour without a
// leading zero) and ".jpg". When the store already holds that name, "-2", "-3", ... goes
// before ".jpg", so a new snapshot never takes an older photo's name.
std::string PhotoName(const std::string& computerName, const quilvane::LocalDateTime& time,
                      const std::function<bool(const std::string&)>& taken);

}  // namespace handset
