#include "quilvane/paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "quilvane/errors.h"

namespace quilvane {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// These are the unreserved URL characters plus '/', so path separators stay readable and every
// other byte is encoded.
bool KeptInUrl(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

// A "%" not followed by two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The check needs two bytes after the '%': "%41" becomes "A", while a trailing "%4" or a
        // "%zz" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string ToSlashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view relative) {
    std::string tail = ToSlashes(relative);
    // With no folder, the relative path is returned with its leading slashes kept.
    if (folder.empty()) return tail;
    std::string out(folder);
    if (out.back() != '/') out += '/';
    // Leading slashes of the relative part are dropped so it never restarts at the root:
    // JoinPath("/a", "/b") gives "/a/b".
    std::size_t skip = 0;
    while (skip < tail.size() && tail[skip] == '/') ++skip;
    out.append(tail, skip, std::string::npos);
    return out;
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles until the path
    // fits.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) throw IoError(std::string("Cannot read the working folder: ") + std::strerror(errno));
        buffer.resize(buffer.size() * 2);
    }
    // Trailing slashes are trimmed, but the root stays "/".
    std::string folder = buffer.data();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string FileUrl(std::string_view path) {
    std::string absolute(path);
    if (absolute.empty() || absolute[0] != '/') absolute = JoinPath(CurrentFolder(), absolute);
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : absolute) {
        unsigned char u = static_cast<unsigned char>(c);
        if (KeptInUrl(u)) {
            url += c;
        } else {
            url += '%';
            url += kHex[u >> 4];
            url += kHex[u & 0x0F];
        }
    }
    return url;
}

std::string PathFromFileUrl(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    // Text that is not a file URL is taken as a path already.
    if (url.substr(0, kScheme.size()) != kScheme) return std::string(url);
    std::string_view rest = url.substr(kScheme.size());
    // "file://localhost/x" names the same file as "file:///x".
    constexpr std::string_view kLocalHost = "localhost";
    if (rest.substr(0, kLocalHost.size()) == kLocalHost && rest.substr(kLocalHost.size(), 1) == "/")
        rest.remove_prefix(kLocalHost.size());
    // A query or fragment is no part of the file's name; an encoded "?" or "#" stays.
    std::size_t end = rest.find_first_of("?#");
    return PercentDecode(rest.substr(0, end));
}

bool IsNameCharacter(char c) {
    // Both separators, ':', '%' and control bytes below 0x20 are refused, while bytes from 0x80 up
    // pass.
    return c != '/' && c != '\\' && c != ':' && c != '%' && static_cast<unsigned char>(c) >= 0x20;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (!IsNameCharacter(c)) return false;
    return true;
}

}  // namespace quilvane
