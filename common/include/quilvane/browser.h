#pragma once
#include <stdexcept>
#include <string>

namespace quilvane {

class BrowserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the programs require of the embedded browser. Local files are reported as file://
// URLs with the path percent-decoded, so page names match as text.
class Browser {
public:
    virtual ~Browser() = default;
    // A local file path (or a URL). Returns before the page has loaded. Called while a
    // before-navigate event is handled, it takes that navigation's place.
    virtual void Navigate(const std::string& target) = 0;
    // Throws BrowserError when there is no earlier page.
    virtual void GoBack() = 0;
    // The URL of the page shown.
    virtual std::string CurrentLocation() = 0;
    // Value of element k (0-based, all elements) of the first form of the displayed document;
    // BrowserError when there is no form, no element k, or the element has no value.
    virtual std::string ReadFormField(int k) = 0;
    // Place and size within the window; a place outside the window keeps page and history.
    virtual void Place(int left, int top, int width, int height) = 0;
};

// The two events a program handles; the browser layer raises them and shows an error that
// leaves a handler through ErrorReport.
class BrowserEvents {
public:
    virtual ~BrowserEvents() = default;
    // Raised for every top-level navigation, the program's own included, while the page
    // being left is still displayed.
    virtual void BeforeNavigate(const std::string& url) = 0;
    // Raised once per completed top-level navigation.
    virtual void NavigateComplete(const std::string& url) = 0;
};

}  // namespace quilvane
