#include "release/JsonOut.h"

#include "common/Utf8Sequence.h"

namespace tarvikd::release {

void append_json_string(std::string& out, const std::string& raw) {
    const std::string text = utf8_lossy(raw);
    static const char* hex = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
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
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

void JsonValue::dump_to(std::string& out) const {
    struct Visitor {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(std::uint64_t n) const { out += std::to_string(n); }
        void operator()(const std::string& s) const { append_json_string(out, s); }
        void operator()(const std::shared_ptr<JsonObject>& o) const {
            out.push_back('{');
            bool first = true;
            for (const auto& [key, value] : *o) {
                if (!first)
                    out.push_back(',');
                first = false;
                append_json_string(out, key);
                out.push_back(':');
                value.dump_to(out);
            }
            out.push_back('}');
        }
    };
    std::visit(Visitor{out}, v_);
}

std::string JsonValue::dump() const {
    std::string out;
    dump_to(out);
    return out;
}

} // namespace tarvikd::release
