/*
 * Checks the line readers of console/record_lines.h. ForEachKeptLine hands each kept line of the
 * matching files to a callback, LoadRecordLines appends the kept lines to a table, and
 * RecordCutter splits a line field by field. KeptCommaLines gathers what the comma reader passes
 * on. The cases pin down which lines are dropped, the file order and empty results.
 */
#include <gtest/gtest.h>

#include "console/record_lines.h"
#include "temp_folder.h"

namespace {

using console::RecordCutter;

// The lines the activity reports see, collected.
std::vector<std::string> KeptCommaLines(const quilvane::DataPath& folder) {
    std::vector<std::string> lines;
    quilvane::ListedFiles listed;
    // Only files matching log*.dat are read; a new ListedFiles is used for each call.
    console::ForEachKeptLine(listed, folder, "log*.dat", console::kCommaSeparator,
                             [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

TEST(RecordLinesTest, KeepsOnlyLinesWithTheSeparatorAfterTheFirstCharacter) {
    fakes::TempFolder dir;
    dir.WriteText("log/log_PC02.dat", "PC02,b\r\n");
    // log_PC01.dat is written after log_PC02.dat, yet its lines come first, because files are
    // taken in name order.
    dir.WriteText("log/log_PC01.dat", "\r\n,starts,with\r\nno separator\r\nPC01,a\r\nx,\r\n");
    dir.WriteText("log/other.dat", "PC09,never\r\n");
    EXPECT_EQ(KeptCommaLines(dir.File("log/")), (std::vector<std::string>{"PC01,a", "x,", "PC02,b"}));
}

TEST(RecordLinesTest, RecordLoaderUsesTheRecordSeparatorOnlyAndAppends) {
    fakes::TempFolder dir;
    // With #c# as the separator, the comma line and the line starting with #c# are dropped, and
    // the last line needs no line break.
    dir.WriteText("bbs/bbsData.dat", "\r\na,b,c\r\n#c#lead\r\nPC01#c#ip#c#d#c#名前#c#本文\r\nlast#c#no break");
    std::vector<std::string> table{"kept from before"};
    console::LoadRecordLines(dir.File("bbs/"), "bbsData.dat", table);
    EXPECT_EQ(table, (std::vector<std::string>{"kept from before", "PC01#c#ip#c#d#c#名前#c#本文", "last#c#no break"}));
}

TEST(RecordLinesTest, MissingFolderOrNoMatchAddsNothing) {
    fakes::TempFolder dir;
    std::vector<std::string> table;
    EXPECT_TRUE(KeptCommaLines(dir.File("log/")).empty());
    // Both readers are called before the folder exists and again after it is made empty.
    console::LoadRecordLines(dir.File("log/"), "log*.dat", table);
    dir.MakeFolder("log");
    EXPECT_TRUE(KeptCommaLines(dir.File("log/")).empty());
    console::LoadRecordLines(dir.File("log/"), "log*.dat", table);
    EXPECT_TRUE(table.empty());
}

struct CutCase {
    const char* line;
    int cuts;
    std::vector<std::string> fields;
    const char* rest;
};

TEST(RecordCutterTest, CutsFromTheLeftAndLeavesTheTail) {
    const CutCase cases[] = {
        {"a#c#b#c#c", 2, {"a", "b"}, "c"},
        {"a#c#b#c#c#c#d", 2, {"a", "b"}, "c#c#d"},  // the rest may hold the separator
        {"a#c#b", 3, {"a", "", ""}, "b"},           // missing separators give empty fields
        {"#c##c#x", 2, {"", ""}, "x"},
        {"plain", 1, {""}, "plain"},
    };
    for (const CutCase& c : cases) {
        // Each Next takes the text before the next separator; once none is left it yields an empty
        // field, and Rest keeps what remains.
        RecordCutter cut(c.line, "#c#");
        std::vector<std::string> fields;
        for (int i = 0; i < c.cuts; ++i) fields.emplace_back(cut.Next());
        EXPECT_EQ(fields, c.fields) << c.line;
        EXPECT_EQ(cut.Rest(), c.rest) << c.line;
    }
}

}  // namespace
