#pragma once
#include <cstddef>
#include <cstdint>

// How large a file of the shared folder may be before it is no file of this system. Any pupil
// can plant a huge (even sparse) file in the folder; nothing is held in memory beyond these
// bounds, each well above what a class of 40 writes in a school year.
namespace quilvane {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The largest picture a page shows: the camera's 160x120 photos and the illustrations are a few
// kB; anything larger is no picture of this system.
constexpr std::uint64_t kLargestPagePicture = 1 * kMiB;
// The largest picture the handset loads itself: the skins are 876 kB bitmaps.
constexpr std::uint64_t kLargestLoadedPicture = 4 * kMiB;

// What a whole-file reader reads, and the most it holds of such a file.
enum class FileKind {
    // Logs, the board, mailboxes, sent-mail logs, profile records: one pupil's activity log of a
    // year is about 1.6 MB, the board about 1.2 MB.
    Records,
    // What the build writes and the teacher edits: templates, lessons, fortune texts, the
    // question file, spam lists, menus (a few kB each).
    Text,
    // The camera's snapshot, copied into the photo store.
    Snapshot,
};

struct FileBound {
    const char* kind;  // for the message that refuses a file
    std::size_t bytes;
};

constexpr FileBound BoundOf(FileKind kind) {
    switch (kind) {
        case FileKind::Records:
            return {"record file", 32 * kMiB};
        case FileKind::Text:
            return {"text file", 4 * kMiB};
        case FileKind::Snapshot:
            return {"photo", kLargestPagePicture};
    }
    return {"file", 0};
}

// What one list or report reads of the files it listed, and what its rows may take of the page
// it writes. A class year's largest report reads 47 MB (the activity logs of 40 handsets) and
// its largest page is 2 MB (the sent mails); planted files within their own bound could otherwise make
// one request read gigabytes and write a page no browser opens. Past either bound the list or
// report stops and says so under its table.
constexpr std::size_t kLargestRequestRead = 256 * kMiB;
constexpr std::size_t kLargestPage = 32 * kMiB;
// The largest page either program writes: rows within kLargestPage and the template's text
// around them. A larger page is refused, so a planted template of markers, each filled with the
// same rows, cannot take the machine's memory.
constexpr std::size_t kLargestFilledPage = kLargestPage + BoundOf(FileKind::Text).bytes;

// The longest line a record file may hold: a typed post, mail or answer of a megabyte still
// fits. A longer line is no record; it reads as an empty line, and no line this long is written.
constexpr std::size_t kLongestLine = 4 * kMiB;

// The longest mail, as its record line (code page 932): about 8,000 double-byte characters,
// far more than a pupil types. No longer mail is sent, and a handset takes none into its inbox,
// so a full inbox of 2001 mails holds at most about 32 MB, and a mailbox at its bound holds more
// mails than an inbox takes.
constexpr std::size_t kLongestMail = 16 * 1024;

}  // namespace quilvane
