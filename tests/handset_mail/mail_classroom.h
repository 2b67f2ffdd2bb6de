#pragma once
#include <string>
#include <vector>

#include "fake_browser.h"
#include "fake_camera.h"
#include "fake_clock.h"
#include "fake_handset_screen.h"
#include "fake_mail_screen.h"
#include "handset/activity_log.h"
#include "mail/mail_system.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"
#include "text_lines.h"

// One handset, PC01 at 10.0.0.1, in a class folder that already holds the mailboxes of PC02
// and PC03; the mail part wired to fakes.
class MailClassroom {
public:
    MailClassroom() {
        Furnish();
        state.computerName = "PC01";
        state.localIpAddress = "10.0.0.1";
    }
    // The class's mail folders and files as start-up leaves them.
    void Furnish() const {
        for (const char* dir :
             {"data/mail_box", "data/mail_log", "data/mail_photo", "data/tmp_photo", "data/log", "data/spam_Mail"})
            folder.MakeFolder(dir);
        for (const char* file : {"data/mail_box/log_PC01.dat", "data/mail_box/log_PC02.dat",
                                 "data/mail_box/log_PC03.dat", "data/mail_log/log_PC01.dat", "data/log/log_PC01.dat"})
            folder.WriteBytes(file, "\r\n");
    }

    // The records of a file (its lines that hold a separator), as UTF-8.
    std::vector<std::string> Records(const std::string& relative) const {
        std::vector<std::string> records;
        for (const std::string& line : fakes::Lines(folder.ReadText(relative)))
            if (line.find("#c#") != std::string::npos) records.push_back(line);
        return records;
    }
    std::vector<std::string> LogActions() const {
        std::vector<std::string> actions;
        for (const std::string& line : fakes::Lines(folder.ReadText("data/log/log_PC01.dat"))) {
            if (line.empty()) continue;
            std::size_t a = 0;
            for (int i = 0; i < 3; ++i) a = line.find(',', a) + 1;
            actions.push_back(line.substr(a, line.find(',', a) - a));
        }
        return actions;
    }
    void Compose(const std::string& address, const std::string& subject, const std::string& body) {
        screen.texts[handset::MailWidget::AddressBox] = address;
        screen.texts[handset::MailWidget::SubjectField] = subject;
        screen.texts[handset::MailWidget::BodyField] = body;
    }
    // Shows a photo mail of the store through the received-mail screen, which selects its photo
    // (the photo a send attaches and the profile form starts with); the inbox keeps the mail.
    void SelectPhotoByShowingIt(const std::string& name) {
        folder.WriteBytes("data/mail_photo/" + name, "JPEG");
        mail.Inbox().Add({"PC09", "2026/12/17 8:00:00", "写真", "{Photo}" + name});
        state.viewMode = handset::ViewMode::MailMenu;
        mail.Views().ShowMailMenu();
        screen.Select(0);
        mail.Views().ChooseListRow();
        state.viewMode = handset::ViewMode::MailMenu;
        mail.Views().ShowMailMenu();
    }
    // A mail line as another handset would append it.
    void Deliver(const std::string& relative, const std::string& line) const {
        quilvane::AppendLine(folder.File(relative), line);
    }

    fakes::TempFolder folder;
    handset::HandsetState state;
    handset::HandsetPaths paths{folder.path(), "PC01"};
    fakes::FakeClock clock;
    handset::ActivityLog log{paths, state, clock};
    fakes::FakeMailScreen screen;
    fakes::FakeHandsetScreen handsetScreen;
    fakes::FakeBrowser browser;
    fakes::FakeCamera camera;
    handset::MailSystem mail{state, paths, log, screen, handsetScreen, browser, camera, clock};
};
