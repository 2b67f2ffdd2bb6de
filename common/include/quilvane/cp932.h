#pragma once
#include <string>
#include <string_view>

namespace quilvane {

// All text inside the programs is UTF-8; files and comparisons that the stored formats
// define work on code page 932. Conversion goes character by character: a character that
// code page 932 cannot hold becomes "?", a byte sequence it does not define becomes U+30FB.
std::string ToCp932(std::string_view utf8);
// The same conversion appended to out, so a page is converted in one pass into one buffer.
void AppendCp932(std::string& out, std::string_view utf8);
std::string FromCp932(std::string_view cp932);

// True when the byte starts a double-byte character of code page 932.
bool IsCp932LeadByte(unsigned char byte);

}  // namespace quilvane
