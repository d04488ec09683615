/*
 * Searches a JSON value depth first for secrets and stops at the first match. Strings, member
 * names and numbers are compared as text, case-sensitively; booleans and null do not match.
 */
#include "services/secrets/SecretReveal.h"

#include <boost/json/serialize.hpp>

namespace tarvik::services {

namespace {

QString fromJSON(const boost::json::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

bool revealsSecret(const boost::json::value& value, const QStringList& secrets) {
    if (secrets.isEmpty())
        return false;
    const auto holds = [&](const QString& text) {
        for (const QString& secret : secrets) {
            // Every text contains the empty string, so an empty secret would match everything.
            if (secret.isEmpty())
                continue;
            // The secret "abc" matches only the text "abc", not "abcd", while "abcd" also matches
            // inside "xabcdx".
            if (secret.size() < 4 ? text == secret : text.contains(secret))
                return true;
        }
        return false;
    };
    if (value.is_string())
        return holds(fromJSON(value.get_string()));
    if (value.is_array()) {
        for (const auto& item : value.get_array())
            if (revealsSecret(item, secrets))
                return true;
        return false;
    }
    if (value.is_object()) {
        for (const auto& member : value.get_object()) {
            if (holds(fromJSON(member.key())) || revealsSecret(member.value(), secrets))
                return true;
        }
        return false;
    }
    // A number written as text.
    if (value.is_number())
        return holds(QString::fromStdString(boost::json::serialize(value)));
    return false;
}

} // namespace tarvik::services
