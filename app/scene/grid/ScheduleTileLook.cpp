/*
 * Reads a schedule cell's loosely typed fields into a typed look, words the time until its next
 * run, and packs the look into a map for QML. The small helpers turn a missing or wrongly typed
 * field into an empty or zero value, so scheduleTileLook() only has to choose defaults. The paused
 * flag is settled first because the status colour, next run and failure line all depend on it.
 */
#include "ScheduleTileLook.h"

#include "model/coding/CodingJSON.h"

#include <cmath>

namespace tarvik::scene::grid {

namespace {

// The pointer leads into the asset's own fields, so it must not outlive the asset.
const model::AnyCodable* field(const model::Asset& asset, const char* key) {
    return asset.fields ? asset.fields->find(QLatin1String(key)) : nullptr;
}

std::optional<QString> textField(const model::Asset& asset, const char* key) {
    const model::AnyCodable* v = field(asset, key);
    return v ? v->textValue() : std::nullopt;
}

qint64 statCount(const model::Asset& asset, const char* key) {
    const model::AnyCodable* stats = field(asset, "stats");
    if (!stats || !stats->json().is_object())
        return 0;
    const boost::json::object& o = stats->json().as_object();
    // Only a signed JSON integer is taken: a count stored as "3" or 3.0 reads as 0.
    const auto it = o.find(key);
    if (it == o.end() || !it->value().is_int64())
        return 0;
    return it->value().as_int64();
}

} // namespace

ScheduleTileLook scheduleTileLook(const model::Asset& asset) {
    ScheduleTileLook l;
    l.accentHex = asset.color.value_or(QStringLiteral("8B5CF6"));
    l.symbol = asset.icon.value_or(QStringLiteral("clock.arrow.2.circlepath"));
    // Only a readable false pauses the schedule; with the field missing or not a boolean it counts
    // as running.
    if (const model::AnyCodable* enabled = field(asset, "enabled"))
        if (const auto b = enabled->boolValue())
            l.paused = !*b;
    const QString status = textField(asset, "current_status").value_or(QStringLiteral("unknown"));
    if (!l.paused) {
        if (status == u"healthy")
            l.statusHex = QStringLiteral("3FB950");
        else if (status == u"failing")
            l.statusHex = QStringLiteral("F85149");
        else if (status == u"degraded")
            l.statusHex = QStringLiteral("FF9500");
    }
    l.summary = textField(asset, "schedule_summary").value_or(QStringLiteral("Scheduled"));
    if (!l.paused)
        if (const auto next = textField(asset, "next_run_at"))
            l.nextRunAt = model::parseISO8601(*next, true);
    l.runs = statCount(asset, "total_runs");
    l.fails = statCount(asset, "fail_count");
    // A missing status compares unequal to "failed", so no separate test for it is needed.
    const bool failed = textField(asset, "last_run_status") == QStringLiteral("failed");
    if (failed && !l.paused) {
        const std::optional<QString> error = textField(asset, "last_error");
        if (error && !error->isEmpty())
            l.failureLine = error->section(u'\n', 0, 0);
        else
            l.failureLine = QStringLiteral("Last run failed");
    }
    return l;
}

QString nextRunText(model::TKDate next, model::TKDate reference) {
    const double d = next.secondsSinceReferenceDate - reference.secondsSinceReferenceDate;
    // The fraction is cut off toward zero, so 0.9 seconds ahead already reads "now", as does any
    // time in the past.
    const qint64 s = qint64(std::trunc(d));
    if (s <= 0)
        return QStringLiteral("now");
    // Seconds run on to 119 so that minutes begin at 2: 119 gives "in 119s" and 120 gives "in 2m".
    if (s <= 119)
        return u"in " + QString::number(s) + u's';
    if (s <= 3599)
        return u"in " + QString::number(s / 60) + u'm';
    // Units are cut, not rounded: 5400 seconds give "in 1h 30m" and 86399 give "in 23h 59m". In
    // the days form below, 183600 seconds give "in 2d 3h".
    if (s <= 86399)
        return u"in " + QString::number(s / 3600) + u"h " + QString::number((s / 60) % 60) + u'm';
    return u"in " + QString::number(s / 86400) + u"d " + QString::number((s / 3600) % 24) + u'h';
}

QVariantMap scheduleTileMap(const ScheduleTileLook& l) {
    return {{QStringLiteral("accent"), l.accentHex},
            {QStringLiteral("symbol"), l.symbol},
            {QStringLiteral("paused"), l.paused},
            {QStringLiteral("statusHex"), l.statusHex},
            {QStringLiteral("summary"), l.summary},
            {QStringLiteral("nextRunAt"), l.nextRunAt ? QVariant(l.nextRunAt->unixSeconds()) : QVariant()},
            {QStringLiteral("runs"), l.runs},
            {QStringLiteral("fails"), l.fails},
            {QStringLiteral("failureLine"), l.failureLine ? QVariant(*l.failureLine) : QVariant()}};
}

} // namespace tarvik::scene::grid
