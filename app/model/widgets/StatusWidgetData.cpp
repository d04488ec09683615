/*
 * Turns a status object of several possible shapes into one state, one message and optional
 * extras. Decoding collects candidates in order of preference and the first non-blank one wins;
 * fixed texts fill what is still missing. Encoding writes the flat form only, so a nested object
 * does not come back as one.
 */
#include "StatusWidgetData.h"

namespace tarvik::model {

namespace {

// The member as text, or nothing when it is absent or holds anything else.
std::optional<QString> textMember(const KeyedReader& r, std::string_view key) {
    auto v = r.find(key);
    if (!v || !v->isString())
        return std::nullopt;
    return v->text();
}

// Once `chosen` is set, later calls change nothing, so the order of the calls is the order of
// preference.
void takeFirstNonBlank(std::optional<QString>& chosen, const std::optional<QString>& candidate) {
    if (!chosen && candidate && !StatusWidgetData::isBlank(*candidate))
        chosen = candidate;
}

} // namespace

// Empty text counts as blank, while a lone line break does not and would be chosen.
bool StatusWidgetData::isBlank(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char('\t') && c.category() != QChar::Separator_Space)
            return false;
    return true;
}

StatusWidgetData StatusWidgetData::decode(const KeyedReader& r) {
    std::optional<NestedStatus> nested;
    // A "status" that is plain text is passed over here.
    if (auto v = r.find("status"); v && v->isObject())
        nested = v->tryDecode<NestedStatus>();

    std::optional<QString> state;
    takeFirstNonBlank(state, textMember(r, "state"));
    if (nested)
        takeFirstNonBlank(state, nested->state);

    std::optional<QString> message;
    takeFirstNonBlank(message, textMember(r, "message"));
    if (nested)
        takeFirstNonBlank(message, nested->message);
    // With a blank "message", no nested one and "detail" holding "Disk full", the message becomes
    // "Disk full" and "label" is not used.
    takeFirstNonBlank(message, textMember(r, "detail"));
    takeFirstNonBlank(message, textMember(r, "label"));
    takeFirstNonBlank(message, textMember(r, "title"));

    StatusWidgetData d;
    d.state = state ? *state : QStringLiteral("unknown");
    d.message = message ? *message : QStringLiteral("No status");
    d.details = r.lenient<std::vector<KeyValuePair>>("details");
    d.url = textMember(r, "url");
    return d;
}

void StatusWidgetData::encode(KeyedWriter& w) const {
    w.encode("state", state);
    w.encode("message", message);
    w.encode("details", details);
    w.encode("url", url);
}

} // namespace tarvik::model
