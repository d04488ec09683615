#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace tarvik::model {

// What a usage report covers.
enum class UsageScope { org, scene, conversation, user };

template <> struct EnumTraits<UsageScope> {
    static constexpr std::array<EnumText<UsageScope>, 4> table{{{UsageScope::org, "org"},
                                                                {UsageScope::scene, "scene"},
                                                                {UsageScope::conversation, "conversation"},
                                                                {UsageScope::user, "user"}}};
    static constexpr std::optional<UsageScope> fallback = std::nullopt;
};

// The periods a report can cover; sent as the "period" query value.
enum class UsagePeriod { day, week, month, all };

template <> struct EnumTraits<UsagePeriod> {
    static constexpr std::array<EnumText<UsagePeriod>, 4> table{{{UsagePeriod::day, "day"},
                                                                 {UsagePeriod::week, "week"},
                                                                 {UsagePeriod::month, "month"},
                                                                 {UsagePeriod::all, "all"}}};
    static constexpr std::optional<UsagePeriod> fallback = std::nullopt;
};

inline constexpr std::array<UsagePeriod, 4> allUsagePeriods{UsagePeriod::day, UsagePeriod::week,
                                                            UsagePeriod::month, UsagePeriod::all};

struct UsageTotals {
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 totalTokens = 0;
    double estimatedCost = 0;
    qint64 requestCount = 0;
    std::optional<bool> hasEstimates;

    TK_RECORD(UsageTotals, TK_FIELD(inputTokens, required), TK_FIELD(outputTokens, required),
              TK_FIELD(totalTokens, required), TK_FIELD(estimatedCost, required),
              TK_FIELD(requestCount, required), TK_FIELD(hasEstimates, optional))
};

struct CostAccountUsage {
    QString name;
    double cost = 0;
    qint64 requestCount = 0;

    QString id() const { return name; }
    TK_RECORD(CostAccountUsage, TK_FIELD(name, required), TK_FIELD(cost, required),
              TK_FIELD(requestCount, required))
};

struct ProviderUsage {
    QString provider;
    double cost = 0;
    qint64 requestCount = 0;
    bool hasEstimates = false;
    std::optional<std::vector<CostAccountUsage>> accounts;

    QString id() const { return provider; }
    TK_RECORD(ProviderUsage, TK_FIELD(provider, required), TK_FIELD(cost, required),
              TK_FIELD(requestCount, required), TK_FIELD(hasEstimates, required),
              TK_FIELD(accounts, optional))
};

struct ModelUsage {
    QString model;
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    double cost = 0;
    qint64 requestCount = 0;

    QString id() const { return model; }
    TK_RECORD(ModelUsage, TK_FIELD(model, required), TK_FIELD(inputTokens, required),
              TK_FIELD(outputTokens, required), TK_FIELD(cost, required), TK_FIELD(requestCount, required))
};

struct DailyUsage {
    QString date; // "yyyy-MM-dd", kept as text
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    double cost = 0;
    qint64 requestCount = 0;

    QString id() const { return date; }
    TK_RECORD(DailyUsage, TK_FIELD(date, required), TK_FIELD(inputTokens, required),
              TK_FIELD(outputTokens, required), TK_FIELD(cost, required), TK_FIELD(requestCount, required))

    // The row label: the day as "MMM d" in the locale; the text unchanged when it is no such day.
    QString shortDate(const QLocale& locale = QLocale()) const;
};

struct JobUsage {
    QString jobId;
    QString title;
    QString model;
    QString createdAt; // ISO 8601 text, kept as text
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    double cost = 0;
    qint64 requestCount = 0;

    QString id() const { return jobId; }
    TK_RECORD(JobUsage, TK_FIELD(jobId, required), TK_FIELD(title, required), TK_FIELD(model, required),
              TK_FIELD(createdAt, required), TK_FIELD(inputTokens, required),
              TK_FIELD(outputTokens, required), TK_FIELD(cost, required), TK_FIELD(requestCount, required))

    // How long ago the job was created, in full words with digits ("2 hours ago"); the text
    // unchanged when it is no ISO 8601 date-time.
    QString relativeDate(TKDate now = TKDate::systemNow(), const QLocale& locale = QLocale()) const;
};

struct UserUsage {
    std::optional<QString> userId;
    QString name;
    qint64 jobCount = 0;
    qint64 privateJobCount = 0;
    double cost = 0;

    QString id() const { return userId.value_or(name); }
    TK_RECORD(UserUsage, TK_FIELD(userId, optional), TK_FIELD(name, required), TK_FIELD(jobCount, required),
              TK_FIELD(privateJobCount, required), TK_FIELD(cost, required))
};

struct SceneSpend {
    std::optional<QString> sceneId;
    std::optional<QString> name;
    bool isPrivate = false; // JSON key "private"
    double cost = 0;
    qint64 requestCount = 0;

    QString id() const { return sceneId.value_or(QStringLiteral("private")); }
    TK_RECORD(SceneSpend, TK_FIELD(sceneId, optional), TK_FIELD(name, optional),
              TK_FIELD_AS(isPrivate, "private", required), TK_FIELD(cost, required),
              TK_FIELD(requestCount, required))
};

// One usage and spend report.
struct UsageStats {
    UsageScope scope = UsageScope::org;
    QString id;
    QString period; // normally a UsagePeriod text; any text is kept
    TKDate periodStart;
    TKDate periodEnd;
    UsageTotals totals;
    std::optional<std::vector<ProviderUsage>> byProvider;
    std::optional<std::vector<ModelUsage>> byModel;
    std::optional<std::vector<DailyUsage>> byDay;
    std::optional<std::vector<JobUsage>> byJob;
    std::optional<std::vector<UserUsage>> byUser;
    std::optional<std::vector<SceneSpend>> byScene;

    TK_RECORD_FIELDS(UsageStats, scope, id, period, periodStart, periodEnd, totals, byProvider, byModel,
                     byDay, byJob, byUser, byScene)

    // The period's bounds given as text must be ISO 8601 internet date-times (with or without
    // fractional seconds); numbers follow the decoder's date rule.
    static UsageStats decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

// The label of a provider account's row: "acme/team_red-main" gives "Team Red Main".
QString accountDisplayName(const QString& text);
// The last non-empty piece after "/": the short form of a model id.
QString modelShortName(const QString& text);

} // namespace tarvik::model
