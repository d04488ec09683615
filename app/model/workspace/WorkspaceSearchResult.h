#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace tarvik::model {

// One hit of the workspace search: from the server's search call or from the local search.
// Identified by `id` in lists.
struct WorkspaceSearchResult {
    enum class Kind { scene, asset, job, message, unknown };

    // Where choosing a hit leads.
    struct Navigate {
        // One named parameter of the target ("asset" or "job" with the id to open).
        struct Param {
            QString name;
            QString value;

            TK_RECORD(Param, TK_FIELD(name, required), TK_FIELD(value, required))
        };

        std::optional<QString> worldId;
        std::optional<QString> sceneId; // absent when the hit is a world itself
        std::optional<Param> param;

        TK_RECORD(Navigate, TK_FIELD(worldId, optional), TK_FIELD(sceneId, optional),
                  TK_FIELD(param, optional))
    };

    QString id;
    Kind kind = Kind::unknown;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> iconName;
    std::optional<QString> tint;
    std::optional<QString> worldName;
    std::optional<QString> createdAt; // ISO 8601 text
    std::optional<Navigate> navigate;

    TK_RECORD(WorkspaceSearchResult, TK_FIELD(id, required), TK_FIELD(kind, required),
              TK_FIELD(title, required), TK_FIELD(subtitle, optional), TK_FIELD(iconName, optional),
              TK_FIELD(tint, optional), TK_FIELD(worldName, optional), TK_FIELD(createdAt, optional),
              TK_FIELD(navigate, optional))

    // Read only; a kind text the client does not know reads as `unknown`.

    // "Today", "Yesterday", else the day and abbreviated month (with the year outside the current
    // one) in the locale; none without a creation time in ISO 8601 form (fractional seconds or not).
    std::optional<QString> dayLabel(TKDate now = TKDate::systemNow(), const QLocale& locale = QLocale(),
                                    const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
};

template <> struct EnumTraits<WorkspaceSearchResult::Kind> {
    using K = WorkspaceSearchResult::Kind;
    static constexpr std::array<EnumText<K>, 5> table{{{K::scene, "scene"},
                                                       {K::asset, "asset"},
                                                       {K::job, "job"},
                                                       {K::message, "message"},
                                                       {K::unknown, "unknown"}}};
    static constexpr std::optional<K> fallback = K::unknown;
};

// How close a hit lies to what the user is looking at; also the order of the groups.
enum class SearchProximity { thisScene = 0, thisWorld = 1, elsewhere = 2 };

inline constexpr std::array<SearchProximity, 3> allSearchProximities{
    SearchProximity::thisScene, SearchProximity::thisWorld, SearchProximity::elsewhere};

// How well a title matches a query, lower is better: 0 equal, 1 starts with it, 2 a later word
// starts with it, 3 contains it, 4 none of these. Both are lower-cased first.
int matchLevel(const QString& title, const QString& query);

// matchLevel of a title and a query that are both lower-cased already; `spacedQuery` is a space
// followed by the query.
int loweredMatchLevel(QStringView title, QStringView query, QStringView spacedQuery);

// Where a hit's title ranks: by match level, then by title length in user-perceived characters;
// hits alike in both keep the order in which they were collected (`order`).
struct TitleRank {
    int level = 4;
    qsizetype length = 0;
    std::size_t order = 0;

    friend bool operator<(const TitleRank& a, const TitleRank& b) {
        if (a.level != b.level)
            return a.level < b.level;
        if (a.length != b.length)
            return a.length < b.length;
        return a.order < b.order;
    }
};

// Keeps the first `limit` ranks (none for a limit of 0 or less), in rank order.
void keepBestRanks(std::vector<TitleRank>& ranks, qint64 limit);

// A stable sort by match level, then by title length in user-perceived characters, cut to `limit`.
std::vector<WorkspaceSearchResult> rankByTitle(std::vector<WorkspaceSearchResult> results,
                                               const QString& query, qint64 limit);

// The local results unchanged, then the server results whose id is not among them.
std::vector<WorkspaceSearchResult> mergeServerResults(const std::vector<WorkspaceSearchResult>& server,
                                                      const std::vector<WorkspaceSearchResult>& local);

// The results split by proximity, in the order of `allSearchProximities`; empty groups are left out.
std::vector<std::pair<SearchProximity, std::vector<WorkspaceSearchResult>>>
proximityGroups(const std::vector<WorkspaceSearchResult>& results,
                const std::optional<QString>& rankingSceneId, const std::optional<QString>& rankingWorldId);

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::WorkspaceSearchResult)
