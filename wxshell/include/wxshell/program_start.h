#pragma once

namespace wxshell {

// What every program of the system does first in OnInit, before any window exists: the
// user's locale (wx on GTK leaves "C", in which non-ASCII narrow text is lost), the quiet log
// target, and WebKit without compositing (steadier under Xvfb) unless the environment says
// otherwise.
void PrepareProgramStart();

}  // namespace wxshell
