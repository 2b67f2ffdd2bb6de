#pragma once
#include <cstring>
#include <string>

namespace quilvane {

// "Cannot open file /x/y.dat: No such file or directory": what failed, on which file, why.
inline std::string IoErrorText(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

}  // namespace quilvane
