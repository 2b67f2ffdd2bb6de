#pragma once
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fakes {

// A tmpfs of a few pages mounted over a folder of the test, so that the disk can be filled on
// demand. The mount lives in the test process's own mount namespace and goes with it. Mounting
// needs the right to (root in the build container); elsewhere Mounted() is false and the test
// skips with WhyNot().
class TinyDisk {
public:
    TinyDisk(const std::string& folder, std::size_t bytes) : folder_(folder) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    ("size=" + std::to_string(bytes)).c_str()) != 0) {
            why_ = std::string("no tmpfs could be mounted (") + std::strerror(errno) +
                   "); the full-disk tests need the right to mount";
            return;
        }
        mounted_ = true;
    }
    ~TinyDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return why_; }

    // Takes every free block but `pagesLeft` with a filler file: from then on a write that needs
    // more new blocks fails with "No space left on device".
    void Fill(std::size_t pagesLeft = 0) {
        const std::string path = folder_ + "/.filler";
        std::FILE* filler = std::fopen(path.c_str(), "wb");
        if (!filler) return;
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const std::vector<char> block(kPage, 'f');
        std::size_t size = 0;
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) size += kPage;
        while (std::fwrite(block.data(), 1, 1, filler) == 1) ++size;
        std::fclose(filler);
        // Cut back to whole pages: each page cut off is a page free again.
        const std::size_t pages = (size + kPage - 1) / kPage;
        if (pagesLeft > 0) ::truncate(path.c_str(), static_cast<off_t>((pages - std::min(pages, pagesLeft)) * kPage));
    }
    void Free() { std::remove((folder_ + "/.filler").c_str()); }

private:
    static constexpr std::size_t kPage = 4096;
    std::string folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace fakes
