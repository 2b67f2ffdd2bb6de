#pragma once
#include <string>
#include <string_view>

// Where everything lies in the shared data folder, relative to it, for both programs: the
// folders, the files every machine names after itself, the shared files and the patterns that
// find them. Paths use "/".
namespace quilvane::layout {

// Lesson material, the students' menu and the skins.
inline constexpr std::string_view kLessonContents = "kyouzai/contents/";
inline constexpr std::string_view kChatLesson = "kyouzai/contents/gurucha/";
inline constexpr std::string_view kStudentMenuPage = "index.html";
inline constexpr std::string_view kMenuParts = "menu/";
inline constexpr std::string_view kSkins = "body_picture/";

// The activity logs, the mailboxes and the sent-mail logs: "log_" + a computer name + ".dat"
// in each of their folders. A mail address is a mailbox's name without "log_" and ".dat".
inline constexpr std::string_view kActivityLogs = "log/";
inline constexpr std::string_view kMailboxes = "mail_box/";
inline constexpr std::string_view kSentMailLogs = "mail_log/";
inline constexpr std::string_view kMachineFilePattern = "log*.dat";
inline constexpr std::string_view kMailboxPattern = "*.dat";
std::string ActivityLog(std::string_view computerName);
std::string Mailbox(std::string_view address);
std::string SentMailLog(std::string_view computerName);

// Photos: the photo store (one JPEG per photo name) and every machine's last camera picture.
inline constexpr std::string_view kMailPhotos = "mail_photo/";
inline constexpr std::string_view kPhotoPattern = "*.jpg";
inline constexpr std::string_view kCameraSnapshots = "tmp_photo/";
std::string MailPhoto(std::string_view photoName);
std::string CameraSnapshot(std::string_view computerName);

// The handsets' spam list.
inline constexpr std::string_view kAutoSpamList = "spam_Mail/spam_Mail.txt";

// The board.
inline constexpr std::string_view kBoardFolder = "bbs/";
inline constexpr std::string_view kBoardStore = "bbs/bbsData.dat";

// The profile site: its own folder (templates, questions, illustrations, scratch page) and the
// three folders of every profile's page, record and view files.
inline constexpr std::string_view kProfileSite = "prof/";
inline constexpr std::string_view kProfileQuestionFile = "prof/prof_quest.txt";
inline constexpr std::string_view kIllustrations = "prof/illustration/";
inline constexpr std::string_view kFallbackIllustration = "prof/illustration/illustration00.jpg";
inline constexpr std::string_view kProfilePages = "prof_html/";
inline constexpr std::string_view kProfileRecords = "prof_edit/";
inline constexpr std::string_view kProfileViews = "prof_counter/";
inline constexpr std::string_view kProfilePagePattern = "*.html";
inline constexpr std::string_view kProfileRecordPattern = "*.dat";
inline constexpr std::string_view kProfileViewPattern = "*.dat";

// The handsets' generated pages: one per machine and area, "tmp" + computer name + the area's
// suffix + ".html" in the area's folder.
enum class PageArea { Profile, Fortune, Board, Risk, Fee, Address };  // in this order in the layout's table
inline constexpr std::string_view kScratchPrefix = "tmp";
std::string HandsetScratchPage(PageArea area, std::string_view computerName);
// The folder that holds an area's pages and templates.
std::string_view AreaFolder(PageArea area);

// The console's own folder (the folder it runs from) holds its page templates, its spam list
// and its generated page in "data/".
inline constexpr std::string_view kConsolePagesBelowConsole = "data/";
inline constexpr std::string_view kAdminSpamList = "spam_Mail.txt";
std::string ConsoleScratchPage(std::string_view computerName);  // relative to the pages' folder

}  // namespace quilvane::layout
