#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "quilvane/browser.h"

namespace wxtest {

// Records the browser's events; a test adds what its handler does through the hooks.
class RecordingBrowserEvents : public quilvane::BrowserEvents {
public:
    std::vector<std::string> before;
    std::vector<std::string> complete;
    std::chrono::steady_clock::time_point lastComplete;
    std::function<void(const std::string&)> onBefore;
    std::function<void(const std::string&)> onComplete;

    void BeforeNavigate(const std::string& url) override {
        before.push_back(url);
        if (onBefore) onBefore(url);
    }
    void NavigateComplete(const std::string& url) override {
        complete.push_back(url);
        lastComplete = std::chrono::steady_clock::now();
        if (onComplete) onComplete(url);
    }
};

}  // namespace wxtest
