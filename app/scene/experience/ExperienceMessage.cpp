/*
 * Decodes a page's JSON text and copies the known keys into typed fields, keeping the whole object
 * beside them so that receivers can read keys without a field of their own.
 */
#include "ExperienceMessage.h"

#include "model/coding/CodingJSON.h"

namespace tarvik::scene::experience {

namespace {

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
        // Text that does not decode ends here as none, so the exception never reaches the caller.
        return std::nullopt;
    }
    if (!value.is_object() || value.get_object().empty())
        return std::nullopt;
    boost::json::object& body = value.get_object();
    const auto type = textAt(body, "type");
    if (!type)
        return std::nullopt;
    ExperienceMessage m;
    m.type = *type;
    m.content = textAt(body, "content");
    m.title = textAt(body, "title");
    m.command = textAt(body, "command");
    if (const auto* height = body.if_contains("height"); height && height->is_number())
        m.height = height->to_number<double>();
    // Moved last because the lookups above read from body; the fields already filled hold their
    // own copies.
    m.body = std::move(body);
    return m;
}

} // namespace tarvik::scene::experience
