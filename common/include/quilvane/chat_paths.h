#pragma once
#include <string>

namespace quilvane {

// The three script lines that give the group-chat lesson the paths of its chat files
// (data/kyouzai/contents/gurucha/ below workFolder) as script string literals; each line
// ends in CR LF. Both programs write them into their chat scripts.
std::string ChatPathLines(const std::string& workFolder);

}  // namespace quilvane
