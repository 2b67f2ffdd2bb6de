#pragma once

// The one way the data folder's files are locked: a whole-file record lock of the open file
// description (F_OFD_*), so closing another descriptor of the same file in this process never
// drops it, and so that every program of the class sees the same locks.
namespace quilvane {

enum class LockWait { Try, Block };

// Locks the whole file (F_RDLCK or F_WRLCK); 0, or the errno: EAGAIN or EACCES when another
// holder's lock conflicts (only with LockWait::Try).
int LockWholeFile(int fd, short type, LockWait wait);

// Whether somebody else holds a lock that a write lock would conflict with.
bool LockHeldElsewhere(int fd);

}  // namespace quilvane
