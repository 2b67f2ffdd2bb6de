#pragma once
#include <string>
#include <vector>

#include "handset/camera.h"
#include "handset/handset_paths.h"
#include "handset/handset_state.h"
#include "handset/screen.h"
#include "handset/mail_screen.h"
#include "mail/mail_table.h"
#include "mail/mailer.h"
#include "quilvane/browser.h"
#include "quilvane/date_time.h"

namespace handset {

enum class MailBox { Inbox, Outbox };

// The four mail screens on the mail panel: menu, received, sent and new mail; the mail list
// and its click, the display of a mail with its photo and link, deletion and the camera.
class MailViews {
public:
    // selectedMailPhoto: the photo last shown or taken, which these screens set.
    MailViews(Mailer& mailer, MailTable& inbox, MailTable& outbox, std::string& selectedMailPhoto, HandsetState& state,
              const HandsetPaths& paths, MailScreen& screen, HandsetScreen& handsetScreen, quilvane::Browser& browser,
              Camera& camera, quilvane::Clock& clock);

    // Start-up: connects the capture device; without one the camera key shows no preview.
    void ConnectCamera();

    void ShowMailMenu();
    // Keeps the texts of the three fields and the attached photo.
    void ShowComposeView();

    // The centre key: the browser opens the link of the mail last shown.
    void OpenBodyLink();
    void DeleteMailOrCapture();
    // A click on the list: a menu choice, or the mail of the row to show.
    void ChooseListRow();

    // The camera panel, the attached-photo panel, the up key and the centre key.
    void HidePhotoPanelsAndKeys();

    // The received-mail screen rebuilt with the newest mail shown (end of a vibration).
    void RebuildInbox();

    // The row of the mail whose list item is selected, by the rule that shows and deletes it;
    // -1 when none.
    int SelectedRow(MailBox box) const;

private:
    // What one screen shows: its title (before the computer name), the widgets it hides and
    // those it shows, each with its caption (none: the caption stays).
    struct LabelledWidget {
        MailWidget widget;
        const char* caption;
    };
    struct ViewLayout {
        std::string title;
        std::vector<MailWidget> hidden;
        std::vector<LabelledWidget> shown;
    };
    void ShowLayout(const ViewLayout& layout);
    void ShowInboxView();
    void ShowOutboxView();

    void FillMailList(MailBox box);
    // Shows the mail of the selected row with its photo, and finds its link.
    void ShowSelectedMail(MailBox box);
    // The box's screen with its newest mail shown.
    void OpenMailList(MailBox box);
    // The centre key offers the first usable link of the body shown; a body without one keeps
    // the link before it.
    void DetectBodyLink();

    MailTable& Table(MailBox box) { return box == MailBox::Inbox ? inbox_ : outbox_; }
    const MailTable& Table(MailBox box) const { return box == MailBox::Inbox ? inbox_ : outbox_; }
    // The row that list item `item` stands for.
    int RowOfItem(MailBox box, int item) const;
    void PlaceMailPanel();
    void HideNoticeUnlessSending();
    void StartPreview();
    void TakeSnapshot();

    Mailer& mailer_;
    MailTable& inbox_;
    MailTable& outbox_;
    std::string& selectedMailPhoto_;
    HandsetState& state_;
    const HandsetPaths& paths_;
    MailScreen& screen_;
    HandsetScreen& handsetScreen_;
    quilvane::Browser& browser_;
    Camera& camera_;
    quilvane::Clock& clock_;
    bool cameraAvailable_ = false;  // the capture device is connected
    // The camera key takes the picture while the preview runs, and starts it otherwise.
    bool previewing_ = false;
    std::string bodyLink_;  // BodyLink: the link of the mail shown, opened by the centre key
};

}  // namespace handset
