#include <gtest/gtest.h>

#include <string>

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

}  // namespace
