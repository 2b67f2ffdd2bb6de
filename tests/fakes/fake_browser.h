#pragma once
#include <functional>
#include <string>
#include <vector>

#include "quilvane/browser.h"

namespace fakes {

// A browser that shows what the test says and records where it was sent.
class FakeBrowser : public quilvane::Browser {
public:
    std::vector<std::string> navigations;
    std::vector<std::string> formFields;  // of the displayed page; empty = no form
    std::string location;
    int backSteps = 0;
    bool canGoBack = false;
    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
    } place;

    void Navigate(const std::string& target) override { navigations.push_back(target); }
    void GoBack() override {
        if (!canGoBack) throw quilvane::BrowserError("No earlier page");
        ++backSteps;
    }
    std::string CurrentLocation() override { return location; }
    std::string ReadFormField(int k) override {
        if (formFields.empty()) throw quilvane::BrowserError("The page has no form");
        if (k < 0 || k >= static_cast<int>(formFields.size()))
            throw quilvane::BrowserError("The form has no element " + std::to_string(k));
        return formFields[k];
    }
    void Place(int left, int top, int width, int height) override { place = {left, top, width, height}; }
};

}  // namespace fakes
