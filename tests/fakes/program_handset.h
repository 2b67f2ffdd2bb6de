#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "classroom_skins.h"
#include "fake_browser.h"
#include "fake_camera.h"
#include "fake_clock.h"
#include "fake_error_report.h"
#include "fake_handset_screen.h"
#include "fake_mail_screen.h"
#include "program/handset_program.h"
#include "quilvane/date_time.h"
#include "quilvane/mail_record.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"
#include "temp_folder.h"

namespace fakes {

// What start-up reads and writes in a classroom folder: the lesson templates, the question file
// (one label per line), the folders of the machine files and the skins. A handset started on
// it reports no error. workFolder names the handset's work folder below the temp folder ("":
// the temp folder itself), so that a test may keep files next to it.
inline void FurnishForStartUp(const TempFolder& folder,
                              std::initializer_list<const char*> questions = {"パスワード", "ニックネーム"},
                              const std::string& workFolder = "") {
    const std::string data = (workFolder.empty() ? "" : workFolder + "/") + "data/";
    for (const char* dir : {"log", "bbs", "mail_log", "mail_box"}) folder.MakeFolder(data + dir);
    folder.WriteText(data + "kyouzai/contents/js/textprocessor.js", "//quilvaneChatPaths\r\n");
    folder.WriteText(data + "kyouzai/contents/gurucha/mytables.js", "//quilvaneChatPaths\r\n");
    folder.WriteText(data + "kyouzai/contents/option1-0.html", "<html>quilvaneAboutText</html>\r\n");
    std::string labels;
    for (const char* question : questions) labels += std::string(question) + "\r\n";
    if (!folder.Exists(data + "prof/prof_quest.txt")) folder.WriteText(data + "prof/prof_quest.txt", labels);
    FurnishSkins(folder, data);
}

// One handset as the program wires it, on a classroom folder; every widget and the machine are
// fakes. Several may work on one folder, in one process or in several.
class ProgramHandset {
public:
    ProgramHandset(const std::string& workFolder, const std::string& name, const std::string& ip,
                   quilvane::Clock& clock)
        : program({browser, screen, camera, errors, mailScreen},
                  {workFolder, [name] { return name; }, [ip] { return ip; }, [](int) { return 0; }, clock}) {}
    ProgramHandset(const ProgramHandset&) = delete;
    ProgramHandset& operator=(const ProgramHandset&) = delete;

    // Start-up, as the window runs it; a step it reports is a failure here.
    void Start() {
        program.Start();
        if (!errors.shown.empty()) throw std::runtime_error("start-up reported: " + errors.shown.front());
    }

    // The browser announces a navigation, the page server answers it, and the page it was
    // sent to (or the requested one) completes; the browser then shows that page.
    void Navigate(const std::string& url) {
        const std::size_t before = browser.navigations.size();
        program.BrowserEvents().BeforeNavigate(url);
        std::string shown = url;
        if (browser.navigations.size() > before) {
            shown = browser.navigations.back();
            if (!shown.empty() && shown[0] == '/') shown = quilvane::FileUrl(shown);
        }
        browser.location = shown;
        program.BrowserEvents().NavigateComplete(shown);
    }
    // A page of the data folder, by its relative path (a query or fragment after it stays).
    void Open(const std::string& relative) { Navigate("file://" + Paths().data.Root() + relative); }
    // The first form of the page being left holds these values.
    void Fill(std::vector<std::string> fields) { browser.formFields = std::move(fields); }

    // Types a mail into the compose fields.
    void Type(const std::string& address, const std::string& subject, const std::string& body) {
        mailScreen.texts[handset::MailWidget::AddressBox] = address;
        mailScreen.texts[handset::MailWidget::SubjectField] = subject;
        mailScreen.texts[handset::MailWidget::BodyField] = body;
    }
    // Types a mail and sends it as the mail key would.
    void SendMail(const std::string& address, const std::string& subject, const std::string& body) {
        Type(address, subject, body);
        program.Mail().Delivery().SendMail();
    }

    // A click on an item of the mail panel's list.
    void ChooseMailItem(int item) {
        mailScreen.Select(item);
        program.Mail().Views().ChooseListRow();
    }
    // A mail another handset appended to this machine's mailbox; the next receive takes it.
    void MailArrives(const std::string& sender, const std::string& subject, const std::string& body = "") {
        const quilvane::MailRecord mail{sender, "192.168.0.99", "2026/12/17 8:00:00", State().computerName, subject,
                                        body};
        quilvane::AppendLine(Paths().mailboxFile, quilvane::FormatMailRecord(mail));
    }

    const handset::HandsetPaths& Paths() const { return program.Paths(); }
    const handset::HandsetState& State() const { return program.State(); }
    // A scratch page of this handset, as the browser is sent to it.
    std::string ScratchPage(handset::PageArea area) const { return Paths().ScratchPage(area).Full(); }

    FakeBrowser browser;
    FakeHandsetScreen screen;
    FakeCamera camera;
    FakeErrorReport errors;
    FakeMailScreen mailScreen;
    handset::HandsetProgram program;
};

// The clock a handset is built with: a base, so that it exists before the program does.
struct OwnClock {
    FakeClock clock;
};

// A handset with a fake clock of its own.
class ClockedHandset : public OwnClock, public ProgramHandset {
public:
    ClockedHandset(const std::string& workFolder, const std::string& name, const std::string& ip)
        : ProgramHandset(workFolder, name, ip, clock) {}
};

}  // namespace fakes
