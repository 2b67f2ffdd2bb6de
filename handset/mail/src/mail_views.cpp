/*
 * Lays out the mail panel for the menu, inbox, outbox and compose screens and carries out clicks
 * on them. It works on the inbox, outbox and selected photo name that it shares by reference with
 * the Mailer. Each screen starts with ShowLayout; the list then holds subjects newest first, and
 * RowOfItem maps a list item back to a table row. Showing a mail splits the body at the photo
 * token, loads that photo and offers any body link on the centre key. In compose, the up key
 * switches between camera preview and snapshot.
 */
#include "mail/mail_views.h"

#include <exception>

#include "handset/screen_area.h"
#include "mail/body_link.h"
#include "mail/capture.h"
#include "quilvane/mail_record.h"
#include "mail/photo_name.h"
#include "quilvane/data_layout.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"

namespace handset {

namespace {

constexpr int kJpegQuality = 100;

const char* PartyLabel(MailBox box) { return box == MailBox::Inbox ? "差出人 " : "宛先 "; }

}  // namespace

// Every argument is kept by reference, so each must outlive this object; the tables and
// selectedMailPhoto are the same objects the Mailer gets.
MailViews::MailViews(Mailer& mailer, MailTable& inbox, MailTable& outbox, std::string& selectedMailPhoto,
                     HandsetState& state, const HandsetPaths& paths, MailScreen& screen, HandsetScreen& handsetScreen,
                     quilvane::Browser& browser, Camera& camera, quilvane::Clock& clock)
    : mailer_(mailer),
      inbox_(inbox),
      outbox_(outbox),
      selectedMailPhoto_(selectedMailPhoto),
      state_(state),
      paths_(paths),
      screen_(screen),
      handsetScreen_(handsetScreen),
      browser_(browser),
      camera_(camera),
      clock_(clock) {}

// A failed connect leaves cameraAvailable_ false, so StartPreview shows the camera panel but
// starts no preview.
void MailViews::ConnectCamera() { cameraAvailable_ = camera_.Connect(); }

void MailViews::PlaceMailPanel() { handsetScreen_.ShowMailPanel(true); }

void MailViews::HideNoticeUnlessSending() {
    // The send notice stays visible over the screen laid out right after a send.
    if (!mailer_.NoticeRunning()) screen_.SetShown(MailWidget::SendNotice, false);
}

// Widgets are hidden first and then shown, so a widget in both lists ends up shown; a null caption
// keeps the widget's current caption.
void MailViews::ShowLayout(const ViewLayout& layout) {
    PlaceMailPanel();
    screen_.SetCaption(MailWidget::Title, layout.title + state_.computerName);
    HideNoticeUnlessSending();
    for (MailWidget w : layout.hidden) screen_.SetShown(w, false);
    for (const LabelledWidget& shown : layout.shown) {
        if (shown.caption) screen_.SetCaption(shown.widget, shown.caption);
        screen_.SetShown(shown.widget, true);
    }
}

void MailViews::ShowMailMenu() {
    // Title, then widgets to hide, then widgets to show with an optional caption, in the order
    // ShowLayout reads them.
    static const ViewLayout kMenu{
        "メール ",
        {MailWidget::NewAddressLabel, MailWidget::AddressBox, MailWidget::NewSubjectLabel, MailWidget::SubjectField,
         MailWidget::PartyLabel, MailWidget::DateLabel, MailWidget::BodyField, MailWidget::LeftKey, MailWidget::UpKey,
         MailWidget::CenterKey, MailWidget::CameraPanel, MailWidget::PhotoPanel},
        {}};
    ShowLayout(kMenu);
    screen_.SetListItems({"メール受信 Box", "メール送信 Box", "新規メール作成"});
    screen_.SetShown(MailWidget::MailList, true);
}

void MailViews::ShowInboxView() {
    static const ViewLayout kInbox{
        "受信 ",
        {MailWidget::NewAddressLabel, MailWidget::AddressBox, MailWidget::NewSubjectLabel, MailWidget::SubjectField,
         MailWidget::CenterKey, MailWidget::PhotoPanel},
        {{MailWidget::PartyLabel, "差出人"}, {MailWidget::DateLabel, "日時"}, {MailWidget::BodyField, nullptr}}};
    ShowLayout(kInbox);
    // Reply and delete are offered, and their captions set, only when the inbox holds a mail.
    const bool any = inbox_.Count() > 0;
    if (any) screen_.SetCaption(MailWidget::LeftKey, "返信");
    screen_.SetShown(MailWidget::LeftKey, any);
    if (any) screen_.SetCaption(MailWidget::UpKey, "削除");
    screen_.SetShown(MailWidget::UpKey, any);
}

void MailViews::ShowOutboxView() {
    static const ViewLayout kOutbox{
        "送信 ",
        {MailWidget::NewAddressLabel, MailWidget::AddressBox, MailWidget::NewSubjectLabel, MailWidget::SubjectField,
         MailWidget::UpKey, MailWidget::CenterKey, MailWidget::PhotoPanel},
        {{MailWidget::PartyLabel, "宛先"}, {MailWidget::DateLabel, "日時"}, {MailWidget::BodyField, nullptr}}};
    ShowLayout(kOutbox);
    const bool any = outbox_.Count() > 0;
    // Only the left key's visibility follows the count here; DetectBodyLink, called by
    // ShowSelectedMail, is what shows the up key.
    if (any) {
        screen_.SetCaption(MailWidget::LeftKey, "再編集");
        screen_.SetCaption(MailWidget::UpKey, "削除");  // shown once a mail is shown
    }
    screen_.SetShown(MailWidget::LeftKey, any);
}

void MailViews::ShowComposeView() {
    static const ViewLayout kCompose{"新規メール作成 ",
                                     {MailWidget::PartyLabel, MailWidget::MailList, MailWidget::CenterKey},
                                     {{MailWidget::NewAddressLabel, nullptr},
                                      {MailWidget::AddressBox, nullptr},
                                      {MailWidget::NewSubjectLabel, nullptr},
                                      {MailWidget::SubjectField, nullptr},
                                      {MailWidget::DateLabel, "本文"},
                                      {MailWidget::BodyField, nullptr},
                                      {MailWidget::LeftKey, "送信"},
                                      {MailWidget::UpKey, "カメラ"}}};
    ShowLayout(kCompose);
    // Entering compose resets the camera toggle, so the first up-key press starts a preview rather
    // than taking a snapshot.
    previewing_ = false;
}

void MailViews::FillMailList(MailBox box) {
    const MailTable& table = Table(box);
    std::vector<std::string> subjects;
    // Newest first: with rows 0, 1, 2, the list reads the subjects of rows 2, 1, 0.
    for (int r = table.Count() - 1; r >= 0; --r) subjects.push_back(table.Row(r).subject);
    screen_.SetListItems(subjects);
}

// Counted in the table as it is now, not on the list as filled: while mail that arrived waits
// for the end of the vibration to be listed, a click shows, and the keys then delete, answer or
// re-edit, one and the same row.
int MailViews::RowOfItem(MailBox box, int item) const { return Table(box).Count() - 1 - item; }

// Returns -1 when nothing is selected, otherwise the row from RowOfItem, which callers such as
// MailSystem::Selected check against the count.
int MailViews::SelectedRow(MailBox box) const {
    const int index = screen_.SelectedIndex();
    return index < 0 ? -1 : RowOfItem(box, index);
}

void MailViews::ShowSelectedMail(MailBox box) {
    const MailTable& table = Table(box);
    // With no selection, index -1 maps to row Count(), one past the end, for which MailTable::Row
    // returns its empty row.
    const MailRow& row = table.Row(RowOfItem(box, screen_.SelectedIndex()));
    screen_.SetCaption(MailWidget::PartyLabel, PartyLabel(box) + row.party);
    screen_.SetCaption(MailWidget::DateLabel, "日時 " + row.dateTime);
    const std::size_t token = row.body.find(quilvane::kPhotoToken);
    // Hidden first, so the panel comes back only when a photo loads; the Mailer attaches
    // selectedMailPhoto_ to a send only while this panel is shown.
    screen_.SetShown(MailWidget::PhotoPanel, false);
    screen_.SetText(MailWidget::BodyField, row.body.substr(0, token));
    // A photo that cannot be loaded (gone, too large, never copied into the store) leaves the
    // mail shown without it, link and all; then its error says why, once.
    std::exception_ptr photoFailure;
    if (token != std::string::npos) {
        const std::string name = row.body.substr(token + quilvane::kPhotoToken.size());
        // A name with a path in it is no photo of the store, nor is a link that leads out of
        // the data folder: nothing outside it is loaded.
        const std::string relative = quilvane::layout::MailPhoto(name);
        if (quilvane::IsPlainFileName(name) && paths_.data.Confined(relative)) {
            selectedMailPhoto_ = name;
            try {
                // Only a regular file is read: a pipe or a device in its place would hold the handset.
                screen_.LoadPhoto(paths_.data.LoadablePicture(relative));
                screen_.SetShown(MailWidget::PhotoPanel, true);
            } catch (...) {
                photoFailure = std::current_exception();
            }
        }
    }
    // Runs before any photo error is rethrown, so the keys and the body link still match the mail
    // shown.
    DetectBodyLink();
    if (photoFailure) std::rethrow_exception(photoFailure);
}

void MailViews::OpenMailList(MailBox box) {
    if (box == MailBox::Inbox)
        ShowInboxView();
    else
        ShowOutboxView();
    FillMailList(box);
    // The newest mail, list item 0, is shown first; an empty box only clears the body.
    if (screen_.ListCount() > 0) {
        screen_.Select(0);
        ShowSelectedMail(box);
    } else {
        screen_.SetText(MailWidget::BodyField, "");
    }
}

void MailViews::DetectBodyLink() {
    // The up key is shown for every mail displayed; the centre key appears only when FindBodyLink
    // finds a link in the shown text, which no longer holds the photo token.
    screen_.SetShown(MailWidget::UpKey, true);
    const std::optional<std::string> link = FindBodyLink(screen_.Text(MailWidget::BodyField), paths_.data);
    if (!link) {
        screen_.SetShown(MailWidget::CenterKey, false);
        return;
    }
    bodyLink_ = *link;
    screen_.SetCaption(MailWidget::CenterKey, "表示");
    screen_.SetShown(MailWidget::CenterKey, true);
}

void MailViews::OpenBodyLink() {
    // The handset panels are hidden and the browser is placed before the mode becomes Web and
    // navigation starts.
    handsetScreen_.ShowSkinPanel(false);
    handsetScreen_.ShowMailPanel(false);
    browser_.Place(screen_area::kLeft, screen_area::kTop, screen_area::kBrowserWidth, screen_area::kBrowserHeight);
    state_.viewMode = ViewMode::Web;
    browser_.Navigate(bodyLink_);
}

void MailViews::ChooseListRow() {
    screen_.SetShown(MailWidget::CameraPanel, false);
    screen_.SetShown(MailWidget::PhotoPanel, false);
    // In the menu, a click picks a screen; in the inbox or outbox, it shows the clicked mail;
    // otherwise it only hides the photo panels.
    if (state_.viewMode == ViewMode::MailMenu) {
        const int choice = screen_.SelectedIndex();
        if (choice < 0) return;
        // A mail still held by the hidden compose fields goes out now; then whatever
        // arrived since the last poll comes in.
        mailer_.SendMail();
        mailer_.ReceiveMail();
        if (choice == 0) {
            state_.viewMode = ViewMode::Received;
            OpenMailList(MailBox::Inbox);
        } else if (choice == 1) {
            state_.viewMode = ViewMode::Sent;
            OpenMailList(MailBox::Outbox);
        } else if (choice == 2) {
            screen_.SetText(MailWidget::SubjectField, "");
            screen_.SetText(MailWidget::BodyField, "");
            ShowComposeView();
            state_.viewMode = ViewMode::Compose;
        }
    } else if (state_.viewMode == ViewMode::Received) {
        ShowSelectedMail(MailBox::Inbox);
    } else if (state_.viewMode == ViewMode::Sent) {
        ShowSelectedMail(MailBox::Outbox);
    }
}

void MailViews::DeleteMailOrCapture() {
    if (state_.viewMode == ViewMode::Compose) {
        // In compose, the up key is the camera key: the first press starts a preview, and the
        // second takes the snapshot.
        if (!previewing_)
            StartPreview();
        else
            TakeSnapshot();
        return;
    }
    const int index = screen_.SelectedIndex();
    screen_.SetShown(MailWidget::PhotoPanel, false);
    if (index < 0) return;
    MailBox box;
    if (state_.viewMode == ViewMode::Received)
        box = MailBox::Inbox;
    else if (state_.viewMode == ViewMode::Sent)
        box = MailBox::Outbox;
    else
        return;
    MailTable& table = Table(box);
    // The item is turned into its row before the delete, while the count still includes that row:
    // with three mails, item 0 is row 2.
    table.Delete(RowOfItem(box, index));
    FillMailList(box);
    if (table.Count() > 0) {
        // The same index now shows the next older mail; if the oldest was deleted, for example
        // item 2 of three, item 1 is selected.
        screen_.Select(index < table.Count() ? index : index - 1);
        ShowSelectedMail(box);
    } else {
        screen_.SetCaption(MailWidget::PartyLabel, box == MailBox::Inbox ? "差出人" : "宛先 ");
        screen_.SetCaption(MailWidget::DateLabel, "日時 ");
        screen_.SetText(MailWidget::BodyField, "");
        for (MailWidget w : {MailWidget::LeftKey, MailWidget::UpKey, MailWidget::CenterKey}) screen_.SetShown(w, false);
    }
}

void MailViews::StartPreview() {
    screen_.SetShown(MailWidget::CameraPanel, true);
    screen_.SetShown(MailWidget::PhotoPanel, false);  // a photo taken before is no longer attached
    // Without a camera, previewing_ stays false, so the next press calls StartPreview again.
    if (!cameraAvailable_) return;
    camera_.StartPreview();
    screen_.SetCaption(MailWidget::UpKey, "撮影");
    previewing_ = true;
}

void MailViews::TakeSnapshot() {
    camera_.StartPreview();  // connects only if the device was let go meanwhile
    const CameraFrame frame = camera_.Snapshot();
    screen_.ShowSnapshot(frame);
    // PhotoName gets a callback that says whether a candidate name already exists in the mail
    // photo store.
    const std::string name = PhotoName(state_.computerName, clock_.Now(), [this](const std::string& candidate) {
        return quilvane::FactsOf(MailPhotoPath(paths_, candidate)).has_value();
    });
    std::exception_ptr failure;
    try {
        // Only the camera snapshot file is written here; MailStore::StorePhoto copies it into the
        // photo store under this name when the mail is sent.
        quilvane::ReplaceFileAtomically(CameraSnapshotPath(paths_), EncodeJpeg(frame, kJpegQuality));
    } catch (...) {
        failure = std::current_exception();
    }
    // The key caption, the toggle and the camera panel are reset before any error is rethrown, so
    // the next press starts a new preview.
    screen_.SetCaption(MailWidget::UpKey, "カメラ");
    previewing_ = false;
    screen_.SetShown(MailWidget::CameraPanel, false);
    // A snapshot that could not be stored is not attached: a mail would carry a photo that
    // is not there.
    if (failure) std::rethrow_exception(failure);
    screen_.SetShown(MailWidget::PhotoPanel, true);
    // Set only once the snapshot is stored, together with the shown photo panel that makes the
    // next send attach it.
    selectedMailPhoto_ = name;
    camera_.Disconnect();
}

void MailViews::HidePhotoPanelsAndKeys() {
    for (MailWidget w : {MailWidget::CameraPanel, MailWidget::PhotoPanel, MailWidget::UpKey, MailWidget::CenterKey})
        screen_.SetShown(w, false);
}

// The Mailer calls this through its rebuild callback when a vibration ends with the inbox open; it
// then shows the newest mail.
void MailViews::RebuildInbox() {
    ShowInboxView();
    FillMailList(MailBox::Inbox);
    if (screen_.ListCount() > 0) {
        screen_.Select(0);
        ShowSelectedMail(MailBox::Inbox);
    }
}

}  // namespace handset
