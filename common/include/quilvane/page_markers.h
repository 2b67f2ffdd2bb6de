#pragma once

namespace quilvane {

// Markers in the page templates that the page servers of both programs replace.
inline constexpr const char* kNameMarker = "<!--quilvaneName-->";
inline constexpr const char* kContentMarker = "<!--quilvaneLAN-->";
inline constexpr const char* kHeadlineMarker = "<!--quilvaneLAN2-->";

}  // namespace quilvane
