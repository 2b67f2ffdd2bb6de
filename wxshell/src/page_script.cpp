/*
 * Runs JavaScript through WebKit's asynchronous call and spins the GLib main context until the
 * finish callback marks the shared record done. A timeout source only sets a flag, and the loop
 * then cancels the call and keeps waiting for the callback, because the callback writes into the
 * stack-held record. Timeouts, script errors and results that are not strings become exceptions. A
 * helper also quotes text as a JavaScript string literal.
 */
#include "wxshell/page_script.h"

#include <webkit2/webkit2.h>
#include <wx/webview.h>

#include <cstdio>

#include "quilvane/browser.h"

namespace wxshell {

namespace {

// Lives on EvaluatePageScript's stack and is written by both the finish callback and the timer.
struct PendingScript {
    bool done = false;
    bool timedOut = false;
    bool isString = false;
    std::string value;
    std::string error;
};

void OnScriptFinished(GObject* source, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<PendingScript*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (error) {
        // The message is copied before the GError is freed.
        pending->error = error->message ? error->message : "script failed";
        g_error_free(error);
    } else if (value) {
        // The type is recorded before conversion, since any value converts to text: the number 3
        // gives "3" with isString false and is rejected later.
        pending->isString = jsc_value_is_string(value);
        gchar* text = jsc_value_to_string(value);
        pending->value = text ? text : "";
        g_free(text);
    }
    if (value) g_object_unref(value);
    pending->done = true;
}

gboolean OnScriptTimeout(gpointer data) {
    auto* pending = static_cast<PendingScript*>(data);
    pending->timedOut = true;
    // A one-shot timer; returning G_SOURCE_REMOVE removes its source.
    return G_SOURCE_REMOVE;
}

}  // namespace

std::string EvaluatePageScript(wxWebView& view, const std::string& script, unsigned timeoutMs) {
    auto* native = static_cast<WebKitWebView*>(view.GetNativeBackend());
    if (!native) throw quilvane::BrowserError("The browser is not ready");
    PendingScript pending;
    GCancellable* cancellable = g_cancellable_new();
    webkit_web_view_evaluate_javascript(native, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        cancellable, OnScriptFinished, &pending);
    const guint timer = g_timeout_add(timeoutMs, OnScriptTimeout, &pending);
    bool cancelled = false;
    // The loop ends on done, not on timedOut, since the callback may still write to pending.
    while (!pending.done) {
        if (pending.timedOut && !cancelled) {
            // The callback still fires (with a cancellation error), so `pending` outlives it.
            g_cancellable_cancel(cancellable);
            cancelled = true;
        }
        // This blocks until some event is dispatched, so other handlers and timers can run here.
        g_main_context_iteration(nullptr, TRUE);
    }
    // A fired timer has already removed its own source.
    if (!pending.timedOut) g_source_remove(timer);
    g_object_unref(cancellable);
    // The timeout is checked before the error, so a timed-out call reports the timeout rather than
    // the cancellation error.
    if (pending.timedOut)
        throw quilvane::BrowserError("The page did not answer a script within " + std::to_string(timeoutMs) + " ms");
    if (!pending.error.empty()) throw quilvane::BrowserError("Script error in the page: " + pending.error);
    if (!pending.isString) throw quilvane::BrowserError("The page's script gave no text");
    return pending.value;
}

std::string ScriptStringLiteral(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            // Six characters plus the terminating NUL fit in the 8-byte buffer.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;  // UTF-8 bytes pass as they are: the script is UTF-8 text
        }
    }
    return out + "\"";
}

}  // namespace wxshell
