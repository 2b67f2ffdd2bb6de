#pragma once

namespace wxshell {

// What every program of the system does first in OnInit, before any window exists: the
// user's locale (wx on GTK leaves "C", in which non-ASCII narrow text is lost) and the quiet
// log target. WebKit keeps its compositing mode: without it, an X input method (GTK's default
// module in a Japanese locale) gives the view a window of its own, which WebKit then never
// draws again.
void PrepareProgramStart();

}  // namespace wxshell
