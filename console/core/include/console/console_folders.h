#pragma once
#include <string>

namespace console {

// The folders the console works with, all derived from its working folder (data/admin).
struct ConsoleFolders {
    std::string dataDir;   // the shared data folder: the parent of the working folder, with "/"
    std::string pageDir;   // working folder + "/data/": templates, spam list, scratch page
    std::string chatRoot;  // two levels up: the folder the handsets run from ("" for "/")
};

// workFolder is an absolute path without a trailing "/".
ConsoleFolders DeriveConsoleFolders(const std::string& workFolder);

}  // namespace console
