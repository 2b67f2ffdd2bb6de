#pragma once
#include <string>

#include "handset/page_context.h"

namespace handset {

inline constexpr const char* kFortuneMessageFile = "fortune/message.txt";
inline constexpr int kFortuneMessageCount = 85;

// Fills PageBuffer (the fortune template already in it) with the fortune of FortuneSubject,
// when there is one, and writes the fortune scratch page in every case. Does not navigate.
void BuildFortunePage(handset::PageContext& ctx);

// "fortune12.html", "fortune32.html", "fortune42.html": a fortune from one typed text.
void ShowNameFortune(handset::PageContext& ctx);
void ShowMailAddressFortune(handset::PageContext& ctx);
void ShowPhoneNumberFortune(handset::PageContext& ctx);
// "fortune22.html": the fortune of the zodiac sign of a typed month and day.
void ShowBirthdayFortune(handset::PageContext& ctx);
// "fortune52.html": marks for the compatibility of two typed names.
void ShowCompatibilityFortune(handset::PageContext& ctx);

}  // namespace handset
