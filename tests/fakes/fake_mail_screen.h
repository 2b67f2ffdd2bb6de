/*
 * Stands in for the mail panel. Each setter writes into a public map or field keyed by widget, and
 * the matching getter reads it back, so tests can seed state directly and inspect what the code
 * under test set. Timers are plain on/off flags, and the window position is a pair of integers
 * with a log of every move.
 */
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "handset/camera.h"
#include "handset/mail_screen.h"
#include "quilvane/errors.h"

namespace fakes {

// The mail panel as plain data, with the timers and the window position it was asked for.
class FakeMailScreen : public handset::MailScreen {
public:
    std::map<handset::MailWidget, bool> shown;
    std::map<handset::MailWidget, std::string> captions;
    std::map<handset::MailWidget, std::string> texts;
    std::vector<std::string> addressItems;
    std::vector<std::string> listItems;
    int selected = -1;
    std::string loadedPhoto;
    bool snapshotShown = false;
    bool vibrationTimer = false;
    bool noticeTimer = false;
    int left = 488, top = 0;
    std::vector<std::pair<int, int>> moves;

    void SetShown(handset::MailWidget w, bool s) override { shown[w] = s; }
    // A widget never passed to SetShown reads as hidden.
    bool IsShown(handset::MailWidget w) const override {
        auto it = shown.find(w);
        return it != shown.end() && it->second;
    }
    void SetCaption(handset::MailWidget w, const std::string& text) override { captions[w] = text; }
    // A widget never captioned reads as an empty string, as does one with no text in Text below.
    std::string Caption(handset::MailWidget w) const override {
        auto it = captions.find(w);
        return it == captions.end() ? std::string() : it->second;
    }
    std::string Text(handset::MailWidget w) const override {
        auto it = texts.find(w);
        return it == texts.end() ? std::string() : it->second;
    }
    void SetText(handset::MailWidget w, const std::string& text) override { texts[w] = text; }
    void SetAddressItems(const std::vector<std::string>& items) override { addressItems = items; }
    // Replacing the items clears the selection to -1, so no stale index can point past a shorter
    // list.
    void SetListItems(const std::vector<std::string>& items) override {
        listItems = items;
        selected = -1;
    }
    int ListCount() const override { return static_cast<int>(listItems.size()); }
    int SelectedIndex() const override { return selected; }
    void Select(int index) override { selected = index; }
    // A path not on disk throws IoError and keeps the earlier loadedPhoto.
    void LoadPhoto(const std::string& path) override {
        if (!std::filesystem::exists(path)) throw quilvane::IoError("Cannot open file " + path);
        loadedPhoto = path;
    }
    // Set anew on each call, so a later empty frame clears the flag.
    void ShowSnapshot(const handset::CameraFrame& frame) override { snapshotShown = !frame.empty(); }
    // The interval is ignored; only whether a timer runs is kept.
    void StartVibrationTimer(int) override { vibrationTimer = true; }
    void StopVibrationTimer() override { vibrationTimer = false; }
    void StartNoticeTimer(int) override { noticeTimer = true; }
    void StopNoticeTimer() override { noticeTimer = false; }
    void WindowPosition(int& l, int& t) const override {
        l = left;
        t = top;
    }
    // Every call is logged, even one to the current position.
    void MoveWindow(int l, int t) override {
        left = l;
        top = t;
        moves.emplace_back(l, t);
    }
};

}  // namespace fakes
