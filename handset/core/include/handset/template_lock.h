#pragma once
#include <string>

#include "quilvane/data_folder.h"
#include "quilvane/descriptor.h"

namespace handset {

// The lock file every handset takes while it rewrites the shared lesson files. Its holder
// keeps an exclusive record lock on the file while it works, so a lock file that nobody holds
// is known at once to be left behind by a handset that died, and is taken over without delay.
// Only where that cannot be told (the file is empty, or record locks do not work there) does
// a lock file count as stale once it has stayed unchanged for staleAfterMs.
class TemplateLock {
public:
    // Waits (testing every pollMs) until the lock is this handset's, or for waitLimitMs at
    // most: then Held() is false and the lock file is left to its holder. Throws
    // quilvane::IoError when the folder is missing, the file cannot be created, or a stale lock
    // file cannot be removed: start-up then ends with that error instead of waiting for ever.
    TemplateLock(quilvane::DataPath path, int pollMs, int staleAfterMs, int waitLimitMs);
    // A held lock: deletes the file (the result is not tested), then lets go of the record lock.
    ~TemplateLock();
    TemplateLock(const TemplateLock&) = delete;
    TemplateLock& operator=(const TemplateLock&) = delete;

    bool Held() const { return held_; }

private:
    enum class Probe { Taken, Held, Gone, Unknown };
    bool TryCreate();
    Probe TryTakeOver();

    quilvane::DataPath path_;
    quilvane::Descriptor fd_;
    bool held_ = false;
};

}  // namespace handset
