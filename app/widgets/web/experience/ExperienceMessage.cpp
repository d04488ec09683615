/*
 * Turns what an experience page posted into an ExperienceMessage. JSON text enters at
 * readExperienceMessage, which decodes it and passes the value on to experienceMessage; a value
 * decoded elsewhere enters there directly, so both routes meet the same checks.
 */
#include "widgets/web/experience/ExperienceMessage.h"

#include "model/coding/CodingJSON.h"

namespace tarvik::widgets::web {

namespace {

// An absent key and a value of another kind both give none, while an empty JSON string gives an
// empty text.
std::optional<QString> textAt(const boost::json::object& body, std::string_view key) {
    const auto* value = body.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

std::optional<ExperienceMessage> readExperienceMessage(QByteArrayView json) {
    boost::json::value value;
    try {
        value = model::plainJSONDecoder().decode<boost::json::value>(
            std::string_view(json.data(), std::size_t(json.size())));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return experienceMessage(value);
}

std::optional<ExperienceMessage> experienceMessage(const boost::json::value& posted) {
    if (!posted.is_object() || posted.get_object().empty())
        return std::nullopt;
    const boost::json::object& body = posted.get_object();
    const auto type = textAt(body, "type");
    if (!type)
        return std::nullopt;
    ExperienceMessage m;
    m.type = *type;
    m.content = textAt(body, "content");
    m.title = textAt(body, "title");
    m.command = textAt(body, "command");
    // Integer and floating kinds both count as numbers here: 300 and 300.0 give the same height.
    if (const auto* height = body.if_contains("height"); height && height->is_number())
        m.height = height->to_number<double>();
    m.body = body;
    return m;
}

} // namespace tarvik::widgets::web
