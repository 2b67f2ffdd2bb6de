/*
 * Checks how a profile photo code becomes a path under the data folder, and how a stored path
 * gives its code back. The fixture stores three illustrations, one mail photo, and a
 * data/secret.jpg outside both stores, so a code that reached that file would resolve to it
 * instead of falling back.
 */
#include "services/profile_photo.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

class ProfilePhoto : public ::testing::Test {
protected:
    void SetUp() override {
        folder.WriteBytes("data/prof/illustration/illustration00.jpg", "jpg");
        folder.WriteBytes("data/prof/illustration/illustration03.jpg", "jpg");
        folder.WriteBytes("data/prof/illustration/illustration11.jpg", "jpg");
        folder.WriteBytes("data/mail_photo/PC0193015.jpg", "jpg");
        folder.WriteBytes("data/secret.jpg", "jpg");
    }
    fakes::TempFolder folder;
    handset::HandsetPaths paths{folder.path(), "PC01"};
};

TEST_F(ProfilePhoto, CodesResolveToTheirPicturesOrTheFallback) {
    // A number, with or without a leading zero, names a two-digit illustration, and a PC code
    // names a mail photo. Any code whose picture is absent, or that carries separators, dots, a
    // drive or wildcards, gives illustration00.
    struct Case {
        const char* code;
        const char* path;
    } cases[] = {
        {"3", "prof/illustration/illustration03.jpg"},
        {"03", "prof/illustration/illustration03.jpg"},
        {"11", "prof/illustration/illustration11.jpg"},
        {"12", "prof/illustration/illustration00.jpg"},  // no such picture
        {"", "prof/illustration/illustration00.jpg"},
        {"0", "prof/illustration/illustration00.jpg"},
        {"PC0193015", "mail_photo/PC0193015.jpg"},
        {"PC0199999", "prof/illustration/illustration00.jpg"},  // never copied into the store
        {"../secret", "prof/illustration/illustration00.jpg"},
        {"..\\secret", "prof/illustration/illustration00.jpg"},
        {"C:secret", "prof/illustration/illustration00.jpg"},
        {"*", "prof/illustration/illustration00.jpg"},
        {"PC01*", "prof/illustration/illustration00.jpg"},
        {"...", "prof/illustration/illustration00.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(handset::ResolveProfilePhoto(paths, c.code), c.path) << c.code;
}

TEST_F(ProfilePhoto, StoredPathsGiveTheirCodeBack) {
    struct Case {
        const char* path;
        const char* code;
    } cases[] = {
        {"prof/illustration/illustration07.jpg", "7"},  {"prof\\illustration\\illustration07.jpg", "7"},
        {"prof/illustration/illustration12.jpg", "12"}, {"prof/illustration/illustration00.jpg", "0"},
        {"mail_photo/PC0193015.jpg", "PC0193015"},      {"mail_photo\\PC0193015.jpg", "PC0193015"},
    };
    // Both slash kinds are accepted, an illustration number loses its leading zero, and a
    // mail-photo path gives the file name without .jpg.
    for (const Case& c : cases) EXPECT_EQ(handset::PhotoCodeOfPath(c.path), c.code) << c.path;
    // A code taken from a stored path resolves back to that same path.
    EXPECT_EQ(handset::ResolveProfilePhoto(paths, handset::PhotoCodeOfPath("prof/illustration/illustration03.jpg")),
              "prof/illustration/illustration03.jpg");
}

TEST_F(ProfilePhoto, TheMailPhotoNameBecomesACode) {
    EXPECT_EQ(handset::PhotoCodeOfMailPhoto("PC0193015.jpg"), "PC0193015");
    // An empty name gives an empty code, and any folder prefix is dropped.
    EXPECT_EQ(handset::PhotoCodeOfMailPhoto(""), "");
    EXPECT_EQ(handset::PhotoCodeOfMailPhoto("mail_photo\\PC0193015.jpg"), "PC0193015");
}

}  // namespace
