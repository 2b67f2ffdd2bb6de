/*
 * Builds the HTML table rows for profile questions 1 to 30 in three kinds: a blank input form, a
 * form prefilled with answers, or a read-only display. Question 0 never gets a row here. Labels
 * and answers are HTML-escaped before they are inserted. AnswerElement gives the position of a
 * question's input among the form's elements, and DefaultNickname makes a random placeholder name.
 */
#include "services/profile_questions.h"

#include <random>

#include "quilvane/text_util.h"

namespace handset {

namespace {

constexpr int kFirstRowQuestion = 1;
constexpr int kLastQuestion = 30;
constexpr const char* kLabelRowHead = "<tr><td colspan=\"2\" bgcolor=\"#60ff60\"><font color= \"#005000\">■";
constexpr const char* kLabelRowTail = "</font></td></tr>\r\n";
// The first cell of each answer row holds one ideographic space.
constexpr const char* kFormRow =
    "<tr><td>　</td><td bgcolor=\"#e0ffe0\"><input type=\"text\" size=\"30\"><br></td></tr>";
constexpr const char* kPrefilledHead =
    "<tr><td>　</td><td bgcolor=\"#e0ffe0\"><input type=\"text\" size=\"30\" value=\"";
constexpr const char* kPrefilledTail = "\"><br></td></tr>";
constexpr const char* kDisplayHead = "<tr><td>　</td><td bgcolor=\"#e0ffe0\">";
constexpr const char* kDisplayTail = "<br></td></tr>";

// An index past the end gives a shared empty string, so short question or answer lists act as
// blanks.
const std::string& At(const std::vector<std::string>& texts, int i) {
    static const std::string kEmpty;
    return i < static_cast<int>(texts.size()) ? texts[i] : kEmpty;
}

}  // namespace

std::string QuestionRows(QuestionRowKind kind, const std::vector<std::string>& questions,
                         const std::vector<std::string>& answers) {
    std::string rows;
    for (int i = kFirstRowQuestion; i <= kLastQuestion; ++i) {
        const std::string& label = At(questions, i);
        const std::string& answer = At(answers, i);
        // Display skips unanswered questions. The form kinds skip questions that have no label.
        if (kind == QuestionRowKind::Display ? answer.empty() : label.empty()) continue;
        rows += kLabelRowHead + quilvane::EscapeHtml(label) + kLabelRowTail;
        switch (kind) {
            case QuestionRowKind::Form:
                rows += kFormRow;
                break;
            case QuestionRowKind::Prefilled:
                rows += kPrefilledHead + quilvane::EscapeHtml(answer) + kPrefilledTail;
                break;
            case QuestionRowKind::Display:
                rows += kDisplayHead + quilvane::EscapeHtml(answer) + kDisplayTail;
                break;
        }
    }
    return rows;
}

// Returns -1 when question i has no label. Question 0 is element 1, and question i is 2 plus the
// labelled questions from 1 to i-1. For example, with labels on 0, 1 and 3, question 3 is element
// 3.
int AnswerElement(const std::vector<std::string>& questions, int i) {
    if (At(questions, i).empty()) return -1;
    if (i == 0) return 1;
    int element = 2;
    for (int q = kFirstRowQuestion; q < i; ++q)
        if (!At(questions, q).empty()) ++element;
    return element;
}

std::string DefaultNickname() {
    std::random_device source;
    // The number is drawn uniformly from 100 to 998 inclusive.
    return "名無し" + std::to_string(std::uniform_int_distribution<int>(100, 998)(source));
}

}  // namespace handset
