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

// The refusal of one target: a missing file's is its folder's.
std::optional<WriteRefusal> Refusal(const WriteTarget& target) {
    const auto refused = [](WriteTarget::Kind kind, const DataPath& path, int error) -> std::optional<WriteRefusal> {
        if (error == 0) return std::nullopt;
        return WriteRefusal{{kind, path}, error};
    };
    if (target.kind == WriteTarget::Kind::Folder)
        return IsFolder(target.path) ? refused(target.kind, target.path, CreateRefusal(target.path)) : std::nullopt;
    const std::optional<EntryFacts> facts = FactsOf(target.path);
    if (!facts) {
        const DataPath folder = target.path.Folder();
        return IsFolder(folder) ? refused(WriteTarget::Kind::Folder, folder, CreateRefusal(folder)) : std::nullopt;
    }
    if (facts->kind != EntryFacts::Kind::File) return std::nullopt;
    // Opened for writing without truncating or writing: the file stays as it is.
    const Descriptor fd(OpenBelow(target.path, O_WRONLY | O_NONBLOCK));
    return refused(target.kind, target.path, fd ? 0 : RefusalOnly(errno));
}

}  // namespace

std::optional<std::string> FirstMissingFolder(const DataFolder& data, std::span<const std::string_view> folders) {
    for (const std::string_view folder : folders)
        if (!IsFolder(data.At(folder))) return std::string(folder);
    return std::nullopt;
}

std::optional<WriteRefusal> FirstRefusedWrite(std::span<const WriteTarget> targets) {
    for (const WriteTarget& target : targets)
        if (std::optional<WriteRefusal> refusal = Refusal(target)) return refusal;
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
           "・このアカウントがクラスのグループに入ったのが、いまのログインより後かもしれません。"
           "ログインし直してください。\n"
           "・教室のフォルダが README のとおりにクラスのグループで共有されていないかもしれません。";
}

}  // namespace quilvane
