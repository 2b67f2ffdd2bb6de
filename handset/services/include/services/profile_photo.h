#pragma once
#include <string>

#include "handset/handset_paths.h"

namespace handset {

// The picture a PhotoCode names, relative to DataDir: an illustration number of one or two
// characters ("3" -> prof/illustration/illustration03.jpg), or a photo name of the mail photo
// store without ".jpg" (mail_photo/NAME.jpg); the fallback when that file does not exist or
// the code holds "\", "/" or ":". Only that one name in that one folder is looked at.
std::string ResolveProfilePhoto(const HandsetPaths& paths, const std::string& code);

// The code of the mail photo a mail screen last showed ("prof_write.html"): every ".jpg",
// illustration folder and photo folder removed.
std::string PhotoCodeOfMailPhoto(const std::string& selectedMailPhoto);

// The code that names a stored photo path again (the photo step of editing): the
// illustration prefix (with its leading 0), the photo folder and ".jpg" removed; "\" in the
// stored path is read as "/".
std::string PhotoCodeOfPath(const std::string& photoPath);

// What a page shows of a profile's picture (a path relative to DataDir, as a record stores it):
// its file URL when it is a regular file inside the data folder, else the fallback picture's.
std::string ProfilePictureUrl(const HandsetPaths& paths, const std::string& photoPath);
// The same for the rows of one page, each picture judged once.
std::string ProfilePictureUrl(const HandsetPaths& paths, quilvane::PagePictures& pictures,
                              const std::string& photoPath);

}  // namespace handset
