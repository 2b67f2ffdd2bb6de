// A profile record as the profile pages, lists and search read it, and as an edit writes it
// back.
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_folder.h"
#include "services/profile_files.h"
#include "services/profile_questions.h"

namespace {

// An attribute value as the browser reads it: the four entities the pages write decoded. A bare
// "&" is no text the pages write.
std::string Unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '&') {
            out += text[at++];
            continue;
        }
        bool known = false;
        for (const auto& [entity, c] : kEntities)
            if (text.substr(at, entity.size()) == entity) {
                out += c;
                at += entity.size();
                known = true;
                break;
            }
        if (!known) std::abort();
    }
    return out;
}

// The value of each input of a form, in order, as the browser reads the tags: the value
// attribute runs from its opening quote to the next quote, and must close the tag there.
std::vector<std::string> InputValues(const std::string& form) {
    constexpr std::string_view kValue = " value=\"";
    std::vector<std::string> values;
    for (std::size_t at = form.find("<input"); at != std::string::npos; at = form.find("<input", at + 1)) {
        const std::size_t end = form.find('>', at);
        if (end == std::string::npos) std::abort();
        const std::string_view tag = std::string_view(form).substr(at, end - at);
        const std::size_t value = tag.find(kValue);
        if (value == std::string_view::npos) std::abort();
        const std::size_t open = value + kValue.size();
        const std::size_t close = tag.find('"', open);
        if (close == std::string_view::npos || close + 1 != tag.size()) std::abort();
        values.push_back(Unescaped(tag.substr(open, close - open)));
    }
    return values;
}

}  // namespace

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
    // The edit form: one input per question, each holding exactly its answer.
    if (fuzz::Count(form, "<tr") != 60) std::abort();
    const std::vector<std::string> values = InputValues(form);
    if (values.size() != 30) std::abort();
    for (int i = 1; i <= 30; ++i)
        if (values[i - 1] != record.answers[i]) std::abort();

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
