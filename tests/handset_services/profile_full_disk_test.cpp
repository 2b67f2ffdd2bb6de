#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "handset_fixture.h"
#include "quilvane/errors.h"
#include "services/profile_files.h"
#include "temp_folder.h"
#include "tiny_disk.h"

namespace {

// A profile record rewritten on a disk that fills up during the write.
class FullDiskProfile : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
        folder.MakeFolder("data/prof_edit");
    }
    fakes::TempFolder folder;
    fakes::TinyDisk disk{(folder.MakeFolder("data"), folder / "data"), 256 * 1024};
};

TEST_F(FullDiskProfile, AFailedSaveLeavesTheOldRecordWhole) {
    const quilvane::DataPath path = folder.File("data/prof_edit/090503PC01.dat");
    handset::ProfileRecord old;
    old.computer = "PC01";
    old.photoPath = "prof/illustration/illustration03.jpg";
    old.answers[0] = "pw";
    old.answers[1] = "はなこ";
    handset::WriteProfileRecord(path, old);
    const std::string before = folder.ReadBytes("data/prof_edit/090503PC01.dat");

    handset::ProfileRecord longer = old;
    for (int i = 2; i < handset::kProfileQuestionCount; ++i) longer.answers[i] = std::string(400, 'a');
    disk.Fill();
    EXPECT_THROW(handset::WriteProfileRecord(path, longer), quilvane::IoError);
    EXPECT_EQ(folder.ReadBytes("data/prof_edit/090503PC01.dat"), before);

    disk.Free();
    handset::WriteProfileRecord(path, longer);
    EXPECT_EQ(handset::ReadProfileRecord(path).answers[30], std::string(400, 'a'));
}

// The profile site of a handset whose data folder lies on a disk with room for only so many
// pages. Whichever write finds the disk full, the pupil is told either that the profile was
// stored, and it is there whole, or that it was not, and nothing of it is left: no list shows
// a profile he was told failed, and his retry makes it once.
class FullDiskProfileSite : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
        PrepareDataFolder(folder, {"パスワード", "ニックネーム", "ひとこと"});
        for (const char* sub : kProfileFolders) folder.MakeFolder(std::string("data/") + sub);
        for (const char* name : {"prof_new2", "prof_new3", "prof_list", "prof_edit3", "prof_edit4", "prof_edit5"})
            folder.WriteText(std::string("data/prof/") + name + ".html", MarkedTemplate(name));
        folder.WriteText("data/prof/prof_data.html", "<table border=\"1\"><!--quilvaneLAN--></table>\n");
        h.Start();
    }

    // Runs the action; true when it sent the browser to its page, false when it reported an error.
    bool Told(const std::string& page, std::vector<std::string> fields) {
        h.Fill(std::move(fields));
        const std::size_t sent = h.browser.navigations.size();
        try {
            h.Open(page);
        } catch (const quilvane::IoError&) {
            EXPECT_EQ(h.browser.navigations.size(), sent) << "an error after the pupil was told";
            return false;
        }
        return h.browser.navigations.size() > sent;
    }
    // Every entry of a profile folder, a write's hidden temporary files too, but the view files
    // of later views (the edit's password link counts one).
    std::vector<std::string> Entries(const char* sub) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / ("data/" + std::string(sub)))) {
            const std::string name = entry.path().filename().string();
            const bool laterView = std::string(sub) == "prof_counter" && name[0] != '.' &&
                                   name.size() > std::string("090507PC01.dat").size();
            if (!laterView) names.push_back(name);
        }
        return names;
    }
    // How many profiles the handset's list shows, and whether each folder holds exactly that many
    // files (the console's report lists the records).
    void ExpectProfiles(std::size_t count, std::size_t pages) {
        for (const char* sub : kProfileFolders) EXPECT_EQ(Entries(sub).size(), count) << sub << " at " << pages;
        h.Open("prof/prof_list.html");
        const std::string list = folder.ReadText("data/prof/tmpPC01.html");
        EXPECT_EQ(fakes::Split(list, "<tr>").size() - 1, count) << pages << list;
    }

    static constexpr const char* kProfileFolders[] = {"prof_html", "prof_edit", "prof_counter"};
    // Several pages of it in the record, the profile page and the page that shows it.
    const std::string longAnswer = std::string(6000, 'a');
    fakes::TempFolder folder;
    fakes::TinyDisk disk{(folder.MakeFolder("data"), folder / "data"), 256 * 1024};
    ServiceHandset h{folder.path(), "PC01", "10.0.0.1"};
};

TEST_F(FullDiskProfileSite, ACreationIsStoredWholeOrNotAtAllAndARetryMakesOneProfile) {
    std::size_t failed = 0;
    for (std::size_t pages = 0;; ++pages) {
        ASSERT_LT(pages, 24u) << "no room was ever enough";
        h.Fill({"0"});
        h.Open("prof/prof_new2.html");  // the form, as small as the pupil sees it
        disk.Fill(pages);
        const bool told = Told("prof/prof_new3.html", {"", "pw", "はなこ", longAnswer});
        disk.Free();
        ExpectProfiles(told ? 1 : 0, pages);
        if (told) break;
        ++failed;
        h.Fill({"0"});
        h.Open("prof/prof_new2.html");
        EXPECT_TRUE(Told("prof/prof_new3.html", {"", "pw", "はなこ", longAnswer})) << pages;
        ExpectProfiles(1, pages);
        for (const char* sub : kProfileFolders) std::filesystem::remove_all(folder / ("data/" + std::string(sub) + "/"));
        for (const char* sub : kProfileFolders) folder.MakeFolder(std::string("data/") + sub);
    }
    // The view file, the record, the profile page and the shown page each found the disk full.
    EXPECT_GE(failed, 4u);
}

TEST_F(FullDiskProfileSite, ASaveThatFindsTheDiskFullLeavesTheProfileAsItWas) {
    ASSERT_TRUE(Told("prof/prof_new3.html", {"", "pw", "はなこ", "short"}));
    const std::string id = Entries("prof_edit").front().substr(0, 10);
    const std::string record = "data/prof_edit/" + id + ".dat";
    const std::string page = "data/prof_html/" + id + ".html";
    const std::string recordBefore = folder.ReadBytes(record);
    const std::string pageBefore = folder.ReadBytes(page);
    std::size_t failed = 0;
    for (std::size_t pages = 0;; ++pages) {
        ASSERT_LT(pages, 24u) << "no room was ever enough";
        h.Open("prof_html/" + id + "prof_password.html");
        h.Fill({"pw"});
        h.Open("prof/prof_edit2.html");
        h.Fill({"0"});
        h.Open("prof/prof_edit4.html");
        disk.Fill(pages);
        const bool told = Told("prof/prof_edit5.html", {"", "", "はなこ", longAnswer});
        disk.Free();
        ExpectProfiles(1, pages);
        const bool saved = folder.ReadText(record).find(longAnswer) != std::string::npos;
        EXPECT_EQ(saved, told) << pages;
        EXPECT_EQ(folder.ReadText(page).find(longAnswer) != std::string::npos, told) << pages;
        if (told) break;
        ++failed;
        EXPECT_EQ(folder.ReadBytes(record), recordBefore) << pages;
        EXPECT_EQ(folder.ReadBytes(page), pageBefore) << pages;
    }
    EXPECT_GE(failed, 3u);
}

}  // namespace
