#include "handset/lesson_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "quilvane/chat_paths.h"
#include "quilvane/cp932.h"
#include "quilvane/errors.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The lock file every handset takes while it rewrites the shared lesson files.
class TemplateLock {
public:
    TemplateLock(std::string path, int pollMs, int staleAfterMs) : path_(std::move(path)) {
        struct Seen {
            ino_t inode = 0;
            timespec modified{};
            SteadyClock::time_point since;
        };
        bool seen = false;
        Seen last;
        for (;;) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                static const char kLine[] = "QuilvaneZER3 lesson files are being written\r\n";
                const bool written = ::write(fd, kLine, sizeof kLine - 1) == static_cast<ssize_t>(sizeof kLine - 1);
                ::close(fd);
                if (!written) {
                    ::unlink(path_.c_str());
                    throw quilvane::IoError("Cannot write file " + path_);
                }
                return;
            }
            if (errno != EEXIST)
                throw quilvane::IoError("Cannot create file " + path_ + ": " + std::strerror(errno));
            struct stat st {};
            if (::stat(path_.c_str(), &st) == 0) {
                const auto now = SteadyClock::now();
                const bool same = seen && st.st_ino == last.inode &&
                                  st.st_mtim.tv_sec == last.modified.tv_sec &&
                                  st.st_mtim.tv_nsec == last.modified.tv_nsec;
                if (!same) {
                    last = Seen{st.st_ino, st.st_mtim, now};
                    seen = true;
                } else if (now - last.since >= std::chrono::milliseconds(staleAfterMs)) {
                    // Left behind by a handset that stopped while holding it: take it over.
                    ::unlink(path_.c_str());
                    seen = false;
                    continue;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        }
    }
    ~TemplateLock() { ::unlink(path_.c_str()); }
    TemplateLock(const TemplateLock&) = delete;
    TemplateLock& operator=(const TemplateLock&) = delete;

private:
    std::string path_;
};

// The template's lines, each after a CR LF.
void AppendLinesAfterBreaks(std::string& text, const std::string& templatePath) {
    quilvane::ForEachLine(templatePath, [&text](const std::string& line) {
        text += "\r\n";
        text += line;
    });
}

void WriteOutput(const std::string& path, const std::string& text) {
    quilvane::ReplaceFileAtomically(path, quilvane::ToCp932(text + "\r\n"));
}

}  // namespace

std::string AboutText() {
    return "スマートフォンにおける情報モラル指導教材\u3000『クイルベンZER3※』  Version1.00(2014/03/25) "
           "\\n\\n※ 制作：クイルベン教材開発グループ（2013年度）"
           "\\n「中学生のための情報モラル教材の開発と実践」の研究成果物";
}

void RegenerateLessonFiles(const std::string& workFolder, int lockPollMs, int staleAfterMs) {
    const std::string contents = workFolder + "/data/kyouzai/contents/";
    TemplateLock lock(contents + "gurucha/EC-flag.txt", lockPollMs, staleAfterMs);

    const std::string pathLines = quilvane::ChatPathLines(workFolder);

    std::string text;
    AppendLinesAfterBreaks(text, contents + "js/textprocessor.js");
    quilvane::ReplaceAll(text, kScriptPathsMarker, pathLines);
    WriteOutput(contents + "js/textprocessor3.js", text);

    // The chat tables script carries the text processor's generated text in front of its own.
    AppendLinesAfterBreaks(text, contents + "gurucha/mytables.js");
    quilvane::ReplaceAll(text, kScriptPathsMarker, pathLines);
    WriteOutput(contents + "gurucha/mytables6.js", text);

    std::string about;
    quilvane::ForEachLine(contents + "option1-0.html", [&about](const std::string& line) { about += line; });
    quilvane::ReplaceAll(about, kAboutMarker, AboutText());
    WriteOutput(contents + "option1-1.html", about);
}

}  // namespace handset
