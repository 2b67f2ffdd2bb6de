/*
 * Places and tests whole-file open-file-description locks through fcntl.
 */
#include "quilvane/record_lock.h"

#include <fcntl.h>

#include "quilvane/descriptor.h"

namespace quilvane {

namespace {

struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

}  // namespace

int LockWholeFile(int fd, short type, LockWait wait) {
    struct flock lock = WholeFile(type);
    const int command = wait == LockWait::Block ? F_OFD_SETLKW : F_OFD_SETLK;
    return Retrying([&] { return ::fcntl(fd, command, &lock); }) == 0 ? 0 : errno;
}

bool LockHeldElsewhere(int fd) {
    struct flock lock = WholeFile(F_WRLCK);
    // F_OFD_GETLK leaves l_type as F_UNLCK when a write lock could be placed, and a failed call
    // counts as not held.
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace quilvane
