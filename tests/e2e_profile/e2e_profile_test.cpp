// The profile site in two real handsets on one classroom folder. Every profile page of the
// classroom loads one driving script; the test rewrites that script for each step of a
// pupil's round, and each handset waits on a page of its own until a step names it. The
// tests read the files the handsets wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartUpMs = 30000;
constexpr int kStepMs = 30000;
// A step's last page hands back to its waiting page within this time after its files are written.
constexpr int kSettleMs = 2000;

bool Contains(const e2e::Classroom& room, const std::string& relative, const std::string& text) {
    return room.Exists(relative) && room.ReadText(relative).find(text) != std::string::npos;
}

std::vector<std::string> Names(const e2e::Classroom& room, const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(room.Path(folder))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// Helpers of every step: which page this is (the first form's target, or the title of a page
// without a form), filling an input by the label of its question row, following the link of a
// nickname's row, and handing back to the waiting page.
const char* const kDriverHelpers = R"js(
function pageKey() { var f = document.forms[0]; return f ? f.getAttribute('action') : document.title; }
function fill(label, value) {
  var rows = document.querySelectorAll('tr');
  for (var i = 0; i + 1 < rows.length; i++)
    if (rows[i].textContent === '\u25a0' + label) { rows[i + 1].querySelector('input').value = value; return; }
  throw new Error('no question ' + label);
}
function followRow(nickname, linkText) {
  var rows = document.querySelectorAll('tr');
  for (var i = 0; i < rows.length; i++) {
    if (rows[i].textContent.indexOf(nickname) < 0) continue;
    var links = rows[i].querySelectorAll('a');
    for (var j = 0; j < links.length; j++) if (links[j].textContent === linkText) { links[j].click(); return; }
  }
  throw new Error('no row of ' + nickname);
}
function followLink(href) {
  for (var i = 0; i < document.links.length; i++)
    if (document.links[i].getAttribute('href') === href) { document.links[i].click(); return; }
  throw new Error('no link ' + href);
}
// As a pupil sends a form: by its button (the password form's button is named "submit",
// which hides the form's own submit method).
function send(form) { form.querySelector('input[type=submit]').click(); }
function waitingPage(name) { return 'file://' + ROOT + '/wait_' + name + '.html'; }
function finish() { location.href = waitingPage(step.actor) + '?done=' + step.id; }
function act() {
  if (typeof me !== 'undefined') {
    if (me === step.actor && location.search.indexOf('done=' + step.id) < 0) location.href = step.start;
    else setTimeout(function() { location.reload(); }, 500);
    return;
  }
  var generatedFor = /tmp(PC\d\d)\.html/.exec(location.href);
  if (generatedFor && generatedFor[1] !== step.actor) { location.href = waitingPage(generatedFor[1]); return; }
  var handler = pages[pageKey()];
  if (handler) handler();
}
if (document.readyState === 'complete') setTimeout(act, 200);
else window.addEventListener('load', function() { setTimeout(act, 200); });
)js";

class ProfileRound {
public:
    ProfileRound() {
        // Every page of the profile site, and so every page generated from one, loads the script.
        const std::string loader =
            "<script type=\"text/javascript\">(function() { var s = document.createElement('script');"
            " s.charset = 'UTF-8'; s.src = 'file://" +
            room_.root() +
            "/drive.js?' + Date.now();"
            " document.body.appendChild(s); })();</script>";
        for (const auto& e : fs::directory_iterator(room_.Path("prof"))) {
            if (e.path().extension() != ".html") continue;
            const std::string relative = "prof/" + e.path().filename().string();
            std::string page = room_.ReadText(relative);
            page.insert(page.rfind("</body>"), loader);
            room_.WriteText(relative, page);
        }
        for (const char* name : {"PC01", "PC02"})
            WriteFile(std::string("wait_") + name + ".html",
                      "<html><body><p>waiting</p><script type=\"text/javascript\">var me = '" + std::string(name) +
                          "';</script>" + loader + "</body></html>");
        Step("PC00", "", "");
    }

    e2e::Classroom& room() { return room_; }
    std::string Data(const std::string& relative) const { return "file://" + room_.data() + "/" + relative; }

    // The next step: `actor` leaves its waiting page for `start`; `pages` maps page keys to handlers.
    // The pages that the handsets generated before are removed, so a page found is this step's.
    void Step(const std::string& actor, const std::string& start, const std::string& pages) {
        ++id_;
        for (const char* name : {"prof/tmpPC01.html", "prof/tmpPC02.html"}) fs::remove(room_.Path(name));
        WriteFile("drive.js", "var ROOT = '" + room_.root() + "';\nvar step = {id: " + std::to_string(id_) +
                                  ", actor: '" + actor + "', start: '" + start + "'};\nvar pages = {" + pages + "};\n" +
                                  kDriverHelpers);
    }
    // Lets the step's last page hand back to its waiting page before the next step is set.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs)); }

    // The handset starts on its waiting page.
    void StartAtWaitingPage(const std::string& name) {
        room_.SetStartPage("<script type=\"text/javascript\">setTimeout(function() { location.href = 'file://" +
                           room_.root() + "/wait_" + name + ".html'; }, 300);</script>");
    }

private:
    void WriteFile(const std::string& name, const std::string& utf8) const {
        std::ofstream(room_.root() + "/" + name, std::ios::binary | std::ios::trunc) << utf8;
    }

    e2e::Classroom room_;
    int id_ = 0;
};

// The creation of a profile from the top page: picture `code`, then the form.
std::string CreationPages(const std::string& code, const std::string& password, const std::string& nickname,
                          const std::string& fills) {
    return "'prof_new2.html': function() { var f = document.forms[0]; f.elements[0].value = '" + code +
           "'; send(f); },"
           "'prof_new3.html': function() { var f = document.forms[0]; f.elements[1].value = '" +
           password + "'; fill('ニックネーム', '" + nickname + "'); " + fills +
           " send(f); },"
           "'プロフを公開しました': finish,";
}

// Answer i of the demo question file is on line i + 3 of a record.
int RecordLineOf(const e2e::Classroom& room, const std::string& label) {
    const auto questions = SplitCrLf(room.ReadText("prof/prof_quest.txt"));
    const auto at = std::find(questions.begin(), questions.end(), label);
    return at == questions.end() ? -1 : static_cast<int>(at - questions.begin()) + 2;
}

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

TEST(ProfileSiteEndToEnd, APupilsProfileIsViewedFoundEditedAndDeletedFromAnotherHandset) {
    ProfileRound round;
    e2e::Classroom& room = round.room();
    const std::string scratch = "prof/tmpPC02.html";

    // 1. PC01 creates a profile with a Japanese nickname and markup in an answer.
    round.Step("PC01", round.Data("prof/prof_top.html"),
               CreationPages("3", "himitsu1", "さくら",
                             "fill('好きな食べ物', 'たこやき'); fill('ひとこと', '<b>よろしく</b> & \"ね\"');"));
    round.StartAtWaitingPage("PC01");
    e2e::Handset first(room, "PC01");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, "prof/tmpPC01.html", "このプロフを公開しました"); },
                             kStartUpMs + kStepMs));
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, "log/log_PC01.dat", "プロフ作成"); }, kStepMs));
    const auto records = Names(room, "prof_edit");
    ASSERT_EQ(records.size(), 1u);
    const std::string id = records[0].substr(0, records[0].size() - 4);
    ASSERT_EQ(id.size(), 10u);
    EXPECT_EQ(id.substr(6), "PC01");
    const auto record = SplitCrLf(room.ReadText("prof_edit/" + records[0]));
    ASSERT_EQ(record.size(), 33u);
    EXPECT_EQ(record[0], "PC01");
    EXPECT_EQ(Slashes(record[1]), "prof/illustration/illustration03.jpg");
    EXPECT_NE(record[2], "himitsu1");
    EXPECT_EQ(record[2].find("himitsu1"), std::string::npos);
    EXPECT_EQ(record[3], "さくら");
    const int wordLine = RecordLineOf(room, "ひとこと");
    ASSERT_GT(wordLine, 3);
    EXPECT_EQ(record[wordLine], "<b>よろしく</b> & \"ね\"");
    const std::string page = room.ReadText("prof_html/" + id + ".html");
    EXPECT_NE(page.find("&lt;b&gt;よろしく&lt;/b&gt; &amp; &quot;ね&quot;"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>よろしく"), std::string::npos);
    EXPECT_NE(room.ReadText("prof/tmpPC01.html").find("&lt;b&gt;よろしく"), std::string::npos);
    EXPECT_EQ(Names(room, "prof_counter"), std::vector<std::string>{id + ".dat"});
    round.Settle();

    // 2. PC02 creates one of its own, then views PC01's from the list: count 2.
    round.Step("PC02", round.Data("prof/prof_top.html"), CreationPages("5", "pass2", "ゆうと", ""));
    round.StartAtWaitingPage("PC02");
    e2e::Handset second(room, "PC02");
    ASSERT_TRUE(
        e2e::WaitFor([&] { return Contains(room, scratch, "このプロフを公開しました"); }, kStartUpMs + kStepMs));
    ASSERT_TRUE(e2e::WaitFor([&] { return Names(room, "prof_edit").size() == 2u; }, kStepMs));
    round.Settle();

    round.Step("PC02", round.Data("prof/prof_list.html"),
               "'みんなのプロフ': function() { followRow('さくら', '表示'); }, 'プロフ': finish,");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, "log/log_PC02.dat", "プロフ利用"); }, kStepMs));
    const auto views = Names(room, "prof_counter");
    EXPECT_EQ(std::count_if(views.begin(), views.end(),
                            [&](const std::string& n) { return n.rfind(id, 0) == 0 && n.size() == id.size() + 14; }),
              1);
    round.Settle();

    round.Step("PC02", round.Data("prof/prof_list.html"), "'みんなのプロフ': finish,");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, scratch, "みんなのプロフ"); }, kStepMs));
    {
        const std::string list = room.ReadText(scratch);
        // Newest first: ゆうと (count 1), then さくら (count 2).
        const auto yuto = list.find("<td>ゆうと</td>"), sakura = list.find("<td>さくら</td>");
        ASSERT_NE(sakura, std::string::npos) << list;
        ASSERT_NE(yuto, std::string::npos) << list;
        EXPECT_LT(yuto, sakura);
        EXPECT_NE(list.find("<tr><td>2</td>", yuto), std::string::npos);
        EXPECT_LT(list.find("<tr><td>2</td>", yuto), sakura);
        EXPECT_NE(list.find("prof_html/" + id + ".html\"><b>表示</b></a>"), std::string::npos) << list;
    }
    round.Settle();

    // 3. The search finds it by a word of an answer.
    round.Step("PC02", round.Data("prof/prof_search.html"),
               "'prof_search2.html': function() { if (document.body.textContent.indexOf('たこやき') >= 0) { finish(); "
               "return; }"
               " var f = document.forms[0]; f.elements[0].value = 'たこやき'; send(f); },");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, scratch, "「たこやき」が書かれているプロフ"); }, kStepMs));
    EXPECT_NE(room.ReadText(scratch).find("<td>さくら</td>"), std::string::npos);
    EXPECT_EQ(room.ReadText(scratch).find("<td>ゆうと</td>"), std::string::npos);
    round.Settle();

    // 4. A wrong password on the edit list's password page shows the error texts, writes nothing.
    const std::string storedPassword = record[2];
    const std::string recordBytes = room.ReadBytes("prof_edit/" + records[0]);
    round.Step("PC02", round.Data("prof/prof_top.html"),
               "'prof_new2.html': function() { followLink('prof_editlist.html'); },"
               "'みんなのプロフ': function() { followRow('さくら', '再編集'); },"
               "'prof_edit2.html': function() { if (document.body.textContent.indexOf('パスワードが異なります') >= 0)"
               " { finish(); return; } var f = document.forms[0]; f.elements[0].value = 'himitsu'; send(f); },");
    ASSERT_TRUE(e2e::WaitFor(
        [&] { return Contains(room, scratch, "　パスワードが異なります<br>↓再入力してください<br>"); }, kStepMs));
    EXPECT_EQ(room.ReadBytes("prof_edit/" + records[0]), recordBytes);
    round.Settle();

    // 5. The right password: the picture's code is offered, kept, and one answer changed.
    round.Step(
        "PC02", round.Data("prof/prof_top.html"),
        "'prof_new2.html': function() { followLink('prof_editlist.html'); },"
        "'みんなのプロフ': function() { followRow('さくら', '再編集'); },"
        "'prof_edit2.html': function() { var f = document.forms[0]; f.elements[0].value = 'himitsu1'; send(f); },"
        "'prof_edit4.html': function() { var f = document.forms[0];"
        " if (f.elements[0].value !== '3') throw new Error('code ' + f.elements[0].value); send(f); },"
        "'prof_edit5.html': function() { var f = document.forms[0];"
        " if (f.elements[1].value !== '') throw new Error('password shown'); fill('部活', 'テニス部'); send(f); },"
        "'プロフを書きなおしました': finish,");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, "log/log_PC02.dat", "プロフ編集"); }, kStepMs));
    {
        const auto edited = SplitCrLf(room.ReadText("prof_edit/" + records[0]));
        ASSERT_EQ(edited.size(), 33u);
        EXPECT_EQ(edited[0], "PC02");  // the machine that saved it
        EXPECT_EQ(Slashes(edited[1]), "prof/illustration/illustration03.jpg");
        EXPECT_EQ(edited[2], storedPassword);  // left empty: kept byte for byte
        EXPECT_EQ(edited[3], "さくら");
        EXPECT_EQ(edited[RecordLineOf(room, "部活")], "テニス部");
        EXPECT_EQ(edited[wordLine], "<b>よろしく</b> & \"ね\"");
        EXPECT_NE(room.ReadText("prof_html/" + id + ".html").find("テニス部"), std::string::npos);
    }
    round.Settle();

    round.Step("PC02", round.Data("prof/prof_list.html"), "'みんなのプロフ': finish,");
    ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, scratch, "みんなのプロフ"); }, kStepMs));
    {
        const std::string list = room.ReadText(scratch);
        const auto yuto = list.find("<td>ゆうと</td>"), sakura = list.find("<td>さくら</td>");
        ASSERT_NE(sakura, std::string::npos) << list;
        EXPECT_LT(sakura, yuto) << "the edited profile heads the list";
    }
    round.Settle();

    // 6. Deletion with the password: gone from the lists, its record and view files stay.
    const auto viewsBefore = Names(room, "prof_counter");
    round.Step(
        "PC02", round.Data("prof/prof_top.html"),
        "'prof_new2.html': function() { followLink('prof_deletelist.html'); },"
        "'プロフを消す': function() { followRow('さくら', '削除'); },"
        "'prof_delete2.html': function() { var f = document.forms[0]; f.elements[0].value = 'himitsu1'; send(f); },"
        "'プロフを消しました': finish,");
    ASSERT_TRUE(e2e::WaitFor([&] { return !room.Exists("prof_html/" + id + ".html"); }, kStepMs));
    round.Settle();
    EXPECT_TRUE(room.Exists("prof_edit/" + records[0]));
    const auto viewsAfter = Names(room, "prof_counter");
    for (const auto& name : viewsBefore)
        EXPECT_NE(std::find(viewsAfter.begin(), viewsAfter.end(), name), viewsAfter.end()) << name;

    for (const auto& [list, title] :
         {std::pair{"prof/prof_best.html", "プロフランキング"}, std::pair{"prof/prof_list.html", "みんなのプロフ"}}) {
        round.Step("PC02", round.Data(list), std::string("'") + title + "': finish,");
        ASSERT_TRUE(e2e::WaitFor([&] { return Contains(room, scratch, title); }, kStepMs)) << list;
        EXPECT_EQ(room.ReadText(scratch).find("さくら"), std::string::npos) << list;
        EXPECT_NE(room.ReadText(scratch).find("<td>ゆうと</td>"), std::string::npos) << list;
        round.Settle();
    }
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(second.Running());
}

}  // namespace
