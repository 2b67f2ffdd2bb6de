#include "quilvane/start_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "quilvane/descriptor.h"

namespace quilvane {

namespace {

// The errors that mean "not this account's to write"; anything else is left to the step.
int RefusalOnly(int error) { return error == EACCES || error == EPERM || error == EROFS ? error : 0; }

// May this account create files in the folder? The effective account is asked, as a write
// would be judged; nothing is created.
int CreateRefusal(const DataPath& folder) {
    const Descriptor fd(OpenFolderBelow(folder));
    if (!fd) return RefusalOnly(errno);
    return ::faccessat(fd.Get(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : RefusalOnly(errno);
}

bool IsFolder(const DataPath& path) {
    const std::optional<EntryFacts> facts = FactsOf(path);
    return facts && facts->kind == EntryFacts::Kind::Folder;
}

int Refusal(const WriteTarget& target) {
    if (target.kind == WriteTarget::Kind::Folder) return IsFolder(target.path) ? CreateRefusal(target.path) : 0;
    const std::optional<EntryFacts> facts = FactsOf(target.path);
    if (!facts) return IsFolder(target.path.Folder()) ? CreateRefusal(target.path.Folder()) : 0;
    if (facts->kind != EntryFacts::Kind::File) return 0;
    // Opened for writing without truncating or writing: the file stays as it is.
    const Descriptor fd(OpenBelow(target.path, O_WRONLY | O_NONBLOCK));
    return fd ? 0 : RefusalOnly(errno);
}

}  // namespace

std::optional<std::string> FirstMissingFolder(const DataFolder& data, std::span<const std::string_view> folders) {
    for (const std::string_view folder : folders)
        if (!IsFolder(data.At(folder))) return std::string(folder);
    return std::nullopt;
}

std::optional<WriteRefusal> FirstRefusedWrite(std::span<const WriteTarget> targets) {
    for (const WriteTarget& target : targets)
        if (const int error = Refusal(target)) return WriteRefusal{target, error};
    return std::nullopt;
}

std::string NotWritableMessage(const WriteRefusal& refusal) {
    const bool file = refusal.target.kind == WriteTarget::Kind::File;
    const DataPath folder = file ? refusal.target.path.Folder() : refusal.target.path;
    std::string text = "このアカウントは教室のフォルダに書き込めません: " + folder.Full() + "\n";
    if (file) text += "書き込めないファイル: " + refusal.target.path.Full() + "\n";
    if (refusal.error == EROFS) return text + "このフォルダは読み出し専用の場所にあります。";
    return text +
           "考えられる原因:\n"
           "・このアカウントがクラスのグループに入ったのは、いまのログインの後です。ログインし直してください。\n"
           "・教室のフォルダが README のとおりにクラスのグループで共有されていません。";
}

}  // namespace quilvane
