#pragma once
#include <string>

class wxWebView;

namespace wxshell {

// Runs `script` in the document that `view` shows and returns its value as text, calling
// WebKit directly (one request and one result per call, unlike wxWebView::RunScript's
// shared result slot). Waits on the GLib main context until WebKit answers, so timers and
// other events may be dispatched meanwhile. A script error, a result that is not a string,
// or no answer within `timeoutMs` throws quilvane::BrowserError.
std::string EvaluatePageScript(wxWebView& view, const std::string& script, unsigned timeoutMs = 10000);

// `text` as a JavaScript string literal (double-quoted, escaped), for building scripts.
std::string ScriptStringLiteral(const std::string& text);

}  // namespace wxshell
