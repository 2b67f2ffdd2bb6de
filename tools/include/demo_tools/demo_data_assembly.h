#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace demo_tools {

// A source file of the demo classroom that cannot go into the classroom as it stands.
class AssemblyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text files (by extension, any case) go to code page 932 with CR LF; everything else is
// copied byte for byte.
bool IsTextFile(const std::filesystem::path& path);

// UTF-8 text with LF or CR LF line ends -> code page 932 with CR LF. A character that code
// page 932 cannot hold unchanged throws AssemblyError naming `name`, the line and the character.
std::string ConvertText(std::string_view utf8, const std::string& name);

// Builds the classroom folder `target` from the repository's `source` folder. Folders that
// hold only a ".keep" placeholder are created empty; the placeholders and the source's own
// build file are not copied. The folder is assembled beside `target` and moved into place
// only when every file converted, so a failed run leaves no half-converted classroom.
void AssembleDemoData(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace demo_tools
