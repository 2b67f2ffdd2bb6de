#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quilvane {

// Replaces every occurrence of marker, left to right; inserted text is never searched again.
// Case-sensitive; an empty marker changes nothing.
void ReplaceAll(std::string& text, std::string_view marker, std::string_view replacement);
std::string ReplacedAll(std::string text, std::string_view marker, std::string_view replacement);

// "&", "<", ">" and the double quote as character references.
std::string EscapeHtml(std::string_view text);

// Page-name recognition: true when the first occurrence of name in text (compared as code
// page 932, never starting inside a double-byte character) begins at position 2 or later.
bool Recognises(std::string_view text, std::string_view name);

// Whether name occurs anywhere (code page 932 character boundaries respected).
bool ContainsText(std::string_view text, std::string_view name);

// Each CR LF, CR or LF becomes one blank: keeps a typed field inside a one-line record.
std::string FlattenLineBreaks(std::string_view text);

}  // namespace quilvane
