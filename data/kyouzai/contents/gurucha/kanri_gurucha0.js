//quilvaneAdminChatPaths

// The teacher's side of the group-chat lesson: what to ask the class after each step.
var kanriSteps = [
  { after: 3, point: "「まだ出してないよね」は事実を言っただけ？ 読んだ人はどう感じる？" },
  { after: 5, point: "「それな笑」の一言で、だれが何に賛成したことになる？" },
  { after: 7, point: "グループに入れてもらえない人がいるとき、自分にできることは？" }
];

function kanriPointAfter(shownCount) {
  for (var i = 0; i < kanriSteps.length; i++) {
    if (kanriSteps[i].after == shownCount) {
      return kanriSteps[i].point;
    }
  }
  return "";
}

// Where this classroom keeps the chat, for the teacher's notes.
function kanriChatFiles() {
  return [myFile, myRegiFile, myPermiFile];
}
