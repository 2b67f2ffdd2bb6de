// demo_data SOURCE TARGET: assembles the demo classroom from the repository's data folder.
#include <cstdio>
#include <exception>

#include "demo_tools/demo_data_assembly.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE_FOLDER TARGET_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        demo_tools::AssembleDemoData(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo_data: %s\n", e.what());
        return 1;
    }
    return 0;
}
