/*
 * Drives the handset's mail views through the MailClassroom fixture and checks what each action
 * leaves on the fake screen, browser and camera. Tests fill the inbox or outbox tables directly,
 * or deliver log records and receive them, then enter a view with ShowMailMenu and ChooseListRow;
 * OpenMenuChoice forces MailMenu mode first so the row is read as a menu choice. Body links are
 * checked against the data folder and photos against data/mail_photo, including symbolic links
 * that point elsewhere. PhotoName is tested on its own with a callback that reports taken names.
 */
#include "mail/mail_views.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "mail/body_link.h"
#include "mail/photo_name.h"
#include "mail_classroom.h"

namespace {

using handset::MailBox;
using handset::MailWidget;

// MailClassroom is a base, so it is built before these references bind to its mail object's views
// and tables; tests then reach screen, state, folder, browser, camera and paths directly.
class MailViewsTest : public ::testing::Test, protected MailClassroom {
protected:
    handset::MailViews& views = mail.Views();
    handset::MailTable& inbox = mail.Inbox();
    handset::MailTable& outbox = mail.Outbox();

    void Receive(const std::string& subject, const std::string& body) {
        // The minute digits come from the inbox count before adding, so the first two mails are
        // dated 9:00 and 9:01.
        inbox.Add({"PC02", "2026/12/17 9:0" + std::to_string(inbox.Count()) + ":00", subject, body});
    }
    // Shows a received mail with this body by choosing its row, right after showing a mail
    // whose link is before.html.
    void ShowAfterALinkedMail(const std::string& body) {
        Receive("本文", body);
        Receive("前", "http://quilvane.invalid/before.html");
        OpenMenuChoice(0);  // the received mails, newest first: the linked one is shown
        // Row 1 is the body under test because the list is newest first and the linked mail was
        // added after it.
        screen.Select(1);
        views.ChooseListRow();
    }
    // Where the centre key sends the browser.
    std::string OpenedLink() {
        // The tests call this only after a mail with a link has been shown, so navigations holds
        // the entry back() reads.
        views.OpenBodyLink();
        return browser.navigations.back();
    }
    void OpenMenuChoice(int item) {
        // Choices seen in these tests: 0 opens the received box, 1 the sent box, 2 a new mail.
        state.viewMode = handset::ViewMode::MailMenu;
        views.ShowMailMenu();
        screen.Select(item);
        views.ChooseListRow();
    }
};

TEST_F(MailViewsTest, MenuLayoutOffersTheThreeChoices) {
    views.ShowMailMenu();
    EXPECT_EQ(handsetScreen.mailPanel, true);
    EXPECT_EQ(screen.Caption(MailWidget::Title), "メール PC01");
    EXPECT_EQ(screen.listItems, (std::vector<std::string>{"メール受信 Box", "メール送信 Box", "新規メール作成"}));
    // -1 means no menu row is selected yet.
    EXPECT_EQ(screen.selected, -1);
    for (MailWidget w : {MailWidget::AddressBox, MailWidget::BodyField, MailWidget::LeftKey, MailWidget::UpKey,
                         MailWidget::CenterKey, MailWidget::PhotoPanel})
        EXPECT_FALSE(screen.IsShown(w));
}

// Mails stored oldest first are listed in reverse, and the labels, body and keys follow the
// selected row.
TEST_F(MailViewsTest, OpeningTheInboxShowsTheNewestMailFirst) {
    Receive("古い", "一通目");
    Receive("新しい", "二通目");
    OpenMenuChoice(0);
    EXPECT_EQ(state.viewMode, handset::ViewMode::Received);
    EXPECT_EQ(screen.Caption(MailWidget::Title), "受信 PC01");
    EXPECT_EQ(screen.listItems, (std::vector<std::string>{"新しい", "古い"}));
    EXPECT_EQ(screen.selected, 0);
    EXPECT_EQ(screen.Caption(MailWidget::PartyLabel), "差出人 PC02");
    // 9:01 is the second Receive, dated with the inbox count of 1 at that time.
    EXPECT_EQ(screen.Caption(MailWidget::DateLabel), "日時 2026/12/17 9:01:00");
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "二通目");
    EXPECT_EQ(screen.Caption(MailWidget::LeftKey), "返信");
    EXPECT_TRUE(screen.IsShown(MailWidget::UpKey));
    EXPECT_EQ(screen.Caption(MailWidget::UpKey), "削除");
    screen.Select(1);
    views.ChooseListRow();
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "一通目");
}

TEST_F(MailViewsTest, EmptyBoxesShowOnlyTheirLabels) {
    // Pre-filling the body shows that opening an empty box clears text left from an earlier view,
    // in both boxes.
    screen.texts[MailWidget::BodyField] = "前の本文";
    for (int item : {0, 1}) {
        OpenMenuChoice(item);
        EXPECT_TRUE(screen.listItems.empty());
        // With no mail shown, the labels carry no party: 差出人 in the received box, 宛先 in the sent
        // box.
        EXPECT_EQ(screen.Caption(MailWidget::PartyLabel), item == 0 ? "差出人" : "宛先");
        EXPECT_EQ(screen.Caption(MailWidget::DateLabel), "日時");
        EXPECT_EQ(screen.Text(MailWidget::BodyField), "");
        for (MailWidget w : {MailWidget::LeftKey, MailWidget::UpKey, MailWidget::CenterKey})
            EXPECT_FALSE(screen.IsShown(w));
    }
}

TEST_F(MailViewsTest, MenuChoiceSendsAMailLeftInTheFieldsOnceItsAddressExists) {
    Compose("PC09", "件名", "本文");
    OpenMenuChoice(1);
    // PC09's log file does not exist yet, so leaving the menu for the sent box sends nothing.
    EXPECT_EQ(outbox.Count(), 0);
    // Creating PC09's log with only a line break makes the address exist for the next choice.
    folder.WriteBytes("data/mail_box/log_PC09.dat", "\r\n");
    // The mail left in the fields goes out without the photo that was attached to it.
    state.viewMode = handset::ViewMode::MailMenu;
    // A photo is selected and its panel set visible so the send can be seen to leave it out.
    SelectPhotoByShowingIt("PC0190507.jpg");
    screen.shown[MailWidget::PhotoPanel] = true;
    screen.Select(2);
    views.ChooseListRow();
    // Exactly one record reaches PC09's log, and it carries no photo token.
    ASSERT_EQ(Records("data/mail_box/log_PC09.dat").size(), 1u);
    EXPECT_EQ(Records("data/mail_box/log_PC09.dat")[0].find("{Photo}"), std::string::npos);
    EXPECT_EQ(state.viewMode, handset::ViewMode::Compose);
    EXPECT_EQ(screen.Caption(MailWidget::Title), "新規メール作成 PC01");
    EXPECT_EQ(screen.Caption(MailWidget::LeftKey), "送信");
    EXPECT_EQ(screen.Caption(MailWidget::UpKey), "カメラ");
    EXPECT_FALSE(screen.IsShown(MailWidget::MailList));
}

TEST_F(MailViewsTest, NewMailKeepsTheAddressButEmptiesSubjectAndBody) {
    Compose("PC99", "件名", "本文");
    OpenMenuChoice(2);
    // The address survives into the new mail while subject and body are cleared.
    EXPECT_EQ(screen.Text(MailWidget::AddressBox), "PC99");
    EXPECT_EQ(screen.Text(MailWidget::SubjectField), "");
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "");
}

TEST_F(MailViewsTest, PhotoMailShowsItsPictureAndTheTextBeforeTheToken) {
    folder.WriteBytes("data/mail_photo/PC0290000.jpg", "JPEG");
    // Text after the {Photo} token names a file in data/mail_photo: only the text before it
    // reaches the body field, and the named file is loaded and becomes the selected photo.
    Receive("写真", "見てね{Photo}PC0290000.jpg");
    OpenMenuChoice(0);
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "見てね");
    EXPECT_EQ(screen.loadedPhoto, folder / "data/mail_photo/PC0290000.jpg");
    EXPECT_TRUE(screen.IsShown(MailWidget::PhotoPanel));
    EXPECT_EQ(mail.SelectedMailPhoto(), "PC0290000.jpg");
}

TEST_F(MailViewsTest, PhotoNameWithAPathLoadsNothing) {
    SelectPhotoByShowingIt("PC0100000.jpg");
    screen.loadedPhoto.clear();
    // A name with path parts is refused: nothing loads, the panel stays hidden, and the photo
    // selected earlier stays selected.
    Receive("罠", "本文{Photo}../../secret.jpg");
    OpenMenuChoice(0);
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "本文");
    EXPECT_TRUE(screen.loadedPhoto.empty());
    EXPECT_FALSE(screen.IsShown(MailWidget::PhotoPanel));
    EXPECT_EQ(mail.SelectedMailPhoto(), "PC0100000.jpg");
}

// A mail whose photo cannot be loaded, shown right after another mail, shows its own body and
// link without the photo, and says once why the photo is missing. A file larger than any
// picture of this system (a 64 GB sparse one) is never handed to the decoder.
struct UnloadablePhoto {
    // Printed name of the case and suffix of its test name.
    const char* label;
    // Chooses the table the case reads, the menu choice, and the party label prefix.
    MailBox box;
    // Leaves the mail in the box, with "見て http://example.com/own.html" as its text.
    std::function<void(MailClassroom&)> plant;
    // Text that must appear in the IoError message.
    const char* why;
};

// Lets gtest print a case by its label instead of dumping the struct with its std::function.
void PrintTo(const UnloadablePhoto& c, std::ostream* out) { *out << c.label; }

class MailWithAnUnloadablePhoto : public MailViewsTest, public ::testing::WithParamInterface<UnloadablePhoto> {};

TEST_P(MailWithAnUnloadablePhoto, ShowsItsOwnBodyWithoutThePhotoAndSaysWhyOnce) {
    const UnloadablePhoto& c = GetParam();
    // plant leaves its mail as the last row of the chosen table.
    c.plant(*this);
    handset::MailTable& table = c.box == MailBox::Inbox ? inbox : outbox;
    // Read before another mail is added, so the expected party and date come from the planted row.
    const handset::MailRow own = table.Row(table.Count() - 1);
    // The newer mail is listed first, so the photo mail is only reached by switching from one
    // shown mail to another.
    table.Add({"PC03", "2026/12/17 10:00:00", "前", "前の本文 http://example.com/before.html"});
    OpenMenuChoice(c.box == MailBox::Inbox ? 0 : 1);  // the newer mail is shown first
    ASSERT_EQ(screen.Text(MailWidget::BodyField), "前の本文 http://example.com/before.html");

    screen.Select(1);
    int errors = 0;
    // The failed photo load surfaces as an IoError out of ChooseListRow; the checks below require
    // the row's labels, body and link to be in place and the photo panel cleared once it has been
    // thrown.
    try {
        views.ChooseListRow();
    } catch (const quilvane::IoError& e) {
        ++errors;
        EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
    // The reason is reported once per choice, not once per attempt to show the photo.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(screen.Caption(MailWidget::PartyLabel), (c.box == MailBox::Inbox ? "差出人 " : "宛先 ") + own.party);
    EXPECT_EQ(screen.Caption(MailWidget::DateLabel), "日時 " + own.dateTime);
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "見て http://example.com/own.html");
    EXPECT_TRUE(screen.IsShown(MailWidget::CenterKey));
    // The centre key opens the planted mail's own link, not before.html from the mail shown
    // before.
    EXPECT_EQ(OpenedLink(), "http://example.com/own.html");
    EXPECT_FALSE(screen.IsShown(MailWidget::PhotoPanel));
    // Empty, so no earlier photo stays loaded on the screen.
    EXPECT_EQ(screen.loadedPhoto, "");
}

INSTANTIATE_TEST_SUITE_P(
    Photos, MailWithAnUnloadablePhoto,
    ::testing::Values(
        UnloadablePhoto{"Missing", MailBox::Inbox,
                        [](MailClassroom& room) {
                            // PC0299999.jpg is never written, so the store has no such file.
                            room.mail.Inbox().Add({"PC02", "2026/12/17 9:00:00", "写真",
                                                   "見て http://example.com/own.html{Photo}PC0299999.jpg"});
                        },
                        "No such file"},
        UnloadablePhoto{"LargerThanAnyPicture", MailBox::Inbox,
                        [](MailClassroom& room) {
                            // An empty file is extended with truncate to 64ll << 30 = 64 × 2^30 =
                            // 68,719,476,736 bytes, far past the 4 MB limit named in the error; on
                            // file systems with sparse files this uses no disk space.
                            room.folder.WriteBytes("data/mail_photo/PC0290000.jpg", "");
                            ASSERT_EQ(::truncate((room.folder / "data/mail_photo/PC0290000.jpg").c_str(), 64ll << 30),
                                      0);
                            room.mail.Inbox().Add({"PC02", "2026/12/17 9:00:00", "写真",
                                                   "見て http://example.com/own.html{Photo}PC0290000.jpg"});
                        },
                        "larger than 4 MB"},
        // A sent photo mail whose photo the clearing took from the store since: the sent box
        // still names it.
        UnloadablePhoto{"ClearedSinceSent", MailBox::Outbox,
                        [](MailClassroom& room) {
                            // present is set before ConnectCamera so a capture device is found.
                            room.camera.present = true;
                            room.mail.Views().ConnectCamera();
                            room.state.viewMode = handset::ViewMode::Compose;
                            room.mail.Views().DeleteMailOrCapture();  // the preview
                            room.mail.Views().DeleteMailOrCapture();  // the snapshot, attached
                            room.Compose("PC02", "写真", "見て http://example.com/own.html");
                            // Sending copies the snapshot into data/mail_photo under the selected
                            // name and records the mail in the outbox.
                            room.mail.Delivery().SendMail();
                            ASSERT_EQ(room.mail.Outbox().Count(), 1);
                            // The sent mail carries the name chosen at capture, so removing that
                            // file leaves the outbox naming a photo that is gone.
                            const std::string photo = "data/mail_photo/" + room.mail.SelectedMailPhoto();
                            ASSERT_TRUE(room.folder.Exists(photo));
                            std::filesystem::remove(room.folder / photo);
                        },
                        "No such file"}),
    [](const ::testing::TestParamInfo<UnloadablePhoto>& info) { return std::string(info.param.label); });

struct LinkCase {
    const char* body;
    const char* link;  // "" = none; "@" stands for the data folder
};

// Cases cover where a link ends (space, line break, first non-ASCII character, "#"), that only
// lower-case http is found, and that a link on the same host as before.html maps into the data
// folder only when its final path, after "." and ".." are resolved, names something below the
// root; escaped dots, doubled or back slashes, the bare root and that host appearing inside
// another link give no link.
const LinkCase kLinkCases[] = {
    {"見て http://example.com/a-b_c.html?x=1 です", "http://example.com/a-b_c.html?x=1"},
    {"改行まで http://example.com/x\n次の行", "http://example.com/x"},
    {"日本語までhttp://example.com/x日本語", "http://example.com/x"},
    {"HTTP://EXAMPLE.COM/ は大文字", ""},
    {"リンクなし", ""},
    {"登録はhttp://quilvane.invalid/risk/send_spam_mail2.htmlから", "@risk/send_spam_mail2.html"},
    {"http://quilvane.invalid/prof_write.html", "@prof_write.html"},
    {"http://quilvane.invalid/../../etc/passwd", ""},
    {"http://quilvane.invalid/risk/../../x.html", ""},
    {"http://quilvane.invalid//etc/passwd", ""},
    {"http://quilvane.invalid/\\etc\\passwd", ""},
    {"http://quilvane.invalid/%2e%2e/x.html", ""},
    {"http://quilvane.invalid/", ""},
    {"http://evil.example/http://quilvane.invalid/x", ""},
    // Judged by the final path: "?" and "#" are ordinary characters of a file path.
    {"http://quilvane.invalid/x?/../../../../../../etc/passwd", ""},
    {"http://quilvane.invalid/x#/../../../../../../etc/passwd", "@x"},  // "#" ends the link
    {"http://quilvane.invalid/x?/../prof_write.html", "@prof_write.html"},
    {"http://quilvane.invalid/risk/./../prof_write.html", "@prof_write.html"},
    {"http://quilvane.invalid/..", ""},
    {"http://quilvane.invalid/risk/..", ""},
};

// The link a body's centre key opens; a body without a usable link keeps the link before it.
TEST_F(MailViewsTest, BodyLinksAreFoundAndConfinedToTheDataFolder) {
    for (const LinkCase& c : kLinkCases) {
        SCOPED_TRACE(c.body);
        // Each pass adds two mails; with the newest first, rows 0 and 1 are always this pass's
        // pair.
        ShowAfterALinkedMail(c.body);
        ASSERT_EQ(screen.Text(MailWidget::BodyField), c.body);
        std::string expected = c.link;
        // "@" becomes the data root: "@prof_write.html" turns into the data root followed by
        // prof_write.html.
        if (!expected.empty() && expected[0] == '@') expected = paths.data.Root() + expected.substr(1);
        // The centre key is shown only when the body yields a link.
        EXPECT_EQ(screen.IsShown(MailWidget::CenterKey), !expected.empty());
        // Without one, the earlier mail's link stays, so the browser goes to before.html in the
        // data folder.
        EXPECT_EQ(OpenedLink(), expected.empty() ? paths.data.Root() + "before.html" : expected);
        EXPECT_TRUE(screen.IsShown(MailWidget::UpKey));
    }
}

TEST_F(MailViewsTest, ALinkThroughASymbolicLinkOutOfTheDataFolderIsNoLink) {
    folder.MakeFolder("outside");
    folder.WriteBytes("outside/secret.html", "x");
    std::filesystem::create_directory_symlink(folder / "outside", folder / "data/risk_out");
    // Both the file through the symbolic link and the linked folder itself are refused, though
    // their text paths stay inside the data folder.
    for (const char* body : {"http://quilvane.invalid/risk_out/secret.html", "http://quilvane.invalid/risk_out"}) {
        ShowAfterALinkedMail(body);
        EXPECT_FALSE(screen.IsShown(MailWidget::CenterKey)) << body;
        EXPECT_EQ(OpenedLink(), paths.data.Root() + "before.html") << body;
    }
}

TEST_F(MailViewsTest, APhotoLinkedOutOfTheStoreIsNotLoaded) {
    folder.WriteBytes("outside.jpg", "JPEG");
    // The stored name is a symbolic link to a file outside the store, so it is not loaded while
    // the text before the token still shows.
    std::filesystem::create_symlink(folder / "outside.jpg", folder / "data/mail_photo/PC0290000.jpg");
    Receive("写真", "本文{Photo}PC0290000.jpg");
    OpenMenuChoice(0);
    EXPECT_FALSE(screen.IsShown(MailWidget::PhotoPanel));
    EXPECT_EQ(screen.loadedPhoto, "");
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "本文");
}

TEST_F(MailViewsTest, OpeningTheLinkShowsTheBrowserThere) {
    Receive("登録", "こちら http://quilvane.invalid/prof_write.html から");
    OpenMenuChoice(0);
    ASSERT_EQ(screen.Caption(MailWidget::CenterKey), "表示");
    views.OpenBodyLink();
    EXPECT_EQ(state.viewMode, handset::ViewMode::Web);
    EXPECT_EQ(handsetScreen.mailPanel, false);
    EXPECT_EQ(browser.place.left, 30);
    EXPECT_EQ(browser.navigations.back(), paths.data.Root() + "prof_write.html");
}

TEST_F(MailViewsTest, DeletingKeepsTheListPositionAndEmptiesTheBoxCleanly) {
    Receive("一", "1");
    Receive("二", "2");
    Receive("三", "3");
    OpenMenuChoice(0);
    screen.Select(1);  // the middle mail
    // Deleting the middle of three keeps the selection at index 1, which now holds the oldest
    // mail.
    views.DeleteMailOrCapture();
    EXPECT_EQ(screen.listItems, (std::vector<std::string>{"三", "一"}));
    EXPECT_EQ(screen.selected, 1);
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "1");
    views.DeleteMailOrCapture();  // the oldest: the new last item is selected
    EXPECT_EQ(screen.listItems, std::vector<std::string>{"三"});
    EXPECT_EQ(screen.selected, 0);
    views.DeleteMailOrCapture();
    EXPECT_EQ(inbox.Count(), 0);
    EXPECT_EQ(screen.Caption(MailWidget::PartyLabel), "差出人");
    // Once the last mail is deleted the date label keeps a trailing space, unlike the empty-box
    // layout, while the party label has none.
    EXPECT_EQ(screen.Caption(MailWidget::DateLabel), "日時 ");
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "");
    for (MailWidget w : {MailWidget::LeftKey, MailWidget::UpKey, MailWidget::CenterKey})
        EXPECT_FALSE(screen.IsShown(w));
}

TEST_F(MailViewsTest, DeletingFromAFullOutboxLeavesTheLastRowEmpty) {
    // Fills the outbox to kCapacity rows, with each row's subject its index.
    for (int i = 0; i < handset::MailTable::kCapacity; ++i) outbox.Add({"PC02", "d", std::to_string(i), "b"});
    OpenMenuChoice(1);
    EXPECT_EQ(screen.Caption(MailWidget::Title), "送信 PC01");
    EXPECT_EQ(screen.Caption(MailWidget::LeftKey), "再編集");
    EXPECT_TRUE(screen.IsShown(MailWidget::LeftKey));
    // Shown once a mail is shown.
    EXPECT_EQ(screen.Caption(MailWidget::UpKey), "削除");
    EXPECT_TRUE(screen.IsShown(MailWidget::UpKey));
    // The newest mail, the last table row, is shown first and is the one deleted.
    views.DeleteMailOrCapture();
    EXPECT_EQ(outbox.Count(), 2000);
    EXPECT_EQ(outbox.Row(1999).subject, "1999");
    // Rows 0 to 1999 keep their subjects, and the freed last row reads with empty fields.
    EXPECT_EQ(outbox.Row(2000).subject, "");
    EXPECT_EQ(screen.Caption(MailWidget::PartyLabel), "宛先 PC02");
}

TEST_F(MailViewsTest, EndOfVibrationRebuildsOnlyTheReceivedMailScreen) {
    Receive("古い", "1");
    OpenMenuChoice(0);
    // A delivered record joins sender, IP field, date, recipient, subject and body with #c#.
    Deliver("data/mail_box/log_PC01.dat", "PC03#c#ip#c#d#c#PC01#c#新着#c#2");
    mail.Delivery().ReceiveMail();
    // ReceiveMail stores the mail, but the list is rebuilt only after kVibrationTicks ticks.
    EXPECT_EQ(screen.listItems, std::vector<std::string>{"古い"});
    for (int i = 0; i < handset::Mailer::kVibrationTicks; ++i) mail.Delivery().VibrationTick();
    EXPECT_EQ(screen.listItems, (std::vector<std::string>{"新着", "古い"}));
    EXPECT_EQ(screen.Caption(MailWidget::PartyLabel), "差出人 PC03");

    // In the sent view the end of the vibration leaves the list alone, so the cleared list stays
    // empty.
    state.viewMode = handset::ViewMode::Sent;
    screen.listItems.clear();
    Deliver("data/mail_box/log_PC01.dat", "PC03#c#ip#c#d#c#PC01#c#また#c#3");
    mail.Delivery().ReceiveMail();
    for (int i = 0; i < handset::Mailer::kVibrationTicks; ++i) mail.Delivery().VibrationTick();
    EXPECT_TRUE(screen.listItems.empty());
}

TEST_F(MailViewsTest, SendNoticeSurvivesTheLayoutAfterTheSend) {
    Compose("PC02", "s", "b");
    state.viewMode = handset::ViewMode::Compose;
    mail.Delivery().SendMail();
    // Laying out the menu right after a send keeps the send notice visible.
    views.ShowMailMenu();
    EXPECT_TRUE(screen.IsShown(MailWidget::SendNotice));
    // Three notice ticks end the notice; the flag is then forced back on so the next layout must
    // hide it itself.
    for (int i = 0; i < 3; ++i) mail.Delivery().NoticeTick();
    screen.shown[MailWidget::SendNotice] = true;
    views.ShowMailMenu();
    EXPECT_FALSE(screen.IsShown(MailWidget::SendNotice));
}

TEST_F(MailViewsTest, WithoutACaptureDeviceTheCameraKeyShowsOnlyTheEmptyPanel) {
    views.ConnectCamera();  // no capture device
    OpenMenuChoice(2);
    screen.shown[MailWidget::PhotoPanel] = true;
    // In Compose mode this call is the camera key; with no device it shows only the empty camera
    // panel, hides the photo panel and starts no preview.
    views.DeleteMailOrCapture();
    EXPECT_TRUE(screen.IsShown(MailWidget::CameraPanel));
    EXPECT_FALSE(screen.IsShown(MailWidget::PhotoPanel));
    EXPECT_EQ(screen.Caption(MailWidget::UpKey), "カメラ");
    EXPECT_EQ(camera.previews, 0);
}

TEST_F(MailViewsTest, SnapshotIsStoredAsJpegAndAttachedUnderANewName) {
    camera.present = true;
    views.ConnectCamera();
    OpenMenuChoice(2);
    // First press starts a preview and relabels the key 撮影.
    views.DeleteMailOrCapture();
    EXPECT_EQ(screen.Caption(MailWidget::UpKey), "撮影");
    EXPECT_EQ(camera.previews, 1);
    // A file already holding this time's base name makes the snapshot take the -2 suffix.
    folder.WriteBytes("data/mail_photo/PC0190507.jpg", "older photo of another day");
    views.DeleteMailOrCapture();
    EXPECT_EQ(screen.Caption(MailWidget::UpKey), "カメラ");
    EXPECT_FALSE(screen.IsShown(MailWidget::CameraPanel));
    EXPECT_TRUE(screen.IsShown(MailWidget::PhotoPanel));
    EXPECT_TRUE(screen.snapshotShown);
    EXPECT_EQ(mail.SelectedMailPhoto(), "PC0190507-2.jpg");
    // Taking the snapshot disconnects the camera once.
    EXPECT_EQ(camera.disconnects, 1);
    // The snapshot is written under the computer name in tmp_photo until a send copies it into the
    // store.
    const std::string jpeg = folder.ReadBytes("data/tmp_photo/PC01.jpg");
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");

    // Sending carries the new photo into the store; the older one stays untouched.
    Compose("PC02", "写真", "どうぞ");
    mail.Delivery().SendMail();
    EXPECT_EQ(folder.ReadBytes("data/mail_photo/PC0190507-2.jpg"), jpeg);
    EXPECT_EQ(folder.ReadBytes("data/mail_photo/PC0190507.jpg"), "older photo of another day");
    // "カメラ" again drops the attachment.
    views.DeleteMailOrCapture();
    EXPECT_FALSE(screen.IsShown(MailWidget::PhotoPanel));
}

TEST_F(MailViewsTest, SnapshotThatCannotBeWrittenIsNotAttached) {
    camera.present = true;
    views.ConnectCamera();
    SelectPhotoByShowingIt("PC0100000.jpg");
    // Without tmp_photo the snapshot cannot be written.
    std::filesystem::remove_all(folder / "data/tmp_photo");
    OpenMenuChoice(2);
    views.DeleteMailOrCapture();
    // The write failure throws, the key returns to カメラ, and the photo selected earlier stays
    // selected.
    EXPECT_THROW(views.DeleteMailOrCapture(), quilvane::IoError);
    EXPECT_EQ(screen.Caption(MailWidget::UpKey), "カメラ");
    EXPECT_FALSE(screen.IsShown(MailWidget::PhotoPanel));
    EXPECT_EQ(mail.SelectedMailPhoto(), "PC0100000.jpg");
}

TEST(PhotoName, UsesTheTwentyFourHourTimeAndNeverReusesAName) {
    const std::vector<std::pair<quilvane::LocalDateTime, const char*>> cases = {
        {{2026, 1, 1, 9, 5, 7}, "PC0190507.jpg"},
        {{2026, 1, 1, 0, 0, 0}, "PC0100000.jpg"},
        {{2026, 1, 1, 23, 59, 9}, "PC01235909.jpg"},
    };
    for (const auto& [time, name] : cases)
        EXPECT_EQ(handset::PhotoName("PC01", time, [](const std::string&) { return false; }), name);
    // With the base name and -2 taken, the first free suffix is -3.
    const std::vector<std::string> taken = {"PC0190507.jpg", "PC0190507-2.jpg"};
    EXPECT_EQ(handset::PhotoName(
                  "PC01", {2026, 1, 1, 9, 5, 7},
                  [&](const std::string& n) { return std::find(taken.begin(), taken.end(), n) != taken.end(); }),
              "PC0190507-3.jpg");
}

}  // namespace

namespace {

TEST_F(MailViewsTest, ShellSeesTheSelectedMailsPartyAndSubject) {
    Receive("古い", "1");
    Receive("新しい", "2");
    // Nothing is selected before the inbox opens, so no heading is returned.
    EXPECT_FALSE(mail.SelectedReceivedMail());
    OpenMenuChoice(0);
    screen.Select(1);
    const auto heading = mail.SelectedReceivedMail();
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->party, "PC02");
    EXPECT_EQ(heading->subject, "古い");
    // Only the received selection is reported while the inbox is shown.
    EXPECT_FALSE(mail.SelectedSentMail());
}

// A mail arrives while the received-mail screen is open; until the vibration ends the list
// still shows the two older subjects, and list item i stands for row count - 1 - i of the
// grown table. A click in that time shows that row, and replying and deleting act on it too.
TEST_F(MailViewsTest, ClickDuringAnArrivalShowsRepliesToAndDeletesOneAndTheSameMail) {
    inbox.Add({"PC02", "2026/12/17 9:00:00", "一通目", "本文一"});
    inbox.Add({"PC03", "2026/12/17 9:01:00", "二通目", "本文二"});
    OpenMenuChoice(0);
    ASSERT_EQ(screen.listItems, (std::vector<std::string>{"二通目", "一通目"}));
    Deliver("data/mail_box/log_PC01.dat", "PC04#c#ip#c#2026/12/17 9:02:00#c#PC01#c#三通目#c#本文三");
    // The table grows to three rows, but the list stays unchanged while the vibration timer runs.
    mail.Delivery().ReceiveMail();
    ASSERT_EQ(inbox.Count(), 3);
    ASSERT_TRUE(screen.vibrationTimer);
    ASSERT_EQ(screen.listItems, (std::vector<std::string>{"二通目", "一通目"}));

    // Item 1 stands for row 3 - 1 - 1 = 1 of the grown table, the mail from PC03.
    screen.Select(1);
    views.ChooseListRow();
    EXPECT_EQ(screen.Caption(MailWidget::PartyLabel), "差出人 PC03");
    EXPECT_EQ(screen.Text(MailWidget::BodyField), "本文二");
    const auto heading = mail.SelectedReceivedMail();
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->party, "PC03");
    EXPECT_EQ(heading->subject, "二通目");

    // Deletes that same row 1, leaving the first mail and the new one.
    views.DeleteMailOrCapture();
    ASSERT_EQ(inbox.Count(), 2);
    EXPECT_EQ(inbox.Row(0).subject, "一通目");
    EXPECT_EQ(inbox.Row(1).subject, "三通目");
}

}  // namespace
