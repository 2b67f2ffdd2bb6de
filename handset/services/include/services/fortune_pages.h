#pragma once
#include <cstdint>
#include <string>

#include "handset/handset_paths.h"
#include "handset/page_context.h"
#include "handset/page_server.h"
#include "quilvane/page_writer.h"

namespace handset {

// The five fortunes and the subject of the last one told (the typed text, or the zodiac sign of
// a typed birthday).
class Fortunes {
public:
    explicit Fortunes(const HandsetPaths& paths);
    void Register(PageServer& server);

private:
    struct OneTextFortune {
        const char* relativeTemplate;
        const char* action;
        const char* emptyName;
        const char* emptyContent;
    };
    // "fortune12.html", "fortune32.html", "fortune42.html": a fortune from one typed text.
    void ShowOneTextFortune(PageContext& ctx, const OneTextFortune& fortune);
    // "fortune22.html": the fortune of the zodiac sign of a typed month and day.
    void ShowBirthdayFortune(PageContext& ctx);
    // "fortune52.html": marks for the compatibility of two typed names.
    void ShowCompatibilityFortune(PageContext& ctx);
    // Fills the page with the fortune of the subject when there is one, and shows it.
    void ShowFortune(PageContext& ctx, quilvane::FilledPage& page);
    // Line n (from 1) of the fortune texts; empty when the file is shorter or n is below 1.
    std::string FortuneMessage(std::int64_t n) const;

    const HandsetPaths& paths_;
    std::string fortuneSubject_;  // FortuneSubject
};

}  // namespace handset
