/*
 * Checks the rows built for the profile questions in form, prefilled and display kind, and how a
 * question maps to its form input. Questions are 31 labels, and index 0 holds the password. Each
 * emitted pair is a label row built from kLabelHead and kLabelTail, followed by a row holding an
 * input or an answer.
 */
#include "services/profile_questions.h"

#include <gtest/gtest.h>

namespace {

using handset::QuestionRowKind;
using handset::QuestionRows;

// Gives 31 labels with only the listed indices set and all the rest empty.
std::vector<std::string> Questions(std::initializer_list<std::pair<int, const char*>> labels) {
    std::vector<std::string> questions(31);
    for (const auto& [i, label] : labels) questions[i] = label;
    return questions;
}

constexpr const char* kLabelHead = "<tr><td colspan=\"2\" bgcolor=\"#60ff60\"><font color= \"#005000\">■";
constexpr const char* kLabelTail = "</font></td></tr>\r\n";

TEST(QuestionRows, FormRowsForEveryLabelledQuestionAfterThePassword) {
    const auto questions = Questions({{0, "パスワード"}, {1, "ニックネーム"}, {2, "好きな<食べ物>"}, {4, "趣味"}});
    const std::string expected =
        std::string(kLabelHead) + "ニックネーム" + kLabelTail +
        "<tr><td>　</td><td bgcolor=\"#e0ffe0\"><input type=\"text\" size=\"30\"><br></td></tr>" + kLabelHead +
        "好きな&lt;食べ物&gt;" + kLabelTail +
        "<tr><td>　</td><td bgcolor=\"#e0ffe0\"><input type=\"text\" size=\"30\"><br></td></tr>" + kLabelHead + "趣味" +
        kLabelTail + "<tr><td>　</td><td bgcolor=\"#e0ffe0\"><input type=\"text\" size=\"30\"><br></td></tr>";
    // Index 0 and unlabelled indices give no rows, and labels are HTML-escaped.
    EXPECT_EQ(QuestionRows(QuestionRowKind::Form, questions, {}), expected);
}

TEST(QuestionRows, PrefilledAndDisplayRowsEscapeTheAnswers) {
    const auto questions = Questions({{0, "pw"}, {1, "名前"}, {2, "一言"}, {3, ""}});
    std::vector<std::string> answers(31);
    answers[0] = "secret";
    answers[1] = "<b>\"花\"</b>";
    answers[3] = "ラベルなし";
    // Index 3 has an answer but no label, so the prefilled form skips it, while the labelled index
    // 2 with no answer still gets an empty value attribute.
    EXPECT_EQ(QuestionRows(QuestionRowKind::Prefilled, questions, answers),
              std::string(kLabelHead) + "名前" + kLabelTail +
                  "<tr><td>　</td><td bgcolor=\"#e0ffe0\"><input type=\"text\" size=\"30\" "
                  "value=\"&lt;b&gt;&quot;花&quot;&lt;/b&gt;\"><br></td></tr>" +
                  kLabelHead + "一言" + kLabelTail +
                  "<tr><td>　</td><td bgcolor=\"#e0ffe0\"><input type=\"text\" size=\"30\" value=\"\"><br></td></tr>");
    // Display rows follow the answers, whatever the labels; the password never shows.
    EXPECT_EQ(QuestionRows(QuestionRowKind::Display, questions, answers),
              std::string(kLabelHead) + "名前" + kLabelTail +
                  "<tr><td>　</td><td bgcolor=\"#e0ffe0\">&lt;b&gt;&quot;花&quot;&lt;/b&gt;<br></td></tr>" +
                  kLabelHead + kLabelTail + "<tr><td>　</td><td bgcolor=\"#e0ffe0\">ラベルなし<br></td></tr>");
}

TEST(QuestionRows, AnswersComeFromTheInputsOfLabelledQuestionsOnly) {
    const auto questions = Questions({{0, "pw"}, {1, "名前"}, {2, "a"}, {4, "b"}, {30, "c"}});
    // The element is one more than the number of labelled questions below the index: index 4 has
    // 0, 1 and 2 below it, so it gets 4. An unlabelled index gives -1.
    EXPECT_EQ(handset::AnswerElement(questions, 0), 1);
    EXPECT_EQ(handset::AnswerElement(questions, 1), 2);
    EXPECT_EQ(handset::AnswerElement(questions, 2), 3);
    EXPECT_EQ(handset::AnswerElement(questions, 3), -1);
    EXPECT_EQ(handset::AnswerElement(questions, 4), 4);
    EXPECT_EQ(handset::AnswerElement(questions, 30), 5);
    EXPECT_EQ(handset::AnswerElement(Questions({{1, "名前"}}), 0), -1);
}

TEST(DefaultNickname, NamelessWithANumberFrom100To998) {
    for (int n = 0; n < 200; ++n) {
        const std::string name = handset::DefaultNickname();
        ASSERT_EQ(name.rfind("名無し", 0), 0u);
        const int number = std::stoi(name.substr(std::string("名無し").size()));
        // Rebuilding the name from the parsed number rules out padding, leading zeros or trailing
        // text.
        EXPECT_EQ(name, "名無し" + std::to_string(number));  // the bare number, nothing around it
        EXPECT_GE(number, 100);
        EXPECT_LE(number, 998);
    }
}

}  // namespace
