#include "mail/body_link.h"

#include "quilvane/cp932.h"
#include "quilvane/paths.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

// Text that a URL layer could read otherwise than the file system does: an absolute path, a
// drive letter, a percent escape. Between its separators it holds only what a file name may.
bool TakenLiterally(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
    for (char c : relative)
        if (c != '/' && c != '\\' && !quilvane::IsNameCharacter(c)) return false;
    return true;
}

}  // namespace

std::optional<std::string> FindBodyLink(std::string_view body, const quilvane::DataFolder& data) {
    const std::string bytes = quilvane::ToCp932(body);
    const std::size_t start = bytes.find("http://");
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = start;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x2D &&
           static_cast<unsigned char>(bytes[end]) <= 0x7E)
        ++end;
    const std::string link = bytes.substr(start, end - start);  // ASCII only
    if (link.find(kPseudoHostPrefix) == std::string::npos) return link;
    // Only the leading prefix can make a path of the data folder; any other use of the
    // pseudo host is refused rather than turned into a half-local address.
    if (link.rfind(kPseudoHostPrefix, 0) != 0) return std::nullopt;
    const std::string_view relative = std::string_view(link).substr(kPseudoHostPrefix.size());
    if (!TakenLiterally(relative)) return std::nullopt;
    // Judged by the file the browser will open, whatever "?", "#", ".." or links the text holds.
    return data.Confined(relative);
}

}  // namespace handset
