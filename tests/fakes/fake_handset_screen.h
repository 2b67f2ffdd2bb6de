#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "handset/screen.h"
#include "quilvane/errors.h"

namespace fakes {

// The phone's widgets as plain data. A panel that was never shown or hidden reads as
// nullopt; every call is also recorded in order.
class FakeHandsetScreen : public handset::HandsetScreen {
public:
    std::vector<std::string> calls;
    std::optional<bool> skinPanel;
    std::optional<bool> mailPanel;
    std::vector<std::string> skins;   // loaded, in order
    std::string skin;                 // the last one loaded
    std::string missingSkin;          // loading this path fails
    bool skinFilesMustExist = false;  // loading a path that is not on disk fails

    void ShowSkinPanel(bool shown) override {
        skinPanel = shown;
        calls.push_back(std::string("skinPanel:") + (shown ? "1" : "0"));
    }
    void ShowMailPanel(bool shown) override {
        mailPanel = shown;
        calls.push_back(std::string("mailPanel:") + (shown ? "1" : "0"));
    }
    void LoadSkin(const std::string& path) override {
        if (path == missingSkin || (skinFilesMustExist && !std::filesystem::exists(path)))
            throw quilvane::IoError("Cannot open file " + path);
        skins.push_back(path);
        skin = path;
    }
    void StartMailPoll(int intervalMs) override { calls.push_back("poll:" + std::to_string(intervalMs)); }
};

}  // namespace fakes
