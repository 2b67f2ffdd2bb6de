#include "services/profile_photo.h"

#include "mail/mail_record.h"
#include "mail/mail_store.h"
#include "quilvane/paths.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"

namespace handset {

namespace {

constexpr const char* kIllustrationStem = "illustration";
constexpr const char* kPhotoExtension = ".jpg";

}  // namespace

std::string ResolveProfilePhoto(const HandsetPaths& paths, const std::string& code) {
    if (code.find_first_of("\\/:") != std::string::npos) return kFallbackProfilePhoto;
    std::string number = code.empty() ? "0" : code;
    if (number.size() == 1) number = "0" + number;
    if (number.size() <= 2) {
        const std::string relative = std::string(kIllustrationFolder) + kIllustrationStem + number + kPhotoExtension;
        if (quilvane::FileExists(paths.Data(relative))) return relative;
        return kFallbackProfilePhoto;
    }
    const std::string name = code + kPhotoExtension;
    if (IsSafePhotoName(name) && quilvane::FileExists(MailPhotoPath(paths, name))) return kMailPhotoFolder + name;
    return kFallbackProfilePhoto;
}

std::string PhotoCodeOfMailPhoto(const std::string& selectedMailPhoto) {
    std::string code = selectedMailPhoto;
    for (const char* removed :
         {kPhotoExtension, "prof\\illustration\\", kIllustrationFolder, "mail_photo\\", kMailPhotoFolder})
        quilvane::ReplaceAll(code, removed, "");
    return code;
}

std::string PhotoCodeOfPath(const std::string& photoPath) {
    std::string code = quilvane::ToSlashes(photoPath);
    const std::string illustration = std::string(kIllustrationFolder) + kIllustrationStem;
    for (const std::string& removed :
         {illustration + "0", illustration, std::string(kMailPhotoFolder), std::string(kPhotoExtension)})
        quilvane::ReplaceAll(code, removed, "");
    return code;
}

}  // namespace handset
