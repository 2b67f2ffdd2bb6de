#include "handset/page_context.h"

#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace handset {

PageContext::PageContext(HandsetState& s, const HandsetPaths& p, quilvane::Browser& b, ActivityLog& log,
                         quilvane::Clock& c)
    : state(s), paths(p), browser(b), activityLog(log), clock(c) {}

std::string PageContext::ReadFormField(int k) { return browser.ReadFormField(k); }

void PageContext::StartPage(const std::string& relativeTemplate) {
    state.pageBuffer.clear();
    LoadPageTemplate(relativeTemplate);
}

void PageContext::LoadPageTemplate(const std::string& relativeTemplate) {
    quilvane::ForEachLine(paths.Data(relativeTemplate), [this](const std::string& line) { state.pageBuffer += line; });
}

void PageContext::ReplaceAll(const std::string& marker, const std::string& text) {
    quilvane::ReplaceAll(state.pageBuffer, marker, text);
}

void PageContext::WriteScratchPage(PageArea area) {
    quilvane::WriteAsOneLine(paths.ScratchPage(area), state.pageBuffer);
}

void PageContext::ShowPage(const std::string& path) {
    browserSent_ = true;
    browser.Navigate(path);
}

void PageContext::ShowScratchPage(PageArea area) {
    WriteScratchPage(area);
    ShowPage(paths.ScratchPage(area).Full());
}

void PageContext::ShowFilledPage(const std::string& relativeTemplate, PageArea area,
                                 std::initializer_list<quilvane::MarkerContent> contents) {
    state.pageBuffer.clear();
    quilvane::PageWriter page;
    quilvane::PageTemplate(paths.Data(relativeTemplate)).Fill(page, contents);
    page.WriteAsOneLine(paths.ScratchPage(area));
    ShowPage(paths.ScratchPage(area).Full());
}

void PageContext::Log(const std::string& action, const std::string& detail) { activityLog.Log(action, detail); }

}  // namespace handset
