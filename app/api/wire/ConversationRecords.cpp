/*
 * Decodes a server message leniently, filling in the id and time when they are missing or of an
 * unusable type, and writes it back under one fixed set of keys.
 */
#include "ConversationRecords.h"

#include "model/coding/CodingJSON.h"

#include <QUuid>

namespace tarvik::api {

namespace {

QString messageId(const model::KeyedReader& r) {
    if (const auto v = r.find("id")) {
        if (v->isString())
            return v->text();
        // An integral number (also 42.0 or 1e2) gives its decimal digits.
        if (v->isNumber())
            if (const auto whole = v->tryDecode<qint64>())
                return QString::number(*whole);
    }
    // The id is fresh for each decode, so the same message without an id gets a different one when
    // read twice. A number with a fraction, such as 1.5, also ends here.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> textAt(const model::KeyedReader& r, std::string_view key) {
    // A value of another type counts as absent, so a numeric "createdAt" still lets "created_at"
    // be tried.
    if (const auto v = r.find(key); v && v->isString())
        return v->text();
    return std::nullopt;
}

} // namespace

ServerMessage ServerMessage::decode(const model::KeyedReader& r) {
    ServerMessage m;
    m.id = messageId(r);
    m.role = r.decode<QString>("role");
    m.content = r.decode<QString>("content");
    if (auto t = textAt(r, "createdAt"))
        m.createdAt = std::move(*t);
    else if (auto t2 = textAt(r, "created_at"))
        m.createdAt = std::move(*t2);
    else if (auto t3 = textAt(r, "timestamp"))
        m.createdAt = std::move(*t3);
    else
        m.createdAt = model::formatISO8601(model::TKDate::systemNow(), false);
    m.fileUrls = r.lenient<std::vector<QString>>("fileUrls");
    return m;
}

void ServerMessage::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("role", role);
    w.encode("content", content);
    // Whichever key the time was read from, it is written as "createdAt".
    w.encode("createdAt", createdAt);
    w.encode("fileUrls", fileUrls);
}

} // namespace tarvik::api
