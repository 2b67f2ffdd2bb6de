#pragma once
// End-to-end tests run the real programs on a temporary copy of the demo classroom and look
// at the files they wrote. Pages with scripts (and xdotool for the window's own keys) drive
// the programs, which have no test hooks.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "quilvane/cp932.h"
#include "temp_folder.h"

namespace e2e {

inline std::string BuildDir() { return E2E_BUILD_DIR; }
inline std::string DemoData() { return BuildDir() + "/demo/data"; }
inline std::string HandsetBinary() { return BuildDir() + "/handset/app/QuilvaneZER3"; }
inline std::string ConsoleBinary() { return BuildDir() + "/console/app/QuilvaneZER3_Admin"; }

// Polls until the predicate holds or the time is up.
inline bool WaitFor(const std::function<bool()>& predicate, int timeoutMs, int pollMs = 50) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (predicate()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

// A running child process in its own process group; stopped (and its group killed) on destruction.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::string& workFolder, int stdoutFd = -1) {
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::setpgid(0, 0);
            if (!workFolder.empty() && ::chdir(workFolder.c_str()) != 0) ::_exit(127);
            if (stdoutFd >= 0) ::dup2(stdoutFd, 1);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::setpgid(pid_, pid_);
    }
    ~Process() { Stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGTERM);
        if (!WaitFor([this] { return !Running(); }, 3000, 20)) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// One Xvfb display for the whole test binary; DISPLAY is set for the programs started later.
class Display {
public:
    static const std::string& Name() {
        static Display display;
        return display.name_;
    }

private:
    Display() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        xvfb_ = std::make_unique<Process>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                                                   "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                          "");
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start");
        name_ = ":" + number;
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::setenv("NO_AT_BRIDGE", "1", 1);
    }
    std::unique_ptr<Process> xvfb_;
    std::string name_;
};

// The output of a shell command (xdotool, import), trailing line break removed.
inline std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// A temporary classroom: root() holds data/, a fresh copy of the demo data folder.
class Classroom {
public:
    Classroom() : root_(fakes::MakeTempFolder("quilvane-e2e")) {
        std::filesystem::copy(DemoData(), root_ + "/data", std::filesystem::copy_options::recursive);
    }
    ~Classroom() {
        if (std::getenv("E2E_KEEP") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }
    Classroom(const Classroom&) = delete;
    Classroom& operator=(const Classroom&) = delete;

    const std::string& root() const { return root_; }
    std::string data() const { return root_ + "/data"; }
    std::string Path(const std::string& relative) const { return data() + "/" + relative; }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
    std::string ReadBytes(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string ReadText(const std::string& relative) const { return quilvane::FromCp932(ReadBytes(relative)); }
    // Stores UTF-8 text as code page 932 with CR LF line ends.
    void WriteText(const std::string& relative, const std::string& utf8) const {
        std::string crlf;
        for (size_t i = 0; i < utf8.size(); ++i) {
            if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) crlf += '\r';
            crlf += utf8[i];
        }
        const std::filesystem::path file = Path(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << quilvane::ToCp932(crlf);
    }
    // Adds a script at the end of a delivered page that runs once the page has loaded, as a
    // pupil acts on a page only once it is there (a request while the handset still waits for
    // its generated page is ignored by design).
    void AddScript(const std::string& relative, const std::string& script) const {
        std::string page = ReadText(relative);
        const std::size_t end = page.rfind("</body>");
        if (end == std::string::npos) throw std::runtime_error(relative + " has no body end for a script");
        page.insert(end, "<script type=\"text/javascript\">window.addEventListener('load', function(){" + script +
                             "});</script>");
        WriteText(relative, page);
    }
    // Replaces the handset's start page by a page with this body (scripts allowed).
    void SetStartPage(const std::string& bodyUtf8) const {
        WriteText("kyouzai/contents/step0-1c.html",
                  "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                  "</head><body>\n" +
                      bodyUtf8 + "\n</body></html>\n");
    }

private:
    std::string root_;
};

// A real program of the system, started on the test's display.
class Program {
public:
    Program(const std::vector<std::string>& argv, const std::string& workFolder)
        : process_(argv, (Display::Name(), workFolder)) {}
    pid_t pid() const { return process_.pid(); }
    bool Running() { return process_.Running(); }
    void Stop() { process_.Stop(); }
    // The X window of the program (empty until it is mapped).
    std::string Window() const {
        return Run("xdotool search --onlyvisible --pid " + std::to_string(process_.pid()) + " 2>/dev/null | head -n 1");
    }

private:
    Process process_;
};

// The real handset in the classroom, in its own UTS namespace under the given host name;
// `launcher` (e.g. setpriv dropping to another user) runs it, after the host name is set.
class Handset : public Program {
public:
    Handset(const Classroom& classroom, const std::string& hostName, const std::vector<std::string>& launcher = {})
        : Program(Command(hostName, launcher), classroom.root()) {}

private:
    static std::vector<std::string> Command(const std::string& hostName, const std::vector<std::string>& launcher) {
        std::vector<std::string> argv{"unshare", "--uts", "sh", "-c", "hostname \"$0\" && exec \"$@\"", hostName};
        argv.insert(argv.end(), launcher.begin(), launcher.end());
        argv.push_back(HandsetBinary());
        return argv;
    }
};

// The real console, run from the classroom's data/admin.
class Console : public Program {
public:
    explicit Console(const Classroom& classroom) : Program({ConsoleBinary()}, classroom.data() + "/admin") {}
};

}  // namespace e2e
