/*
 * Reads members of a raw JSON object by trying keys in the caller's order and passing over values
 * of the wrong kind. Every lookup goes through one reader that uses the shared decoder's options.
 */
#include "widgets/payload/RawFields.h"

#include <cmath>

namespace tarvik::widgets {

QString rawText(const boost::json::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

RawFields::RawFields(const boost::json::object& object)
    : m_reader(object, model::sharedJSONDecoder().options(), model::PathNode{}) {}

std::optional<RawFields> RawFields::of(const boost::json::value& value) {
    if (!value.is_object())
        return std::nullopt;
    return RawFields(value.get_object());
}

QString RawFields::text(std::initializer_list<std::string_view> keys) const {
    for (auto key : keys) {
        const auto* v = member(key);
        if (v && v->is_string()) {
            QString t = rawText(v->get_string());
            // Trimming only tests for blankness; the text is returned with its spaces. A blank
            // first key lets the next one answer.
            if (!t.trimmed().isEmpty())
                return t;
        }
    }
    return {};
}

std::optional<double> RawFields::number(std::initializer_list<std::string_view> keys) const {
    for (auto key : keys) {
        const auto* v = member(key);
        if (v && v->is_number()) {
            // Integers convert too, so 3 reads as 3.0.
            const double d = v->to_number<double>();
            if (std::isfinite(d))
                return d;
        }
    }
    return std::nullopt;
}

bool RawFields::flag(std::string_view key) const {
    const auto* v = member(key);
    // Only a JSON true counts: the number 1 and the text "true" read as false.
    return v && v->is_bool() && v->get_bool();
}

} // namespace tarvik::widgets
