#include "quilvane/page_writer.h"

#include <gtest/gtest.h>

#include "quilvane/cp932.h"
#include "quilvane/errors.h"
#include "quilvane/file_bounds.h"
#include "quilvane/page_markers.h"
#include "temp_folder.h"

namespace {

using quilvane::PageTemplate;
using quilvane::PageWriter;

class PageWriterTest : public ::testing::Test {
protected:
    // Fills a template file holding `templateText` (UTF-8, written as code page 932).
    std::string Filled(const std::string& templateText, std::initializer_list<quilvane::MarkerContent> contents) {
        fakes::TempFolder::PutBytes(folder / "page.html", quilvane::ToCp932(templateText));
        PageWriter page;
        PageTemplate(folder.File("page.html")).Fill(page, contents);
        return quilvane::FromCp932(page.Bytes());
    }
    fakes::TempFolder folder;
};

TEST_F(PageWriterTest, TemplateLinesJoinAndEachMarkerTakesItsContent) {
    int rowsWritten = 0;
    const std::string page =
        Filled("<html>\r\n<p><!--N--></p>\n<table><!--L--></table>\r\n<!--L--></html>\r\n",
               {{"<!--N-->", [](PageWriter& out) { out.Text("12件あります"); }}, {"<!--L-->", [&](PageWriter& out) {
                                                                                      ++rowsWritten;
                                                                                      out.Text("<tr><td>");
                                                                                      out.Escaped("a&b<c>\"d\" 表");
                                                                                      out.Text("</td></tr>");
                                                                                  }}});
    EXPECT_EQ(page,
              "<html><p>12件あります</p><table><tr><td>a&amp;b&lt;c&gt;&quot;d&quot; 表</td></tr></table>"
              "<tr><td>a&amp;b&lt;c&gt;&quot;d&quot; 表</td></tr></html>");
    EXPECT_EQ(rowsWritten, 1);  // the second occurrence is a copy
}

// Text written into the page, typed text too, never becomes a marker: where it is copied to a
// later occurrence as well.
TEST_F(PageWriterTest, ContentIsNeverSearchedForMarkers) {
    EXPECT_EQ(Filled("a<!--L-->b<!--N-->c<!--L-->", {{"<!--L-->", [](PageWriter& out) { out.Text("<!--N-->"); }},
                                                     {"<!--N-->", [](PageWriter& out) { out.Text("n"); }}}),
              "a<!--N-->bnc<!--N-->");
}

// The three markers of the programs' templates, which share their beginning, filled as the
// pages fill them: each content is written once however often its marker occurs.
TEST_F(PageWriterTest, EveryOccurrenceOfEachMarkerTakesItsContent) {
    using quilvane::kContentMarker, quilvane::kHeadlineMarker, quilvane::kNameMarker;
    const std::string L = kContentMarker, H = kHeadlineMarker, N = kNameMarker;
    const struct {
        const char* label;
        std::string page, filled;
    } cases[] = {
        {"no marker", "<p>表</p>\r\n", "<p>表</p>"},
        {"adjacent, same marker", L + L + L, "[L][L][L]"},
        {"adjacent, each marker", N + H + L + H + N, "[N][H][L][H][N]"},
        {"template ends in a marker", "a" + L, "a[L]"},
        {"shared beginning, no end", "<!--quilvaneLAN" + H + "<!--quilvaneLAN-" + L,
         "<!--quilvaneLAN[H]<!--quilvaneLAN-[L]"},
        {"marker within a broken one", "<!--quilvane" + N + "LAN-->", "<!--quilvane[N]LAN-->"},
        {"split over lines", "<!--quilvane\r\nLAN-->x", "[L]x"},
        {"half a marker at the end", "x<!--quilvaneLA", "x<!--quilvaneLA"},
        {"after a double-byte character", "表" + L + "表", "表[L]表"},
    };
    for (const auto& c : cases) {
        int written[3] = {};
        const auto content = [&written](int k, const char* text) {
            return [&written, k, text](PageWriter& out) {
                ++written[k];
                out.Text(text);
            };
        };
        EXPECT_EQ(Filled(c.page, {{kContentMarker, content(0, "[L]")},
                                  {kHeadlineMarker, content(1, "[H]")},
                                  {kNameMarker, content(2, "[N]")}}),
                  c.filled)
            << c.label;
        for (const int times : written) EXPECT_LE(times, 1) << c.label;
    }
}

// Where two markers overlap in the template, the one that starts first is replaced; of two
// that start together, the one given first.
TEST_F(PageWriterTest, OverlappingMarkersGoToTheFirstThatStarts) {
    const auto text = [](const char* t) { return [t](PageWriter& out) { out.Text(t); }; };
    const struct {
        std::string page;
        std::initializer_list<quilvane::MarkerContent> contents;
        std::string filled;
    } cases[] = {
        {"xabcx", {{"bc", text("2")}, {"ab", text("1")}}, "x1cx"},
        {"xaaax", {{"aa", text("1")}}, "x1ax"},
        {"xabx", {{"ab", text("1")}, {"a", text("2")}}, "x1x"},
        {"xabx", {{"a", text("2")}, {"ab", text("1")}}, "x2bx"},
        {"abab", {{"ba", text("2")}, {"ab", text("1")}}, "11"},
    };
    for (const auto& c : cases) EXPECT_EQ(Filled(c.page, c.contents), c.filled) << c.page;
}

TEST_F(PageWriterTest, MissingOrEmptyMarkerChangesNothing) {
    bool written = false;
    EXPECT_EQ(Filled("<p>表</p>",
                     {{"<!--L-->", [&](PageWriter&) { written = true; }}, {"", [&](PageWriter&) { written = true; }}}),
              "<p>表</p>");
    EXPECT_FALSE(written);
}

// The template is searched character by character: the second byte of a double-byte
// character never starts a marker, a lone lead byte is a character of its own.
TEST_F(PageWriterTest, MarkerIsFoundOnCharacterBoundariesOnly) {
    const struct {
        std::string bytes, page;
    } cases[] = {{"\x83[M]x", "\x83[M]x"},  // 0x83 0x5B is one character
                 {"\x81<M>x", "\x81Rx"},    // 0x3C is no trail byte
                 {"a[M]", "aR"}};
    for (const auto& c : cases) {
        fakes::TempFolder::PutBytes(folder / "page.html", c.bytes);
        PageWriter page;
        PageTemplate(folder.File("page.html"))
            .Fill(page,
                  {{"[M]", [](PageWriter& out) { out.Text("R"); }}, {"<M>", [](PageWriter& out) { out.Text("R"); }}});
        EXPECT_EQ(page.Bytes(), c.page) << c.bytes;
    }
}

// No page grows past its bound, whether the template repeats a content or a content is large;
// the refusal names the template and the bound.
TEST_F(PageWriterTest, PageLargerThanItsBoundIsRefused) {
    const std::size_t mib = quilvane::kMiB, bound = quilvane::kLargestFilledPage;
    const auto repeated = [](const std::string& what, std::size_t times) {
        std::string all;
        for (std::size_t i = 0; i < times; ++i) all += what;
        return all;
    };
    const struct {
        const char* label;
        std::string page;
        std::size_t contentBytes;
        bool refused;
    } cases[] = {
        {"right at the bound", repeated("<!--L-->", bound / mib), mib, false},
        {"a byte past it", "x" + repeated("<!--L-->", bound / mib), mib, true},
        {"one content past it", "<!--L-->", bound + 1, true},
    };
    for (const auto& c : cases) {
        fakes::TempFolder::PutBytes(folder / "page.html", c.page);
        PageWriter page;
        try {
            PageTemplate(folder.File("page.html")).Fill(page, {{"<!--L-->", [&c](PageWriter& out) {
                                                                    const std::string piece(c.contentBytes / 2, 'x');
                                                                    out.Cp932(piece);
                                                                    out.Cp932(piece);
                                                                    out.Cp932(std::string(c.contentBytes % 2, 'x'));
                                                                }}});
            EXPECT_FALSE(c.refused) << c.label;
            EXPECT_EQ(page.Size(), bound) << c.label;
        } catch (const quilvane::PageTooLarge& e) {
            EXPECT_TRUE(c.refused) << c.label;
            EXPECT_NE(std::string(e.what()).find(folder.File("page.html").Full()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::to_string(bound / mib) + " MB"), std::string::npos) << e.what();
            EXPECT_LE(page.Size(), bound + c.contentBytes) << c.label;
        }
    }
}

TEST_F(PageWriterTest, WritesThePageAsOneLineInCodePage932) {
    PageWriter page;
    page.Text("件名");
    page.Number(-42);
    page.Cp932("\x82\xa0");
    page.WriteAsOneLine(folder.File("out.html"));
    EXPECT_EQ(fakes::TempFolder::GetBytes(folder / "out.html"), "\x8c\x8f\x96\xbc-42\x82\xa0\r\n");
    EXPECT_EQ(page.Bytes(), "\x8c\x8f\x96\xbc-42\x82\xa0");  // the page itself keeps no line break
}

TEST_F(PageWriterTest, MissingTemplateIsAnIoError) {
    EXPECT_THROW(PageTemplate(folder.File("none.html")), quilvane::IoError);
}

}  // namespace
