// The profile question file as the handset's start-up reads it and the profile forms use it:
// the real handset starts on the file and shows the creation form.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "fuzz_folder.h"
#include "program_handset.h"
#include "quilvane/cp932.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "services/profile_files.h"
#include "services/profile_questions.h"

namespace {

// The classroom the handset starts in, furnished once per fuzzing process.
const fuzz::FuzzFolder& Classroom() {
    static const fuzz::FuzzFolder& folder = []() -> const fuzz::FuzzFolder& {
        const fuzz::FuzzFolder& f = fuzz::FuzzFolder::Get();
        fakes::FurnishForStartUp(f.folder());
        f.folder().WriteText("data/prof/prof_new2.html",
                             "<html><img src=\"<!--quilvaneName-->\"><table><!--quilvaneLAN--></table></html>\r\n");
        f.folder().WriteBytes("data/prof/illustration/illustration00.jpg", "jpg");
        return f;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = Classroom();
    folder.Write("prof/prof_quest.txt", fuzz::Bytes(data, size));

    fakes::FakeClock clock;
    fakes::ProgramHandset phone(folder.work(), "PC01", "10.0.0.1", clock);
    phone.Start();
    phone.Fill({""});
    phone.Open("prof/prof_new2.html");
    const std::string form = fakes::TempFolder::GetBytes(phone.browser.navigations.back());

    // Line i + 1 of the file labels question i; lines past the last question are not used.
    std::vector<std::string> questions;
    quilvane::ForEachLine(folder.At("prof/prof_quest.txt"), quilvane::FileKind::Text,
                          [&](const std::string& line) { questions.push_back(line); });
    questions.resize(handset::kProfileQuestionCount);

    // The creation form: each labelled question 1 .. 30 in order, its label escaped, with a
    // label row and an input row, and nothing else opens a row.
    std::size_t labelled = 0;
    std::size_t at = 0;
    int lastElement = 1;
    for (int i = 1; i <= 30; ++i) {
        if (questions[i].empty()) {
            if (handset::AnswerElement(questions, i) != -1) std::abort();
            continue;
        }
        ++labelled;
        if (handset::AnswerElement(questions, i) != ++lastElement) std::abort();
        at = form.find(quilvane::ToCp932("■" + quilvane::EscapeHtml(questions[i]) + "</font>"), at);
        if (at == std::string::npos) std::abort();
        ++at;
    }
    if (fuzz::Count(form, "<tr") != 2 * labelled || fuzz::Count(form, "<input") != labelled) std::abort();
    const std::vector<std::string> answers(handset::kProfileQuestionCount, "答え");
    if (fuzz::Count(handset::QuestionRows(handset::QuestionRowKind::Prefilled, questions, answers), "<tr") !=
        2 * labelled)
        std::abort();
    return 0;
}
