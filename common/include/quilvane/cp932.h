#pragma once
#include <array>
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

// Code page 932 text appended as converting it to UTF-8 and back would give it (an undefined
// byte sequence becomes the code of U+30FB), without the UTF-8 copy. With `stop`, appending
// ends before the first byte marked there (bytes below 0x40, which no character contains);
// returns where it ended.
std::size_t AppendCp932Normalized(std::string& out, std::string_view cp932,
                                  const std::array<bool, 256>* stop = nullptr);

// The first occurrence of `what` in code page 932 text at or after `from` (a character
// boundary) that starts on a character boundary, stepping over characters as FromCp932
// reads them; npos when there is none or `what` is empty.
std::size_t FindCp932(std::string_view text, std::string_view what, std::size_t from = 0);

}  // namespace quilvane
