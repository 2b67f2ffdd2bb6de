//quilvaneChatPaths
var chatOwnName = "あなた";

// The group of the lesson and what its members write, in order.
var chatMembers = ["あなた", "ミホ", "ケンタ", "サキ", "ユウト"];
var chatScript = [
  chatJoinLine("ミホ", "19:02", "明日の班の発表、資料できた？"),
  chatJoinLine("ケンタ", "19:03", "できたよー"),
  chatJoinLine("サキ", "19:05", "アヤカまだ出してないよね"),
  chatJoinLine("ユウト", "19:05", "いつもおそいよな"),
  chatJoinLine("ケンタ", "19:06", "もうアヤカぬきでやればよくない？"),
  chatJoinLine("サキ", "19:06", "それな笑"),
  chatJoinLine("ミホ", "19:08", "このグループにアヤカ入れてないし、気づかないでしょ")
];

// Ways the student may answer, each with what happens next.
var chatChoices = [
  { text: "「それな笑」と送る", result: "あなたも悪口に加わったことになります。グループのやりとりは、画面を写されて本人に届くこともあります。" },
  { text: "何も書かずに見ているだけ", result: "既読がつくと、みんなは「あなたも賛成」と受け取るかもしれません。" },
  { text: "「アヤカにも声かけようよ」と送る", result: "一言で流れが変わることがあります。言いにくいときは、先生やおうちの人に相談しましょう。" }
];
