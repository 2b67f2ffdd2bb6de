// class_year DATA_FOLDER [name=count ...]: writes a class year's records into a data folder
// (usually a copy of the demo classroom), for benchmarks and for trying the programs at size.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "demo_tools/class_year.h"

namespace {

bool SetCount(demo_tools::ClassYearSize& size, const std::string& argument) {
    const auto equals = argument.find('=');
    if (equals == std::string::npos) return false;
    const std::string name = argument.substr(0, equals);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(argument.c_str() + equals + 1, &end, 10);
    // strtoull leaves `end` at the first character it did not read, so "records=" (nothing read)
    // and "records=12x" (trailing text) both make the argument unusable.
    if (end == argument.c_str() + equals + 1 || *end != '\0') return false;
    // The handsets count is only narrowed to int here; its range of 1 to 99 is checked by
    // BuildClassYear, which throws otherwise.
    if (name == "handsets")
        size.handsets = static_cast<int>(value);
    else if (name == "records")
        size.activityRecords = value;
    else if (name == "posts")
        size.boardPosts = value;
    else if (name == "mails")
        size.sentMails = value;
    else if (name == "photos")
        size.photos = value;
    else if (name == "profiles")
        size.profiles = value;
    else if (name == "views")
        size.profileViews = value;
    else
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    demo_tools::ClassYearSize size;
    bool usable = argc >= 2;
    // argv[1] is the data folder, so counts start at argv[2]; the loop stops at the first argument
    // SetCount rejects, and fields not named keep their defaults.
    for (int i = 2; usable && i < argc; ++i) usable = SetCount(size, argv[i]);
    // Exit status 2 means a usage error, while 1 below means building the class year threw.
    if (!usable) {
        std::fprintf(stderr,
                     "usage: %s DATA_FOLDER [handsets=40] [records=20000] [posts=10000] [mails=500] "
                     "[photos=2000] [profiles=1000] [views=100000]\n",
                     argv[0]);
        return 2;
    }
    try {
        demo_tools::BuildClassYear(argv[1], size);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "class_year: %s\n", e.what());
        return 1;
    }
    return 0;
}
