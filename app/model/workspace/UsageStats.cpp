/*
 * Reads and writes usage reports and turns their raw texts into row labels. Decoding and encoding
 * spell out the same keys by hand, so a field added to one has to be added to the other. Labels
 * are worked out on demand from the stored texts, and a date text that cannot be parsed is shown
 * as it came.
 */
#include "UsageStats.h"

#include "RelativeDateFormatter.h"
#include "TextUnits.h"

#include <QDate>

namespace tarvik::model {

namespace {

// Text goes through the flexible ISO 8601 parser, and text it rejects is reported as corrupted
// data. A value that is not text is left to v.date(), the decoder's own rule.
TKDate periodDate(const KeyedReader& r, std::string_view key) {
    const ValueReader v = r.at(key);
    if (v.isString()) {
        const QString text = v.text();
        if (auto d = parseISO8601Flexible(text))
            return *d;
        v.fail(DecodingError::Kind::dataCorrupted, "Expected date string to be ISO8601-formatted.");
    }
    return v.date();
}

} // namespace

// The pattern fixes the order of month and day; the locale changes the month's name, not the
// arrangement.
QString DailyUsage::shortDate(const QLocale& locale) const {
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return date;
    return locale.toString(day, QStringLiteral("MMM d"));
}

QString JobUsage::relativeDate(TKDate now, const QLocale& locale) const {
    const auto created = parseISO8601Flexible(createdAt);
    if (!created)
        return createdAt;
    return fullRelativeFormatter().string(*created, now, locale);
}

// Written by hand: the period bounds take ISO text with or without fractions whatever the decoder's
// date rule, which no field policy expresses.
UsageStats UsageStats::decode(const KeyedReader& r) {
    UsageStats s;
    s.scope = r.decode<UsageScope>("scope");
    s.id = r.decode<QString>("id");
    s.period = r.decode<QString>("period");
    s.periodStart = periodDate(r, "periodStart");
    s.periodEnd = periodDate(r, "periodEnd");
    s.totals = r.decode<UsageTotals>("totals");
    s.byProvider = r.optional<std::vector<ProviderUsage>>("byProvider");
    s.byModel = r.optional<std::vector<ModelUsage>>("byModel");
    s.byDay = r.optional<std::vector<DailyUsage>>("byDay");
    s.byJob = r.optional<std::vector<JobUsage>>("byJob");
    s.byUser = r.optional<std::vector<UserUsage>>("byUser");
    s.byScene = r.optional<std::vector<SceneSpend>>("byScene");
    return s;
}

void UsageStats::encode(KeyedWriter& w) const {
    w.encode("scope", scope);
    w.encode("id", id);
    w.encode("period", period);
    w.encode("periodStart", periodStart);
    w.encode("periodEnd", periodEnd);
    w.encode("totals", totals);
    w.encode("byProvider", byProvider);
    w.encode("byModel", byModel);
    w.encode("byDay", byDay);
    w.encode("byJob", byJob);
    w.encode("byUser", byUser);
    w.encode("byScene", byScene);
}

QString modelShortName(const QString& text) {
    // Skipping empty parts makes "acme/model/" give "model"; a text of slashes alone has no pieces
    // and comes back whole.
    const QStringList pieces = text.split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? text : pieces.back();
}

QString accountDisplayName(const QString& text) {
    QString label = modelShortName(text);
    label.replace(u'_', u' ');
    label.replace(u'-', u' ');
    QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    // "team_red-main" has become "team", "red", "main" by now. Only first characters change, so
    // "myTeam" becomes "MyTeam".
    for (QString& word : words)
        word = capitalizedFirst(word);
    return words.join(u' ');
}

} // namespace tarvik::model
