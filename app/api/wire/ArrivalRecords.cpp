#include "ArrivalRecords.h"

namespace tarvik::api {

namespace {

// Spaces and tabs off both ends; line breaks stay.
QString trimmedName(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString Arrival::message() const {
    const QString place = sceneId == worldId ? worldName : sceneName + QStringLiteral(" in ") + worldName;
    if (addedByName) {
        const QString who = trimmedName(*addedByName);
        if (!who.isEmpty())
            return who + QStringLiteral(" added you to ") + place;
    }
    return QStringLiteral("You were added to ") + place;
}

Arrival Arrival::decode(const model::KeyedReader& r) {
    Arrival a;
    a.sceneId = r.decode<QString>("sceneId");
    a.sceneName = r.decode<QString>("sceneName");
    a.sceneSlug = r.optional<QString>("sceneSlug");
    a.worldId = r.decode<QString>("worldId");
    a.worldName = r.decode<QString>("worldName");
    a.worldSlug = r.optional<QString>("worldSlug");
    a.role = r.optional<QString>("role");
    a.addedByName = r.optional<QString>("addedByName");
    a.addedAt = r.optional<model::TKDate>("addedAt");
    return a;
}

void Arrival::encode(model::KeyedWriter& w) const {
    w.encode("sceneId", sceneId);
    w.encode("sceneName", sceneName);
    w.encode("sceneSlug", sceneSlug);
    w.encode("worldId", worldId);
    w.encode("worldName", worldName);
    w.encode("worldSlug", worldSlug);
    w.encode("role", role);
    w.encode("addedByName", addedByName);
    w.encode("addedAt", addedAt);
}

ArrivalsResponse ArrivalsResponse::decode(const model::KeyedReader& r) {
    return {r.decode<std::vector<Arrival>>("arrivals")};
}

WorldRow WorldRow::decode(const model::KeyedReader& r) {
    return {r.asValue().decode<ServerOrganizationSummary>(), r.optional<QString>("userRole")};
}

} // namespace tarvik::api
