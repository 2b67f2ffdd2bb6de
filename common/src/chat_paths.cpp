/*
 * Builds three script lines, each declaring a variable as a double-quoted literal holding a file
 * path in the work folder's data/kyouzai/contents/gurucha folder; every line ends in CR LF.
 */
#include "quilvane/chat_paths.h"

#include <cstdio>

namespace quilvane {

namespace {

// A path as the body of a double-quoted script string literal.
std::string ScriptLiteralBody(const std::string& path) {
    std::string out;
    for (char c : path) {
        unsigned char u = static_cast<unsigned char>(c);
        // A backslash or quote left bare would end or alter the literal, so each gets a leading
        // backslash.
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string ChatPathLines(const std::string& workFolder) {
    const std::string folder = workFolder + "/data/kyouzai/contents/gurucha/";
    const struct {
        const char* variable;
        const char* file;
    } lines[] = {{"myFile", "gurucha.txt"}, {"myRegiFile", "myregilist.txt"}, {"myPermiFile", "writenow.txt"}};
    std::string out;
    for (const auto& line : lines)
        out += std::string("var ") + line.variable + "=\"" + ScriptLiteralBody(folder + line.file) + "\";\r\n";
    return out;
}

}  // namespace quilvane
