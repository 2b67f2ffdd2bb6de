//quilvaneChatPaths
var chatFieldSeparator = "<>";

function chatEscape(text) {
  return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

function chatPadTwo(n) {
  return (n < 10 ? "0" : "") + n;
}

function chatTimeText(date) {
  return date.getHours() + ":" + chatPadTwo(date.getMinutes());
}

// One stored chat line: name, time and message between separators.
function chatJoinLine(name, time, message) {
  return [name, time, message].join(chatFieldSeparator);
}

function chatSplitLine(line) {
  var fields = String(line).split(chatFieldSeparator);
  return { name: fields[0] || "", time: fields[1] || "", message: fields.slice(2).join(chatFieldSeparator) };
}

// A message as a speech bubble; one's own messages sit on the right.
function chatBubble(entry, ownName) {
  var side = entry.name == ownName ? "mine" : "theirs";
  return "<div class=\"bubble " + side + "\"><span class=\"who\">" + chatEscape(entry.name) +
    "</span><span class=\"text\">" + chatEscape(entry.message) + "</span><span class=\"time\">" +
    chatEscape(entry.time) + "</span></div>";
}
