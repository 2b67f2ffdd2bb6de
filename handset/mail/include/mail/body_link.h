#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "quilvane/data_folder.h"

namespace handset {

// A host that exists nowhere: a link that begins with it names a page of the data folder.
inline constexpr std::string_view kPseudoHostPrefix = "http://quilvane.invalid/";

// The first link of a body: from "http://" on, as long as the bytes (in code page 932) lie in
// "-" to "~". A link to the pseudo host becomes a path of the data folder, normalised; such a
// link whose final path (dot segments and symbolic links resolved) would leave the folder
// counts as no link. Nothing when the body holds no usable link.
std::optional<std::string> FindBodyLink(std::string_view body, const quilvane::DataFolder& data);

}  // namespace handset
