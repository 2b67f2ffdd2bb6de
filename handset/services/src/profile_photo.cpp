/*
 * Maps photo codes to relative picture paths and back, and turns a record's photo path into a URL.
 * ResolveProfilePhoto treats a code of up to two characters as an illustration number, padded to
 * two digits. A longer code is a mail photo name. The fallback illustration is returned when the
 * code is not a plain file name or the file does not exist. PhotoCodeOfMailPhoto and
 * PhotoCodeOfPath strip folder prefixes, stem and extension to recover a code.
 */
#include "services/profile_photo.h"

#include "quilvane/data_layout.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

namespace layout = quilvane::layout;

constexpr const char* kIllustrationStem = "illustration";
constexpr const char* kPhotoExtension = ".jpg";
const std::string kFallback(layout::kFallbackIllustration);
const std::string kIllustrationFolder(layout::kIllustrations);
const std::string kMailPhotoFolder(layout::kMailPhotos);

}  // namespace

std::string ResolveProfilePhoto(const HandsetPaths& paths, const std::string& code) {
    // No code is the default illustration; any other code must stay one file name.
    if (!code.empty() && !quilvane::IsPlainFileName(code)) return kFallback;
    std::string number = code.empty() ? "0" : code;
    // An empty code becomes "00", and "7" becomes "07", which names illustration07.jpg in the
    // illustrations folder.
    if (number.size() == 1) number = "0" + number;
    if (number.size() <= 2) {
        const std::string relative = kIllustrationFolder + kIllustrationStem + number + kPhotoExtension;
        if (quilvane::FileExists(paths.Data(relative))) return relative;
        return kFallback;
    }
    // A code such as "abc" is looked up as "abc.jpg" in the mail photo store.
    const std::string name = code + kPhotoExtension;
    // A photo name stays one file of the photo store.
    if (quilvane::IsPlainFileName(name) && quilvane::FileExists(paths.Data(layout::MailPhoto(name))))
        return kMailPhotoFolder + name;
    return kFallback;
}

std::string PhotoCodeOfMailPhoto(const std::string& selectedMailPhoto) {
    std::string code = selectedMailPhoto;
    for (const std::string& removed : {std::string(kPhotoExtension), std::string("prof\\illustration\\"),
                                       kIllustrationFolder, std::string("mail_photo\\"), kMailPhotoFolder})
        quilvane::ReplaceAll(code, removed, "");
    return code;
}

std::string PhotoCodeOfPath(const std::string& photoPath) {
    std::string code = quilvane::ToSlashes(photoPath);
    const std::string illustration = kIllustrationFolder + kIllustrationStem;
    // "illustration0" is removed before "illustration", so illustration07.jpg yields "7" and
    // illustration12.jpg yields "12"; ResolveProfilePhoto pads "7" back to "07".
    for (const std::string& removed :
         {illustration + "0", illustration, kMailPhotoFolder, std::string(kPhotoExtension)})
        quilvane::ReplaceAll(code, removed, "");
    return code;
}

std::string ProfilePictureUrl(const HandsetPaths& paths, quilvane::PagePictures& pictures,
                              const std::string& photoPath) {
    // A record line is anybody's: it may climb out of the folder, name a device or a folder.
    if (const std::optional<std::string>& url = pictures.Url(photoPath)) return *url;
    // When PagePictures gives no URL for the path, the fallback illustration's file URL is shown
    // instead.
    return quilvane::FileUrl(paths.data.Root() + kFallback);
}

std::string ProfilePictureUrl(const HandsetPaths& paths, const std::string& photoPath) {
    // This overload builds a fresh PagePictures for each call. Lists use the other overload to
    // share one PagePictures across their rows.
    quilvane::PagePictures pictures(paths.data);
    return ProfilePictureUrl(paths, pictures, photoPath);
}

}  // namespace handset
