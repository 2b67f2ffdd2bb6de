// A profile record as the profile pages, lists and search read it, and as an edit writes it
// back.
#include <cstdlib>

#include "fuzz_folder.h"
#include "services/profile_files.h"
#include "services/profile_questions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    folder.Write("prof_edit/090507PC01.dat", fuzz::Bytes(data, size));

    const handset::ProfileRecord record = handset::ReadProfileRecord(folder.At("prof_edit/090507PC01.dat"));
    if (record.answers.size() != static_cast<std::size_t>(handset::kProfileQuestionCount)) std::abort();
    handset::SearchHaystack(record);

    // The published answers: two rows per answer shown, whatever the answers hold.
    const std::vector<std::string> questions(handset::kProfileQuestionCount, "質問");
    std::size_t shown = 0;
    for (int i = 1; i <= 30; ++i) shown += record.answers[i].empty() ? 0 : 1;
    const std::string rows = handset::QuestionRows(handset::QuestionRowKind::Display, questions, record.answers);
    if (fuzz::Count(rows, "<tr") != 2 * shown) std::abort();
    const std::string form = handset::QuestionRows(handset::QuestionRowKind::Prefilled, questions, record.answers);
    if (fuzz::Count(form, "<tr") != 60 || fuzz::Count(form, "value=\"") != 30) std::abort();

    // Written back, the record is 33 lines again and reads as the same fields.
    handset::WriteProfileRecord(folder.At("prof_edit/rewritten.dat"), record);
    const handset::ProfileRecord again = handset::ReadProfileRecord(folder.At("prof_edit/rewritten.dat"));
    if (again.lineCount != static_cast<std::size_t>(handset::kProfileRecordLines)) std::abort();
    auto same = [](const std::string& read, const std::string& first) {
        // Only a lone CR, which the writer turns into a blank, may change.
        if (first.find('\r') != std::string::npos) return read.size() == first.size();
        return read == first;
    };
    if (!same(again.computer, record.computer) || !same(again.photoPath, record.photoPath)) std::abort();
    for (int i = 0; i < handset::kProfileQuestionCount; ++i)
        if (!same(again.answers[i], record.answers[i])) std::abort();
    return 0;
}
