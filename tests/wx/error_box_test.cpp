/*
 * Covers the wx shell's error reporting. MessageBoxErrorReport shows one box at a time through an
 * injected show function and writes any error raised while a box is open to a stream.
 * QuietLogTarget writes wx log warnings and errors to a stream instead of showing them.
 */
#include <gtest/gtest.h>
#include <wx/log.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "wxshell/message_box_error_report.h"
#include "wxshell/quiet_log_target.h"

namespace {

struct Box {
    std::string text, caption;
};

// A timer that fails while the first box is open must not open a second one.
TEST(MessageBoxErrorReportTest, ErrorWhileABoxIsOpenGoesToTheStreamNotASecondBox) {
    std::vector<Box> boxes;
    std::ostringstream overflow;
    bool showingInsideBox = false;
    // The show function calls back into report, so it reaches it through this pointer, set once
    // report exists.
    wxshell::MessageBoxErrorReport* reportPtr = nullptr;
    wxshell::MessageBoxErrorReport report(
        "QuilvaneZER3",
        [&](const std::string& text, const std::string& caption) {
            boxes.push_back({text, caption});
            showingInsideBox = reportPtr->IsShowing();
            if (boxes.size() == 1)
                reportPtr->ShowError("メールボックスがありません");  // the poll timer, inside the box's loop
        },
        overflow);
    reportPtr = &report;

    report.ShowError("入出力エラー");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "入出力エラー");
    EXPECT_EQ(boxes[0].caption, "QuilvaneZER3");
    EXPECT_TRUE(showingInsideBox);
    EXPECT_FALSE(report.IsShowing());
    EXPECT_NE(overflow.str().find("メールボックスがありません"), std::string::npos);

    report.ShowError("次のエラー");  // closed again: a new box
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(MessageBoxErrorReportTest, BoxThatFailsDoesNotLeaveTheReportBlocked) {
    std::ostringstream overflow;
    int shown = 0;
    wxshell::MessageBoxErrorReport report(
        "t",
        [&](const std::string&, const std::string&) {
            if (++shown == 1) throw std::runtime_error("no display");
        },
        overflow);
    // The throwing show function must still clear the showing state, so the next error opens a box
    // again and shown reaches 2.
    EXPECT_THROW(report.ShowError("a"), std::runtime_error);
    EXPECT_FALSE(report.IsShowing());
    report.ShowError("b");
    EXPECT_EQ(shown, 2);
}

TEST(QuietLogTargetTest, WarningsAndErrorsAreWrittenNotShown) {
    std::ostringstream out;
    // SetActiveTarget returns the target it replaces; the test later restores that one and deletes
    // the one it installed here.
    wxLog* previous = wxLog::SetActiveTarget(new wxshell::QuietLogTarget(out));
    wxLogWarning("%s", wxString::FromUTF8("フォームがありません"));
    wxLogError("broken");
    wxLog::FlushActive();
    delete wxLog::SetActiveTarget(previous);
    EXPECT_NE(out.str().find("warning: フォームがありません"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("error: broken"), std::string::npos) << out.str();
}

}  // namespace
