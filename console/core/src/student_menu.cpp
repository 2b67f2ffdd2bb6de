/*
 * Keeps the student menu's choice of pairs and writes the menu page from it. LoadMenuSelection
 * reads the choice back from the page already written, Choose changes one pair and rewrites the
 * page at once, and BuildStudentMenu joins the part files that kMenuParts selects, in its order.
 * Each change to selection_ is reported through the listener, when one is set.
 */
#include "console/student_menu.h"

#include <initializer_list>

#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/text_file.h"

namespace console {

namespace {

// The menu parts in page order, each with the pairs that bring it in (none: always there).
struct MenuPartRule {
    const char* file;
    std::initializer_list<MenuPair> shownBy;
};

const MenuPartRule kMenuParts[] = {
    {"header.txt", {}},
    {"fortune.txt", {MenuPair::Fortune}},
    {"bbs.txt", {MenuPair::Board}},
    {"prof.txt", {MenuPair::Profile}},
    // The study heading once for any of the three school levels.
    {"study0.txt", {MenuPair::Elementary, MenuPair::JuniorHigh, MenuPair::HighSchool}},
    {"study1.txt", {MenuPair::Elementary}},
    {"study2.txt", {MenuPair::JuniorHigh}},
    {"study3.txt", {MenuPair::HighSchool}},
    // The adult site comes last, although its pair is listed first.
    {"risk.txt", {MenuPair::AdultSite}},
    {"footer.txt", {}},
};

quilvane::DataPath MenuPage(const ConsoleState& state) {
    return state.folders.data.At(quilvane::layout::kStudentMenuPage);
}

}  // namespace

StudentMenuSettings::StudentMenuSettings(const ConsoleState& state) : state_(state) {}

void StudentMenuSettings::Changed() {
    if (listener_) listener_();
}

void StudentMenuSettings::LoadMenuSelection() {
    // Listeners first see every pair cleared, and found replaces selection_ only after the whole
    // page has been read, so a read that does not finish leaves it cleared.
    selection_.fill(false);
    Changed();
    MenuSelection found{};
    quilvane::ForEachLine(MenuPage(state_), quilvane::FileKind::Text, [&](const std::string& line) {
        for (const MenuPairInfo& info : kMenuPairs) {
            const auto at = line.find(info.keyword);
            // A keyword at the very start of a line does not count.
            if (at != std::string::npos && at > 0) found[static_cast<std::size_t>(info.pair)] = true;
        }
    });
    selection_ = found;
    Changed();
}

void StudentMenuSettings::Choose(MenuPair pair, bool shown) {
    selection_[static_cast<std::size_t>(pair)] = shown;
    Changed();
    BuildStudentMenu();
}

void StudentMenuSettings::BuildStudentMenu() {
    const quilvane::DataPath folder = state_.folders.data.At(quilvane::layout::kMenuParts);
    std::string page;
    for (const MenuPartRule& part : kMenuParts) {
        // A part with no pairs is always kept, and any one shown pair keeps the others. With only
        // JuniorHigh shown, the page is header, study0, study2 and footer.
        bool wanted = part.shownBy.size() == 0;
        for (MenuPair pair : part.shownBy) wanted = wanted || Shown(pair);
        if (!wanted) continue;
        quilvane::ForEachLine(folder / part.file, quilvane::FileKind::Text,
                              [&](const std::string& line) { page += line; });
    }
    quilvane::ReplaceFileAtomically(MenuPage(state_), quilvane::ToCp932(page) + "\r\n");
}

}  // namespace console
