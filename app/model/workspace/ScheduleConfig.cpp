/*
 * Reads, writes and describes the triggers of scheduled jobs. There are two ways in: the decode
 * methods work on typed readers, while the fromFieldValue methods take loose JSON and give nothing
 * instead of failing. Absent and null fields are kept as empty optionals, so later choices can
 * tell "not set" from "set". summary picks the best source for one line and hands cron texts to
 * cronDescription, which uses the small time, weekday and ordinal helpers and returns the text
 * itself when no phrase fits.
 */
#include "ScheduleConfig.h"

#include "model/coding/CodingJSON.h"

#include "model/core/WholeNumber.h"

#include <cmath>
#include <cstdio>

namespace tarvik::model {

namespace {

const boost::json::value* member(const boost::json::object& o, std::string_view key) {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->value();
}

std::optional<QString> textMember(const boost::json::object& o, std::string_view key) {
    const auto* v = member(o, key);
    // A value of another kind counts as absent here, unlike in optionalText.
    if (!v || !v->is_string())
        return std::nullopt;
    const auto& s = v->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An optional text: absent or null gives nothing, a value of another kind fails.
std::optional<QString> optionalText(const KeyedReader& r, std::string_view key) {
    return r.optional<QString>(key);
}

// Turns 24-hour parts into a 12-hour time: "0" and "5" give "12:05 AM", "13" and "30" give "1:30
// PM", and hour 12 stays 12 with PM. If either part is no whole number, both are joined as they
// stand.
QString timeOf(const QString& h, const QString& m) {
    const auto hour = parseWholeNumber(h);
    const auto minute = parseWholeNumber(m);
    if (!hour || !minute)
        return h + u':' + m;
    const qint64 hour12 = *hour == 0 ? 12 : (*hour >= 13 ? *hour - 12 : *hour);
    // Large enough for two 64-bit numbers with sign, about 45 characters with the rest.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld %s", static_cast<long long>(hour12),
                  static_cast<long long>(*minute), *hour < 12 ? "AM" : "PM");
    return QString::fromLatin1(buffer);
}

QString weekdayName(const QString& w) {
    static const char16_t* const names[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    // Only a single digit from 0 (Sunday) to 6 is translated, which also keeps the table index in
    // range. Lists, ranges and names such as "1-5" come back unchanged.
    if (w.size() == 1 && w[0] >= u'0' && w[0] <= u'6')
        return QString::fromUtf16(names[w[0].unicode() - u'0']);
    return w;
}

QString ordinal(const QString& d) {
    // A day that does not parse counts as 1.
    const qint64 n = parseWholeNumber(d).value_or(1);
    const qint64 mod10 = n % 10;
    // The last two digits catch the exceptions: 21 ends in 1 and gives "21st", but 11 gives
    // "11th".
    const qint64 mod100 = n % 100;
    QString suffix = QStringLiteral("th");
    if (mod10 == 1 && mod100 != 11)
        suffix = QStringLiteral("st");
    else if (mod10 == 2 && mod100 != 12)
        suffix = QStringLiteral("nd");
    else if (mod10 == 3 && mod100 != 13)
        suffix = QStringLiteral("rd");
    return QString::number(n) + suffix;
}

} // namespace

// --- TriggerStep -------------------------------------------------------------------------------------

std::optional<TriggerStep> TriggerStep::fromFieldValue(const boost::json::value& value) {
    if (!value.is_object())
        return std::nullopt;
    const auto& o = value.get_object();
    // The title must be a text, though it may be empty.
    auto title = textMember(o, "title");
    if (!title)
        return std::nullopt;
    qint64 depth = 0;
    if (const auto* d = member(o, "depth")) {
        if (d->is_int64()) {
            depth = d->get_int64();
        } else if (d->is_uint64()) {
            // Past the signed range a whole number is a floating-point value to the cell's fields,
            // and one that no depth can hold.
            depth = 0;
        } else if (d->is_double()) {
            // Fractions are cut toward zero, so 2.9 becomes 2. The range check must come before
            // the cast, which is undefined for values that do not fit; the upper bound is
            // exclusive because it is 2^63, one more than qint64 can hold.
            const double x = std::trunc(d->get_double());
            // Non-finite or out-of-range depths have no meaning; they count as the top level.
            if (std::isfinite(x) && x >= -9223372036854775808.0 && x < 9223372036854775808.0)
                depth = static_cast<qint64>(x);
        }
    }
    return TriggerStep{*title, depth};
}

// --- AnchorRef ---------------------------------------------------------------------------------------

// Written by hand: each text has two spellings, the first that holds a value wins.
AnchorRef AnchorRef::decode(const KeyedReader& r) {
    // The first form whose key holds a value gives the text; a non-text value fails the read.
    auto firstOf = [&](std::string_view first, std::string_view second) -> std::optional<QString> {
        if (auto v = r.optional<QString>(first))
            return v;
        return r.optional<QString>(second);
    };
    AnchorRef a;
    const auto id = firstOf("asset_id", "assetId");
    // An empty "asset_id" still counts as a value in firstOf, so it fails here even if "assetId"
    // is filled. The line after dereferences `id` and relies on fail not returning.
    if (!id || id->isEmpty())
        r.fail(DecodingError::Kind::keyNotFound, "AnchorRef requires asset_id");
    a.assetId = *id;
    a.anchor = optionalText(r, "anchor");
    a.targetAssetId = firstOf("target_asset_id", "targetAssetId");
    a.name = optionalText(r, "name");
    return a;
}

void AnchorRef::encode(KeyedWriter& w) const {
    w.encode("asset_id", assetId);
    w.encode("anchor", anchor);
    w.encode("target_asset_id", targetAssetId);
    w.encode("name", name);
}

// The forgiving counterpart of decode: a value of the wrong kind under the first spelling leads on
// to the second instead of failing. An empty asset id still gives nothing, which keeps the rule
// that assetId is never empty.
std::optional<AnchorRef> AnchorRef::fromFieldValue(const boost::json::value& value) {
    if (!value.is_object())
        return std::nullopt;
    const auto& o = value.get_object();
    auto id = textMember(o, "asset_id");
    if (!id)
        id = textMember(o, "assetId");
    if (!id || id->isEmpty())
        return std::nullopt;
    AnchorRef a;
    a.assetId = *id;
    a.anchor = textMember(o, "anchor");
    a.targetAssetId = textMember(o, "target_asset_id");
    if (!a.targetAssetId)
        a.targetAssetId = textMember(o, "targetAssetId");
    a.name = textMember(o, "name");
    return a;
}

// --- ScheduleConfig ----------------------------------------------------------------------------------

ScheduleConfig ScheduleConfig::decode(const ValueReader& v) {
    ScheduleConfig c;
    if (!v.isObject())
        return c;
    const KeyedReader r = v.object();
    c.cron = r.lenient<QString>("cron");
    c.intervalSeconds = r.lenient<qint64>("interval_seconds");
    // The second argument is the value used when the key cannot be read, so a damaged entry counts
    // as enabled.
    c.enabled = r.lenient<bool>("enabled", true);
    c.prompt = r.lenient<QString>("prompt");
    c.anchors = r.lenient<std::vector<AnchorRef>>("anchors");
    c.runAs = r.lenient<QString>("run_as");
    c.scheduleSummary = r.lenient<QString>("schedule_summary");
    c.triggerKind = r.lenient<QString>("kind");
    c.inboundURL = r.lenient<QString>("inbound_url");
    c.runKind = r.lenient<QString>("run_kind");
    c.steps = r.lenient<std::vector<TriggerStep>>("steps");
    return c;
}

// Several keys differ from their field names, such as "kind" for triggerKind, and must match those
// in decode.
void ScheduleConfig::encode(ValueWriter& value) const {
    KeyedWriter w = value.object();
    w.encode("cron", cron);
    w.encode("enabled", enabled);
    w.encode("prompt", prompt);
    w.encode("anchors", anchors);
    w.encode("steps", steps);
    w.encode("interval_seconds", intervalSeconds);
    w.encode("run_as", runAs);
    w.encode("schedule_summary", scheduleSummary);
    w.encode("kind", triggerKind);
    w.encode("inbound_url", inboundURL);
    w.encode("run_kind", runKind);
}

// A set runKind decides alone: any text but "program" gives false, whatever the prompt holds. Only
// without it does a missing or empty prompt mean a program.
bool ScheduleConfig::isProgram() const {
    if (runKind)
        return *runKind == u"program";
    return !prompt || prompt->isEmpty();
}

// Takes the first source available: a non-empty ready-made summary, then the cron text, then the
// interval, and a general word when there is none.
QString ScheduleConfig::summary() const {
    if (scheduleSummary && !scheduleSummary->isEmpty())
        return *scheduleSummary;
    if (cron)
        return cronDescription(*cron);
    if (!intervalSeconds)
        return QStringLiteral("Scheduled");
    const qint64 n = *intervalSeconds;
    // The division drops the remainder: 5400 seconds is below a day and reads "Every 1 hr".
    if (n < 3600)
        return QStringLiteral("Every ") + QString::number(n / 60) + QStringLiteral(" min");
    if (n < 86400)
        return QStringLiteral("Every ") + QString::number(n / 3600) + QStringLiteral(" hr");
    return QStringLiteral("Every ") + QString::number(n / 86400) + QStringLiteral(" day");
}

// Drops a leading "TZ=" part, splits the rest and matches a few simple shapes. "TZ=UTC 30 9 * * 1"
// loses its zone, has "*" as day and "1" as weekday, and gives "Mon at 9:30 AM".
QString ScheduleConfig::cronDescription(const QString& cron) {
    QString text = cron;
    if (text.startsWith(u"TZ=")) {
        const auto blank = text.indexOf(u' ');
        if (blank >= 0)
            text = text.mid(blank + 1);
    }
    const QStringList pieces = text.split(u' ', Qt::SkipEmptyParts);
    // The phrases need exactly five fields; other texts return here, already without their zone.
    if (pieces.size() != 5)
        return text;
    const QString& m = pieces[0];
    const QString& h = pieces[1];
    const QString& d = pieces[2];
    const QString& w = pieces[4];
    auto star = [](const QString& p) { return p == u"*"; };
    if (star(m))
        return text;
    // With the hour open, only a fixed minute on every day has a phrase: "15 * * * *" gives "Every
    // hour at :15".
    if (star(h)) {
        if (star(d) && star(w))
            return QStringLiteral("Every hour at :") + m;
        return text;
    }
    // This case must come before the next two, since each of them tests only one of the day
    // fields.
    if (star(d) && star(w))
        return QStringLiteral("Daily at ") + timeOf(h, m);
    if (star(d))
        return weekdayName(w) + QStringLiteral(" at ") + timeOf(h, m);
    if (star(w))
        return QStringLiteral("Monthly on ") + ordinal(d) + QStringLiteral(" at ") + timeOf(h, m);
    // Day of month and weekday are both restricted, which has no phrase.
    return text;
}

ScheduleConfig::ScheduleConfig() noexcept = default;
ScheduleConfig::ScheduleConfig(const ScheduleConfig&) = default;
// Being noexcept lets std::vector move its elements rather than copy them when it grows.
ScheduleConfig::ScheduleConfig(ScheduleConfig&&) noexcept = default;
ScheduleConfig& ScheduleConfig::operator=(const ScheduleConfig&) = default;
ScheduleConfig& ScheduleConfig::operator=(ScheduleConfig&&) noexcept = default;
ScheduleConfig::~ScheduleConfig() = default;

} // namespace tarvik::model
