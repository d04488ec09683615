/*
 * Builds JSON string literals byte by byte; the form that returns a string only wraps the
 * appending one.
 */
#include "common/JsonString.h"

namespace tarvikd {

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would otherwise be negative, pass the test for
        // c < 0x20 and be escaped.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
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
            if (c < 0x20) {
                // Two digits suffice below 0x20: 0x1F gives 1 and f after the fixed zeros.
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

std::string json_string(std::string_view text) {
    std::string out;
    // Room for the text and both quotes; escapes can still make it grow.
    out.reserve(text.size() + 2);
    append_json_string(out, text);
    return out;
}

} // namespace tarvikd
