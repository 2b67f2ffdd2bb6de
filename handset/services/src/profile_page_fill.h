#pragma once
#include <string>

#include "handset/page_context.h"

namespace handset {

// Reads a profile template into PageBuffer and puts the picture of ProfilePhotoPath (as
// DataDir + path, escaped) at the name marker and `content` at the content marker.
void FillProfileTemplate(PageContext& ctx, const std::string& relativeTemplate, const std::string& content);

// Writes PageBuffer as the public page of `profileId`, in one line write.
void WriteProfilePage(PageContext& ctx, const std::string& profileId);

}  // namespace handset
