#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace quilvane {

// For every id, how many of names contain it (byte substring, case-sensitive; a name counts
// once however often the id occurs in it; an empty id is in every name). One pass over the
// names whatever the number of ids, so a class's view counts cost about one listing of the
// counter folder.
std::vector<std::size_t> CountNamesContaining(const std::vector<std::string>& ids,
                                              const std::vector<std::string>& names);

}  // namespace quilvane
