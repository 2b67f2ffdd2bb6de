#pragma once
#include <stdexcept>
#include <string>

namespace quilvane {

// The input/output error that file operations raise; an event handler that meets it
// is abandoned and the message is shown to the user.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quilvane
