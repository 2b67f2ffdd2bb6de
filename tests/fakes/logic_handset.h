#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "fake_browser.h"
#include "fake_camera.h"
#include "fake_handset_screen.h"
#include "fake_mail_screen.h"
#include "handset/activity_log.h"
#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "handset/page_context.h"
#include "handset/page_server.h"
#include "mail/mail_system.h"
#include "quilvane/date_time.h"
#include "quilvane/text_file.h"
#include "services/service_actions.h"
#include "shell/phone_shell.h"

namespace fakes {

// One handset's logic as the program wires it (page server with every service action, phone
// shell, mail), every widget a fake. Several of them, in one process or in several, may work
// on one data folder.
class LogicHandset {
public:
    LogicHandset(const std::string& workFolder, const std::string& name, const std::string& ip, quilvane::Clock& clock)
        : paths(workFolder, name),
          log(paths, state, clock),
          ctx(state, paths, browser, log, clock),
          mail(state, paths, log, mailScreen, handsetScreen, browser, camera, clock),
          shell(state, paths, handsetScreen, browser, mail),
          server(ctx, shell) {
        state.computerName = name;
        state.localIpAddress = ip;
        handset::RegisterServiceActions(server);
    }
    LogicHandset(const LogicHandset&) = delete;
    LogicHandset& operator=(const LogicHandset&) = delete;

    // The machine's own files and the board, as start-up creates them.
    void CreateOwnFiles() {
        for (const quilvane::DataPath* file : {&paths.activityLog, &paths.boardStore, &paths.sentMailLog, &paths.mailboxFile})
            quilvane::CreateIfMissing(*file);
    }

    // The browser announces a navigation, the page server answers it, and the page it was
    // sent to (or the requested one) completes; the browser then shows that page.
    void Navigate(const std::string& url) {
        const std::size_t before = browser.navigations.size();
        server.BeforeNavigate(url);
        std::string shown = url;
        if (browser.navigations.size() > before) {
            shown = browser.navigations.back();
            if (!shown.empty() && shown[0] == '/') shown = "file://" + shown;
        }
        browser.location = shown;
        server.NavigateComplete(shown);
    }
    // A page of the data folder, by its relative path.
    void Open(const std::string& relative) { Navigate("file://" + paths.Data(relative).Full()); }
    // The first form of the page being left holds these values.
    void Fill(std::vector<std::string> fields) { browser.formFields = std::move(fields); }

    // Types a mail into the compose fields and sends it as the mail key would.
    void SendMail(const std::string& address, const std::string& subject, const std::string& body) {
        mailScreen.texts[handset::MailWidget::AddressBox] = address;
        mailScreen.texts[handset::MailWidget::SubjectField] = subject;
        mailScreen.texts[handset::MailWidget::BodyField] = body;
        mail.Delivery().SendMail();
    }

    handset::HandsetState state;
    handset::HandsetPaths paths;
    FakeBrowser browser;
    handset::ActivityLog log;
    handset::PageContext ctx;
    FakeMailScreen mailScreen;
    FakeHandsetScreen handsetScreen;
    FakeCamera camera;
    handset::MailSystem mail;
    handset::PhoneShell shell;
    handset::PageServer server;
};

}  // namespace fakes
