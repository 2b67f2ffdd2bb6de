// Shows the answer under a drill question.
function showAnswer(id) {
  document.getElementById(id).style.display = "block";
}
