/*
 * Turns the collected findings into the program's output, as plain text or as one JSON object.
 * Both reports walk the same findings in the order they were added, so a change to what is
 * reported has to be made in both. Only the JSON form lists the checks one by one; the text form
 * gives their number, and only when nothing was found.
 */
#include "tools/kwcheck/Findings.h"

#include <cstdio>

namespace kw::kwcheck {
namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned, the bytes of UTF-8 letters are 0x80 and above. As signed values they could
    // be negative, pass the test for less than 0x20 and be escaped like control bytes.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    // Control bytes by their code; UTF-8 passes as it stands.
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace

std::string TextReport(const Findings& findings, const std::string& folder) {
    std::string out;
    for (const Finding& f : findings.list) out += f.file + ": " + f.message + "\n";
    const std::size_t n = findings.list.size();
    if (n == 0) {
        out += "kwcheck: " + folder + " is sound (" + std::to_string(findings.checked.size()) +
               " checks)\n";
    } else {
        out += "kwcheck: " + folder + " is not sound: " + std::to_string(n) +
               (n == 1 ? " finding\n" : " findings\n");
    }
    return out;
}

std::string JsonReport(const Findings& findings, const std::string& folder) {
    std::string out = "{\"folder\":" + JsonString(folder) +
                      ",\"sound\":" + (findings.Sound() ? "true" : "false") + ",\"findings\":[";
    for (std::size_t i = 0; i < findings.list.size(); ++i) {
        const Finding& f = findings.list[i];
        // The std::string is needed because two plain literals cannot be joined with +.
        out += (i ? "," : "") + std::string("{\"file\":") + JsonString(f.file) +
               ",\"message\":" + JsonString(f.message) + "}";
    }
    out += "],\"checked\":[";
    for (std::size_t i = 0; i < findings.checked.size(); ++i)
        out += (i ? "," : "") + JsonString(findings.checked[i]);
    return out + "]}\n";
}

}  // namespace kw::kwcheck
