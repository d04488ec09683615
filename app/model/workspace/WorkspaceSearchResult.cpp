#include "WorkspaceSearchResult.h"

#include "ISODateFormatter.h"
#include "TextUnits.h"

#include <QDate>
#include <QDateTime>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace tarvik::model {

using Param = WorkspaceSearchResult::Navigate::Param;
using Navigate = WorkspaceSearchResult::Navigate;

namespace {

QString fromICU(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// A formatter of the date in the locale's own arrangement of the fields of `skeleton` ("dMMM" →
// "d MMM" or "MMM d") in the zone. Making one (its pattern generator, its symbols, its zone) costs
// far more than formatting a date, and every row of the search results formats one on every key
// press: one is kept per locale, skeleton and zone for the run, used under formattersLock.
std::mutex formattersLock;

icu::SimpleDateFormat* formatterFor(const QLocale& locale, const char16_t* skeleton, const QTimeZone& zone) {
    static std::map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
    static std::map<std::tuple<QString, std::u16string, QByteArray>, std::unique_ptr<icu::SimpleDateFormat>>
        formatters;
    auto& formatter = formatters[{locale.name(), std::u16string(skeleton), zone.id()}];
    if (formatter)
        return formatter.get();
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    auto& generator = generators[icuLocale.getName()];
    UErrorCode status = U_ZERO_ERROR;
    if (!generator) {
        generator.reset(icu::DateTimePatternGenerator::createInstance(icuLocale, status));
        if (U_FAILURE(status)) {
            generator.reset();
            return nullptr;
        }
    }
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto made = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return nullptr;
    made->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.id().toStdString())));
    formatter = std::move(made);
    return formatter.get();
}

// The date in the locale's own arrangement of the fields of `skeleton` ("dMMM" → "Mar 4" in English).
QString formatFromTemplate(TKDate date, const char16_t* skeleton, const QLocale& locale,
                           const QTimeZone& zone) {
    std::lock_guard guard(formattersLock);
    icu::SimpleDateFormat* formatter = formatterFor(locale, skeleton, zone);
    if (!formatter)
        return {};
    icu::UnicodeString out;
    formatter->format(static_cast<UDate>(date.unixSeconds() * 1000.0), out);
    return fromICU(out);
}

} // namespace

std::optional<QString> WorkspaceSearchResult::dayLabel(TKDate now, const QLocale& locale,
                                                       const QTimeZone& zone) const {
    if (!createdAt)
        return std::nullopt;
    // Local hits carry the search date form; the server writes its times with or without fractions.
    const auto created = parseISO8601Flexible(*createdAt);
    if (!created)
        return std::nullopt;
    const QDate day = created->toDateTime().toTimeZone(zone).date();
    const QDate today = now.toDateTime().toTimeZone(zone).date();
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    return formatFromTemplate(*created, day.year() == today.year() ? u"dMMM" : u"dMMMyyyy", locale, zone);
}

int matchLevel(const QString& title, const QString& query) {
    const QString q = query.toLower();
    const QString spaced = QLatin1Char(' ') + q;
    return loweredMatchLevel(title.toLower(), q, spaced);
}

int loweredMatchLevel(QStringView title, QStringView query, QStringView spacedQuery) {
    // Unit by unit, as Qt's case-sensitive comparisons are; a key press ranks every hit, and the
    // titles are short, so the plain comparisons inline cost less than Qt's general calls.
    const auto units = [](QStringView text) {
        return std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size()));
    };
    const std::u16string_view t = units(title);
    const std::u16string_view q = units(query);
    if (t == q)
        return 0;
    if (t.starts_with(q))
        return 1;
    if (t.find(units(spacedQuery)) != std::u16string_view::npos)
        return 2;
    if (t.find(q) != std::u16string_view::npos)
        return 3;
    return 4;
}

void keepBestRanks(std::vector<TitleRank>& ranks, qint64 limit) {
    const std::size_t keep =
        limit <= 0 ? 0 : std::min<std::size_t>(ranks.size(), static_cast<std::size_t>(limit));
    std::partial_sort(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(keep), ranks.end());
    ranks.resize(keep);
}

std::vector<WorkspaceSearchResult> rankByTitle(std::vector<WorkspaceSearchResult> results,
                                               const QString& query, qint64 limit) {
    std::vector<TitleRank> ranks;
    ranks.reserve(results.size());
    for (std::size_t i = 0; i < results.size(); ++i)
        ranks.push_back({matchLevel(results[i].title, query), graphemeCount(results[i].title), i});
    keepBestRanks(ranks, limit);
    std::vector<WorkspaceSearchResult> out;
    out.reserve(ranks.size());
    for (const TitleRank& rank : ranks)
        out.push_back(std::move(results[rank.order]));
    return out;
}

std::vector<WorkspaceSearchResult> mergeServerResults(const std::vector<WorkspaceSearchResult>& server,
                                                      const std::vector<WorkspaceSearchResult>& local) {
    std::set<QString> localIds;
    for (const auto& r : local)
        localIds.insert(canonicalText(r.id));
    std::vector<WorkspaceSearchResult> out = local;
    for (const auto& r : server)
        if (!localIds.count(canonicalText(r.id)))
            out.push_back(r);
    return out;
}

std::vector<std::pair<SearchProximity, std::vector<WorkspaceSearchResult>>>
proximityGroups(const std::vector<WorkspaceSearchResult>& results,
                const std::optional<QString>& rankingSceneId, const std::optional<QString>& rankingWorldId) {
    std::array<std::vector<WorkspaceSearchResult>, 3> groups;
    for (const auto& r : results) {
        SearchProximity p = SearchProximity::elsewhere;
        if (rankingSceneId && r.navigate && r.navigate->sceneId &&
            textEquals(*r.navigate->sceneId, *rankingSceneId))
            p = SearchProximity::thisScene;
        else if (rankingWorldId && r.navigate && r.navigate->worldId &&
                 textEquals(*r.navigate->worldId, *rankingWorldId))
            p = SearchProximity::thisWorld;
        groups[static_cast<std::size_t>(p)].push_back(r);
    }
    std::vector<std::pair<SearchProximity, std::vector<WorkspaceSearchResult>>> out;
    for (SearchProximity p : allSearchProximities)
        if (!groups[static_cast<std::size_t>(p)].empty())
            out.emplace_back(p, std::move(groups[static_cast<std::size_t>(p)]));
    return out;
}

} // namespace tarvik::model
