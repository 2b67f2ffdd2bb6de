// One machine of a classroom run by the processes test: the real handset or console program
// without its window, started on the classroom folder.
//   classroom_driver handset WORK NAME IP ROUNDS PEER...
//     tells ROUNDS fortunes, visits the board and posts ROUNDS times and sends ROUNDS mails (round r to
//     PEER[r % count]), receiving now and then; at the end it receives once more and writes
//     the subjects it received, one per line, to WORK/received/NAME.txt.
//   classroom_driver console WORK STOPFILE
//     builds the activity, fortune, board and mail reports over and over until STOPFILE
//     exists; fails when a report shows fewer board posts or sent mails than one before it.
//   classroom_driver pupil WORK NAME IP STEP...
//     starts the handset and takes each step in turn: "post:MESSAGE" posts on the board from
//     the board's own page, "mail:PEER:SUBJECT" mails PEER, "receive" receives and appends the
//     subjects to WORK/received/NAME.txt. Any error the handset would show fails the step.
//   classroom_driver clear WORK
//     the teacher's console clears the class's history, answered Yes; any message it shows the
//     teacher fails the clearing.
// Exit status 0 when everything went through, 1 (with a message) otherwise.
#include <unistd.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "program_console.h"
#include "program_handset.h"

namespace {

std::size_t Rows(const std::string& page) {
    std::size_t n = 0;
    for (std::size_t at = page.find("<tr"); at != std::string::npos; at = page.find("<tr", at + 3)) ++n;
    return n;
}

int RunHandset(const std::string& work, const std::string& name, const std::string& ip, int rounds,
               const std::vector<std::string>& peers) {
    quilvane::SystemClock clock;
    fakes::ProgramHandset phone(work, name, ip, clock);
    phone.Start();
    std::vector<std::string> received;
    auto receive = [&] {
        phone.program.Mail().Delivery().ReceiveMail();
        handset::MailTable& inbox = phone.program.Mail().Inbox();
        for (int i = 0; i < inbox.Count(); ++i) received.push_back(inbox.Row(i).subject);
        while (inbox.Count() > 0) inbox.Delete(0);
    };
    for (int r = 0; r < rounds; ++r) {
        const std::string round = std::to_string(r);
        phone.Fill({name + round});
        phone.Open("fortune/fortune12.html");
        phone.Open("bbs/bbs.html");  // from the fortune page: lists only
        phone.Fill({name, name + "-post-" + round});
        phone.Open("bbs/bbs.html");  // the board's own form: posts
        phone.SendMail(peers[r % peers.size()], name + "-mail-" + round, "line one\nline two of " + round);
        if (!phone.mailScreen.Text(handset::MailWidget::AddressBox).empty())
            throw std::runtime_error("mail " + round + " was not sent");
        if (r % 3 == 2) receive();
    }
    receive();
    std::ofstream out(work + "/received/" + name + ".txt", std::ios::binary);
    for (const std::string& subject : received) out << subject << '\n';
    return out ? 0 : 1;
}

// The first error the handset would have shown, as the step's failure.
void ThrowShown(const fakes::ProgramHandset& phone, const std::string& step) {
    if (!phone.errors.shown.empty()) throw std::runtime_error(step + ": " + phone.errors.shown.front());
}

int RunPupil(const std::string& work, const std::string& name, const std::string& ip,
             const std::vector<std::string>& steps) {
    quilvane::SystemClock clock;
    fakes::ProgramHandset phone(work, name, ip, clock);
    phone.Start();
    for (const std::string& step : steps) {
        const std::size_t colon = step.find(':');
        const std::string verb = step.substr(0, colon);
        const std::string rest = colon == std::string::npos ? "" : step.substr(colon + 1);
        if (verb == "post") {
            phone.Fill({});  // reaching the board posts nothing
            phone.Open("bbs/bbs.html");
            phone.Fill({name, rest});
            phone.Open("bbs/bbs.html");
        } else if (verb == "mail" && rest.find(':') != std::string::npos) {
            const std::string peer = rest.substr(0, rest.find(':'));
            phone.SendMail(peer, rest.substr(peer.size() + 1), "from " + name);
            ThrowShown(phone, step);
            if (!phone.mailScreen.Text(handset::MailWidget::AddressBox).empty())
                throw std::runtime_error(step + ": the mail was not sent");
        } else if (verb == "receive") {
            phone.program.Mail().Delivery().ReceiveMail();
            const handset::MailTable& inbox = phone.program.Mail().Inbox();
            std::ofstream out(work + "/received/" + name + ".txt", std::ios::binary | std::ios::app);
            for (int i = 0; i < inbox.Count(); ++i) out << inbox.Row(i).subject << '\n';
            if (!out) throw std::runtime_error(step + ": cannot note what was received");
        } else {
            throw std::runtime_error("unknown step " + step);
        }
        ThrowShown(phone, step);
    }
    return 0;
}

int RunClearing(const std::string& work) {
    quilvane::SystemClock clock;
    fakes::ProgramConsole teacher(work + "/data/admin", "TEACHER", "10.0.0.100", clock);
    teacher.Start();
    const std::size_t before = teacher.window.messages.size();
    teacher.program.ClearHistory();
    if (teacher.confirmation.asked.size() != 1) throw std::runtime_error("the clearing asked no question");
    if (teacher.window.messages.size() > before)
        throw std::runtime_error("the clearing told the teacher: " + teacher.window.messages[before]);
    return 0;
}

int RunConsole(const std::string& work, const std::string& stopFile) {
    quilvane::SystemClock clock;
    fakes::ProgramConsole teacher(work + "/data/admin", "TEACHER", "10.0.0.100", clock);
    teacher.Start();
    auto report = [&](const char* page) { return teacher.Report(page); };
    std::size_t posts = 0, mails = 0, rounds = 0;
    while (::access(stopFile.c_str(), F_OK) != 0) {
        report("admin2.html");
        report("admin41.html");
        const std::size_t nowPosts = Rows(report("admin6.html"));
        const std::size_t nowMails = Rows(report("admin8.html"));
        if (nowPosts < posts || nowMails < mails) {
            std::cerr << "a report lost records: posts " << posts << " -> " << nowPosts << ", mails " << mails << " -> "
                      << nowMails << "\n";
            return 1;
        }
        posts = nowPosts;
        mails = nowMails;
        ++rounds;
    }
    std::cout << rounds << " report rounds\n";
    return rounds > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 6 && args[0] == "handset")
            return RunHandset(args[1], args[2], args[3], std::stoi(args[4]),
                              std::vector<std::string>(args.begin() + 5, args.end()));
        if (args.size() == 3 && args[0] == "console") return RunConsole(args[1], args[2]);
        if (args.size() >= 4 && args[0] == "pupil")
            return RunPupil(args[1], args[2], args[3], std::vector<std::string>(args.begin() + 4, args.end()));
        if (args.size() == 2 && args[0] == "clear") return RunClearing(args[1]);
    } catch (const std::exception& error) {
        std::cerr << (args.size() > 2 ? args[2] : args.empty() ? "" : args[0]) << ": " << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: classroom_driver handset WORK NAME IP ROUNDS PEER... | console WORK STOPFILE"
                 " | pupil WORK NAME IP STEP... | clear WORK\n";
    return 2;
}
