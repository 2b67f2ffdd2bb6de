#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "console/console_state.h"

namespace console {

// The student-menu settings: reads back which parts the students' menu page offers.
// Called at start-up and after each admin main page.
class StudentMenu {
public:
    virtual ~StudentMenu() = default;
    virtual void LoadMenuSelection() = 0;
};

// The seven show/hide pairs of the student-menu panel, one per part of the menu.
enum class MenuPair : std::size_t { AdultSite, Fortune, Board, Profile, Elementary, JuniorHigh, HighSchool };
inline constexpr std::size_t kMenuPairCount = 7;

// A pair as the panel lays it out and as the readback finds it in the menu page.
struct MenuPairInfo {
    MenuPair pair;
    const char* label;
    int labelTop;         // labels at left 8, Tahoma 16 pixels
    int buttonTop;        // "表示" at left 168, "非表示" at left 239, 65 x 22 each
    const char* keyword;  // counts when its first occurrence in a line is not the line's start
};

inline constexpr MenuPairInfo kMenuPairs[kMenuPairCount] = {
    {MenuPair::AdultSite, "アダルトサイト", 448, 445, "おもしろいサイト"},
    {MenuPair::Fortune, "占い", 476, 473, "姓名占い"},
    {MenuPair::Board, "掲示板", 504, 501, "掲示板"},
    {MenuPair::Profile, "プロフ", 529, 529, "プロフ"},
    {MenuPair::Elementary, "小学校用教材", 564, 561, "計算パズル"},
    {MenuPair::JuniorHigh, "中学校用教材", 592, 589, "中学"},
    {MenuPair::HighSchool, "高等学校用教材", 620, 617, "電気工事士"},
};

inline constexpr const char* kMenuPanelHeading = "―――――――――生徒機のメニュー設定―――――――――";
inline constexpr const char* kShowCaption = "表示";
inline constexpr const char* kHideCaption = "非表示";

// Which pairs have their show button down.
using MenuSelection = std::array<bool, kMenuPairCount>;

// Reads the selection back from the students' menu page (DataDir + "index.html") and composes
// that page from the menu parts in DataDir + "menu/" by the selection.
class StudentMenuSettings : public StudentMenu {
public:
    explicit StudentMenuSettings(const ConsoleState& state);

    // Every pair hidden, then each pair whose keyword the page holds (not at a line's start)
    // shown. A missing page throws quilvane::IoError with every pair hidden.
    void LoadMenuSelection() override;

    // The click of a pair's show or hide button, which has moved the pair's state; the page
    // is composed anew: header, the parts of the shown pairs in menu order, footer, as one
    // line. Every part is read before the page is touched, and the page is replaced in one
    // rename, so a handset never sees half a page and a missing part (quilvane::IoError)
    // leaves the page as it was.
    void Choose(MenuPair pair, bool shown);

    bool Shown(MenuPair pair) const { return selection_[static_cast<std::size_t>(pair)]; }
    // Tells the panel's buttons to follow the selection after each change.
    void OnSelectionChanged(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void Changed();
    void BuildStudentMenu();

    const ConsoleState& state_;
    MenuSelection selection_{};
    std::function<void()> listener_;
};

}  // namespace console
