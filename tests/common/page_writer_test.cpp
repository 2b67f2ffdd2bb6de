#include "quilvane/page_writer.h"

#include <gtest/gtest.h>

#include "quilvane/cp932.h"
#include "quilvane/errors.h"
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

TEST_F(PageWriterTest, ContentIsNeverSearchedForMarkers) {
    EXPECT_EQ(Filled("a<!--L-->b<!--N-->", {{"<!--L-->", [](PageWriter& out) { out.Text("<!--N-->"); }},
                                            {"<!--N-->", [](PageWriter& out) { out.Text("n"); }}}),
              "a<!--N-->bn");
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
