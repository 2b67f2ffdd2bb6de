#pragma once
#include <string>
#include <vector>

namespace handset {

// The three kinds of question rows: the creation form's empty inputs, the edit form's inputs
// holding the answers, and the published answers.
enum class QuestionRowKind { Form, Prefilled, Display };

// Two table rows per question 1 .. 30 in order (question 0, the password, never gets one): the
// label row, then the row of the kind. Form and prefilled rows stand for every question with a
// label; display rows for every answer that is not empty. Labels and answers are HTML-escaped.
std::string QuestionRows(QuestionRowKind kind, const std::vector<std::string>& questions,
                         const std::vector<std::string>& answers);

// The form element that holds answer i in the creation and edit forms: element 1 for the
// password, then one generated input per labelled question 1 .. 30 from element 2 on. -1 when
// question i has no label (it has no input). An empty label before a later labelled one thus
// moves nothing onto the wrong answer.
int AnswerElement(const std::vector<std::string>& questions, int i);

// "名無し" + a number from 100 to 998 drawn at random.
std::string DefaultNickname();

}  // namespace handset
