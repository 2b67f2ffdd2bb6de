// One machine of a classroom run by the processes test: the real handset or console program
// without its window, started on the classroom folder.
//   classroom_driver handset WORK NAME IP ROUNDS PEER...
//     tells ROUNDS fortunes, visits the board and posts ROUNDS times and sends ROUNDS mails (round r to
//     PEER[r % count]), receiving now and then; at the end it receives once more and writes
//     the subjects it received, one per line, to WORK/received/NAME.txt.
//   classroom_driver console WORK STOPFILE
//     builds the activity, fortune, board and mail reports over and over until STOPFILE
//     exists; fails when a report shows fewer board posts or sent mails than one before it.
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
    } catch (const std::exception& error) {
        std::cerr << (args.size() > 2 ? args[2] : "") << ": " << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: classroom_driver handset WORK NAME IP ROUNDS PEER... | console WORK STOPFILE\n";
    return 2;
}
