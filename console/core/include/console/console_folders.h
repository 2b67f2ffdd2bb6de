#pragma once
#include <string>

#include "quilvane/data_folder.h"

namespace console {

// The folders the console works with, all derived from its working folder (data/admin).
struct ConsoleFolders {
    quilvane::DataFolder data;  // the shared data folder: the parent of the working folder
    quilvane::DataPath pages;   // the working folder's "data": templates, spam list, scratch page
    std::string chatRoot;       // two levels up: the folder the handsets run from ("" for "/")
};

// workFolder is an absolute path without a trailing "/".
ConsoleFolders DeriveConsoleFolders(const std::string& workFolder);

}  // namespace console
