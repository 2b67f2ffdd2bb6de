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
    std::string address = "typed@address";
    std::string subject = "typed subject";
    std::string body = "typed body";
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
    void ShowPhotoPanels(bool shown) override { calls.push_back(std::string("photo:") + (shown ? "1" : "0")); }
    void ShowMailSendLabel(bool shown) override { calls.push_back(std::string("sendLabel:") + (shown ? "1" : "0")); }
    void SetComposeAddress(const std::string& text) override {
        address = text;
        calls.push_back("address:" + text);
    }
    void SetComposeSubject(const std::string& text) override {
        subject = text;
        calls.push_back("subject:" + text);
    }
    void SetComposeBody(const std::string& text) override {
        body = text;
        calls.push_back("body:" + text);
    }
    void LoadSkin(const std::string& path) override {
        if (path == missingSkin || (skinFilesMustExist && !std::filesystem::exists(path)))
            throw quilvane::IoError("Cannot open file " + path);
        skins.push_back(path);
        skin = path;
    }
    void StartMailPoll(int intervalMs) override { calls.push_back("poll:" + std::to_string(intervalMs)); }
    void StopVibrationTimer() override { calls.push_back("stopVibration"); }
    void StopNoticeTimer() override { calls.push_back("stopNotice"); }
};

}  // namespace fakes
