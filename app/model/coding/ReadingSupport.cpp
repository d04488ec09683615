#include "ReadingSupport.h"

namespace tarvik::model::reading {

std::string kindName(const boost::json::value& v) {
    switch (v.kind()) {
    case boost::json::kind::null:
        return "null";
    case boost::json::kind::bool_:
        return "a boolean";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
        return "a number";
    case boost::json::kind::string:
        return "a string";
    case boost::json::kind::array:
        return "an array";
    case boost::json::kind::object:
        return "an object";
    }
    return "a value";
}

std::string kindName(char tapeKind) {
    switch (tapeKind) {
    case 'n':
        return "null";
    case 't':
    case 'f':
        return "a boolean";
    case 'l':
    case 'u':
    case 'd':
        return "a number";
    case '"':
        return "a string";
    case '[':
        return "an array";
    case '{':
        return "an object";
    default:
        return "a value";
    }
}

std::string doubleText(double d) {
    return boost::json::serialize(boost::json::value(d));
}

std::size_t depthOf(const PathNode& node) {
    std::size_t depth = 0;
    for (const PathNode* n = &node; n->parent; n = n->parent)
        ++depth;
    return depth;
}

std::size_t depthLeftAt(const DecoderOptions& options, const PathNode& node) {
    if (!options.maxDepth)
        return SIZE_MAX;
    const std::size_t depth = depthOf(node);
    return depth >= options.maxDepth ? 0 : options.maxDepth - depth;
}

void requireDepthOfAll(std::vector<std::pair<const boost::json::value*, std::size_t>> pending,
                       std::size_t left, const PathNode& node) {
    if (left == SIZE_MAX)
        return;
    while (!pending.empty()) {
        const auto [v, depth] = pending.back();
        pending.pop_back();
        if (!v->is_array() && !v->is_object())
            continue;
        if (depth + 1 > left)
            throw DecodingError(DecodingError::Kind::dataCorrupted, node.toPath(),
                                DecodingError::kNestedTooDeeply);
        if (v->is_array()) {
            for (const auto& e : v->get_array())
                pending.emplace_back(&e, depth + 1);
        } else {
            for (const auto& m : v->get_object())
                pending.emplace_back(&m.value(), depth + 1);
        }
    }
}

void requireDepthAtMost(const boost::json::value& value, std::size_t left, const PathNode& node) {
    requireDepthOfAll({{&value, 0}}, left, node);
}

} // namespace tarvik::model::reading
