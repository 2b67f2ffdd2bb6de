#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace handset {

// A host that exists nowhere: a link that begins with it names a page of the data folder.
inline constexpr std::string_view kPseudoHostPrefix = "http://quilvane.invalid/";

// The first link of a body: from "http://" on, as long as the bytes (in code page 932) lie in
// "-" to "~". A link to the pseudo host becomes a path under dataDir, normalised; such a link
// whose final path (dot segments and symbolic links resolved) would leave dataDir counts as no
// link. Nothing when the body holds no usable link.
std::optional<std::string> FindBodyLink(std::string_view body, std::string_view dataDir);

}  // namespace handset
