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

// The console runs from a classroom's data/admin: a folder named so, holding its pages' folder
// "data", below a data folder with the lessons. Anywhere else it would write its pages into a
// folder of the classroom (or none) and show nothing: quilvane::StartRefused, naming the folder
// and what was expected there. Looks only, writes nothing.
void CheckConsoleFolder(const std::string& workFolder);

}  // namespace console
