/*
 * Translates between the URLs WebKit reports and the targets the programs pass. File URLs get a
 * percent-decoded path when reported and are re-encoded when loaded, with any query or fragment
 * kept as sent. A scheme check decides whether a target is already a URL. Relative names are
 * joined onto the current document's folder, or else the working folder, through the quilvane path
 * helpers.
 */
#include "wxshell/browser_urls.h"

#include "quilvane/paths.h"

namespace wxshell {

namespace {

constexpr std::string_view kFileScheme = "file://";

// substr clamps to the string's length, so a string shorter than the scheme simply fails the
// comparison.
bool IsFileUrl(std::string_view url) { return url.substr(0, kFileScheme.size()) == kFileScheme; }

// "scheme:" as RFC 3986 spells it: a letter, then letters, digits, "+", "-" or ".".
bool HasScheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    // A colon at position 0 would mean an empty scheme.
    if (colon == std::string_view::npos || colon == 0) return false;
    auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!isAlpha(text[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// The "?query" or "#fragment" of a file URL, which is no part of the file's name.
std::string_view QueryTail(std::string_view fileUrl) {
    const std::size_t at = fileUrl.find_first_of("?#", kFileScheme.size());
    return at == std::string_view::npos ? std::string_view() : fileUrl.substr(at);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The trailing slash is kept: "/tmp/a/x.html" gives "/tmp/a/"; a path with no slash gives an
    // empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string ReportedUrl(std::string_view url) {
    if (!IsFileUrl(url)) return std::string(url);
    return std::string(kFileScheme) + quilvane::PathFromFileUrl(url) + std::string(QueryTail(url));
}

std::string LoadableUrl(std::string_view target, const std::function<std::string()>& currentLocation) {
    // Decoding and then re-encoding gives one URL for both the encoded and the decoded spelling of
    // the same file.
    if (IsFileUrl(target)) return quilvane::FileUrl(quilvane::PathFromFileUrl(target)) + std::string(QueryTail(target));
    if (HasScheme(target)) return std::string(target);
    const std::string path = quilvane::ToSlashes(target);
    if (!path.empty() && path[0] == '/') return quilvane::FileUrl(path);
    // currentLocation may be empty, as when the panel's constructor passes nullptr; then the name
    // resolves against the working folder.
    const std::string current = currentLocation ? currentLocation() : std::string();
    const std::string folder =
        IsFileUrl(current) ? FolderOf(quilvane::PathFromFileUrl(current)) : quilvane::CurrentFolder();
    return quilvane::FileUrl(quilvane::JoinPath(folder, path));
}

}  // namespace wxshell
