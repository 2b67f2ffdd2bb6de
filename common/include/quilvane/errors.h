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

// A file of the data folder that a symbolic link stands in for (or a folder on its way): it
// is neither read nor written through the link.
class LinkRefused : public IoError {
public:
    using IoError::IoError;
};

// Start-up that cannot go on where the program was started (no classroom there, or one this
// account may not write): the message says why, and the program ends without a window.
class StartRefused : public IoError {
public:
    using IoError::IoError;
};

}  // namespace quilvane
