// The profile question file as the handset's start-up reads it and the profile forms use it.
#include <cstdlib>

#include "fake_browser.h"
#include "fake_camera.h"
#include "fake_handset_screen.h"
#include "fuzz_folder.h"
#include "handset/startup.h"
#include "services/profile_files.h"
#include "services/profile_questions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzFolder& folder = fuzz::FuzzFolder::Get();
    folder.Write("prof/prof_quest.txt", fuzz::Bytes(data, size));

    handset::HandsetState state;
    handset::HandsetPaths paths;
    fakes::FakeHandsetScreen screen;
    fakes::FakeBrowser browser;
    fakes::FakeCamera camera;
    handset::StartupEnvironment env;
    env.workFolder = folder.work();
    env.computerName = [] { return std::string("PC01"); };
    env.localIpAddress = [] { return std::string("10.0.0.1"); };
    env.randomBelowSix = [] { return 0; };
    env.regenerateLessonFiles = [](const std::string&) {};
    handset::HandsetStartup(state, paths, screen, browser, camera, env).Run();
    const std::vector<std::string>& questions = state.profileQuestions;
    if (questions.size() != static_cast<std::size_t>(handset::kProfileQuestionCount)) std::abort();

    // Two rows per labelled question 1 .. 30, and one form element each, in order.
    std::size_t labelled = 0;
    int lastElement = 1;
    for (int i = 1; i <= 30; ++i) {
        if (questions[i].empty()) {
            if (handset::AnswerElement(questions, i) != -1) std::abort();
            continue;
        }
        ++labelled;
        if (handset::AnswerElement(questions, i) != ++lastElement) std::abort();
    }
    const std::vector<std::string> answers(handset::kProfileQuestionCount, "答え");
    for (handset::QuestionRowKind kind : {handset::QuestionRowKind::Form, handset::QuestionRowKind::Prefilled})
        if (fuzz::Count(handset::QuestionRows(kind, questions, answers), "<tr") != 2 * labelled) std::abort();
    return 0;
}
