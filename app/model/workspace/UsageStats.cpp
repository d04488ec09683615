#include "UsageStats.h"

#include "RelativeDateFormatter.h"
#include "TextUnits.h"

#include <QDate>

namespace tarvik::model {

namespace {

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

UsageTotals UsageTotals::decode(const KeyedReader& r) {
    return {r.decode<qint64>("inputTokens"),  r.decode<qint64>("outputTokens"),
            r.decode<qint64>("totalTokens"),  r.decode<double>("estimatedCost"),
            r.decode<qint64>("requestCount"), r.optional<bool>("hasEstimates")};
}
void UsageTotals::encode(KeyedWriter& w) const {
    w.encode("inputTokens", inputTokens);
    w.encode("outputTokens", outputTokens);
    w.encode("totalTokens", totalTokens);
    w.encode("estimatedCost", estimatedCost);
    w.encode("requestCount", requestCount);
    w.encode("hasEstimates", hasEstimates);
}

CostAccountUsage CostAccountUsage::decode(const KeyedReader& r) {
    return {r.decode<QString>("name"), r.decode<double>("cost"), r.decode<qint64>("requestCount")};
}
void CostAccountUsage::encode(KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("cost", cost);
    w.encode("requestCount", requestCount);
}

ProviderUsage ProviderUsage::decode(const KeyedReader& r) {
    return {r.decode<QString>("provider"), r.decode<double>("cost"), r.decode<qint64>("requestCount"),
            r.decode<bool>("hasEstimates"), r.optional<std::vector<CostAccountUsage>>("accounts")};
}
void ProviderUsage::encode(KeyedWriter& w) const {
    w.encode("provider", provider);
    w.encode("cost", cost);
    w.encode("requestCount", requestCount);
    w.encode("hasEstimates", hasEstimates);
    w.encode("accounts", accounts);
}

ModelUsage ModelUsage::decode(const KeyedReader& r) {
    return {r.decode<QString>("model"), r.decode<qint64>("inputTokens"), r.decode<qint64>("outputTokens"),
            r.decode<double>("cost"), r.decode<qint64>("requestCount")};
}
void ModelUsage::encode(KeyedWriter& w) const {
    w.encode("model", model);
    w.encode("inputTokens", inputTokens);
    w.encode("outputTokens", outputTokens);
    w.encode("cost", cost);
    w.encode("requestCount", requestCount);
}

DailyUsage DailyUsage::decode(const KeyedReader& r) {
    return {r.decode<QString>("date"), r.decode<qint64>("inputTokens"), r.decode<qint64>("outputTokens"),
            r.decode<double>("cost"), r.decode<qint64>("requestCount")};
}
void DailyUsage::encode(KeyedWriter& w) const {
    w.encode("date", date);
    w.encode("inputTokens", inputTokens);
    w.encode("outputTokens", outputTokens);
    w.encode("cost", cost);
    w.encode("requestCount", requestCount);
}

QString DailyUsage::shortDate(const QLocale& locale) const {
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return date;
    return locale.toString(day, QStringLiteral("MMM d"));
}

JobUsage JobUsage::decode(const KeyedReader& r) {
    return {r.decode<QString>("jobId"),     r.decode<QString>("title"),      r.decode<QString>("model"),
            r.decode<QString>("createdAt"), r.decode<qint64>("inputTokens"), r.decode<qint64>("outputTokens"),
            r.decode<double>("cost"),       r.decode<qint64>("requestCount")};
}
void JobUsage::encode(KeyedWriter& w) const {
    w.encode("jobId", jobId);
    w.encode("title", title);
    w.encode("model", model);
    w.encode("createdAt", createdAt);
    w.encode("inputTokens", inputTokens);
    w.encode("outputTokens", outputTokens);
    w.encode("cost", cost);
    w.encode("requestCount", requestCount);
}

QString JobUsage::relativeDate(TKDate now, const QLocale& locale) const {
    const auto created = parseISO8601Flexible(createdAt);
    if (!created)
        return createdAt;
    return fullRelativeFormatter().string(*created, now, locale);
}

UserUsage UserUsage::decode(const KeyedReader& r) {
    return {r.optional<QString>("userId"), r.decode<QString>("name"), r.decode<qint64>("jobCount"),
            r.decode<qint64>("privateJobCount"), r.decode<double>("cost")};
}
void UserUsage::encode(KeyedWriter& w) const {
    w.encode("userId", userId);
    w.encode("name", name);
    w.encode("jobCount", jobCount);
    w.encode("privateJobCount", privateJobCount);
    w.encode("cost", cost);
}

SceneSpend SceneSpend::decode(const KeyedReader& r) {
    return {r.optional<QString>("sceneId"), r.optional<QString>("name"), r.decode<bool>("private"),
            r.decode<double>("cost"), r.decode<qint64>("requestCount")};
}
void SceneSpend::encode(KeyedWriter& w) const {
    w.encode("sceneId", sceneId);
    w.encode("name", name);
    w.encode("private", isPrivate);
    w.encode("cost", cost);
    w.encode("requestCount", requestCount);
}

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
    const QStringList pieces = text.split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? text : pieces.back();
}

QString accountDisplayName(const QString& text) {
    QString label = modelShortName(text);
    label.replace(u'_', u' ');
    label.replace(u'-', u' ');
    QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        word = capitalizedFirst(word);
    return words.join(u' ');
}

} // namespace tarvik::model
