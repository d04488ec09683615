/*
 * Builds the banner sentence of an arrival and reads a world-list row, whose summary and role
 * share one flat object.
 */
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
    // Equal ids mark an arrival for the world itself, so no scene is named.
    const QString place = sceneId == worldId ? worldName : sceneName + QStringLiteral(" in ") + worldName;
    if (addedByName) {
        const QString who = trimmedName(*addedByName);
        // A name made only of blanks counts as nobody.
        if (!who.isEmpty())
            return who + QStringLiteral(" added you to ") + place;
    }
    return QStringLiteral("You were added to ") + place;
}

WorldRow WorldRow::decode(const model::KeyedReader& r) {
    // The summary is decoded from the same object that holds "userRole", not from a nested key.
    return {r.asValue().decode<ServerOrganizationSummary>(), r.optional<QString>("userRole")};
}

} // namespace tarvik::api
