#pragma once
#include <string>
#include <vector>

#include "handset/page_context.h"

namespace handset {

// Reads a profile template into PageBuffer and puts the picture of ProfilePhotoPath (as
// DataDir + path, escaped) at the name marker and `content` at the content marker.
void FillProfileTemplate(PageContext& ctx, const std::string& relativeTemplate, const std::string& content);

// Stores a created or edited profile: its public page from the display rows, its record (this
// machine as the writer, ProfilePhotoPath, the answers as given) and its own view file.
void StoreProfile(PageContext& ctx, const std::string& profileId, const std::vector<std::string>& answers,
                  const std::string& displayRows);

}  // namespace handset
