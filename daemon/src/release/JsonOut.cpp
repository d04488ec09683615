/*
 * Turns a result value into compact JSON by visiting the variant and appending to one shared
 * string. Objects recurse through dump_to, so nested results land in the same buffer, and both
 * keys and string values pass through append_string for escaping.
 */
#include "release/JsonOut.h"

#include "common/JsonString.h"
#include "common/Utf8Sequence.h"

namespace tarvikd::release {

namespace {

// Release results carry file names and server texts as they come; invalid UTF-8 becomes U+FFFD.
void append_string(std::string& out, const std::string& raw) {
    append_json_string(out, utf8_lossy(raw));
}

} // namespace

void JsonValue::dump_to(std::string& out) const {
    struct Visitor {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(std::uint64_t n) const { out += std::to_string(n); }
        void operator()(const std::string& s) const { append_string(out, s); }
        void operator()(const std::shared_ptr<JsonObject>& o) const {
            out.push_back('{');
            bool first = true;
            for (const auto& [key, value] : *o) {
                // The comma goes before each member but the first, so an empty object prints {}
                // and two members print as {"a":1,"b":true}.
                if (!first)
                    out.push_back(',');
                first = false;
                append_string(out, key);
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
