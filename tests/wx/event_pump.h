#pragma once
#include <glib.h>
#include <wx/app.h>

#include <chrono>
#include <functional>

namespace wxtest {

// One round of the GLib loop plus wx's queued events (CallAfter) and idle handling.
inline void PumpOnce() {
    if (g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
    } else {
        // A short one-shot timer wakes the blocking iteration when nothing else is due.
        g_timeout_add(
            2, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr);
        g_main_context_iteration(nullptr, TRUE);
    }
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Pumps until done() holds; false after timeoutMs without it.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        PumpOnce();
    }
    return true;
}

// Pumps for a while, for checks that something does NOT happen.
inline void PumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    WaitUntil([&] { return std::chrono::steady_clock::now() > end; }, ms + 1000);
}

}  // namespace wxtest
