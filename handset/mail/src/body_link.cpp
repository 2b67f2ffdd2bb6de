#include "mail/body_link.h"

#include "quilvane/cp932.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

// A relative path that cannot climb out of the folder it is joined to.
bool StaysInside(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
    // No drive letters, and no escapes a browser could decode into "..".
    if (relative.find_first_of(":%") != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("/\\?#", start);
        const std::string_view segment =
            relative.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (segment == "..") return false;
        if (end == std::string_view::npos || relative[end] == '?' || relative[end] == '#') break;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<std::string> FindBodyLink(std::string_view body, std::string_view dataDir) {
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
    if (!StaysInside(relative)) return std::nullopt;
    return std::string(dataDir) + std::string(relative);
}

}  // namespace handset
