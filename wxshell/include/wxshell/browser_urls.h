#pragma once
#include <functional>
#include <string>
#include <string_view>

// How the browser layer turns what the programs pass into URLs WebKit loads, and what WebKit
// reports into the URLs the programs match page names against. No wx here.
namespace wxshell {

// A file URL with its path percent-decoded ("file:///tmp/a b/x.html"), so page names match
// as text; a query or fragment stays as WebKit sent it (a GET submit's query holds the page's
// own Shift_JIS bytes). Other URLs are returned unchanged.
std::string ReportedUrl(std::string_view url);

// The URL to load for a Navigate target: a URL with a scheme goes as it is (a file URL is
// re-encoded, so a decoded one the layer reported can be passed back); an absolute path
// becomes a file URL; a relative name resolves against the folder of the current document
// when that is a local file, else against the working folder. "\" counts as "/".
// `currentLocation` is asked only for a relative name.
std::string LoadableUrl(std::string_view target, const std::function<std::string()>& currentLocation);

}  // namespace wxshell
