/*
 * Derives the display values of a job through free functions that keep no state of their own, so
 * they can be called in any order. The list form of jobDisplayAssets builds an index over the
 * scene and hands it to the lookup form, which does the choosing; the cells it returns have the
 * type jobIconStack takes. Colours are hex strings without a leading "#", and an absent value
 * leads to a default or an empty result, not to an error.
 */
#include "JobCardParts.h"

#include "model/workspace/RelativeDateFormatter.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tarvik::scene::grid {

namespace {

const QString kGreyHex = QStringLiteral("8B949E");
const QString kDocSymbol = QStringLiteral("doc");

// Present but empty text counts as missing, which lets jobPreview fall through to its next choice.
bool nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

} // namespace

std::vector<model::Asset> jobDisplayAssets(const model::Job& job,
                                           const std::vector<model::Asset>& sceneAssets) {
    if (!job.affectedAssetIds || job.affectedAssetIds->empty())
        return {};
    // The index holds pointers into `sceneAssets`. That works because the lookup below is used up
    // before this function returns, and the result holds copies.
    QHash<QString, const model::Asset*> byId;
    byId.reserve(qsizetype(sceneAssets.size()));
    for (const model::Asset& a : sceneAssets)
        if (!byId.contains(a.id)) // the first of two cells with one id wins
            byId.insert(a.id, &a);
    return jobDisplayAssets(job, [&byId](const QString& id) { return byId.value(id, nullptr); });
}

std::vector<model::Asset> jobDisplayAssets(const model::Job& job, const SceneCellLookup& cell) {
    std::vector<model::Asset> out;
    if (!job.affectedAssetIds || job.affectedAssetIds->empty())
        return out;
    QSet<QString> symbols;
    for (const QString& id : *job.affectedAssetIds) {
        const model::Asset* a = cell(id);
        if (!a)
            continue;
        // Duplicates are judged by icon, not by id: touched cells with the icons "doc", none and
        // "bolt" give two entries, the first and the third.
        const QString symbol = a->icon.value_or(kDocSymbol);
        if (symbols.contains(symbol))
            continue;
        symbols.insert(symbol);
        out.push_back(*a);
    }
    return out;
}

JobStatusLook jobStatusLook(const model::Job& job) {
    JobStatusLook l;
    // Running is tested first, so it wins over a `runStatus` of "failed". A job that is neither
    // keeps the defaults, with no label and no symbol.
    if (job.isRunning()) {
        l.hasStatus = true;
        l.running = true;
        l.tone = JobStatusTone::accent;
        l.label = QStringLiteral("Running");
        l.symbol = QStringLiteral("bolt.fill");
    } else if (job.runStatus == u"failed") {
        l.hasStatus = true;
        l.tone = JobStatusTone::failure;
        l.label = QStringLiteral("Failed");
        l.symbol = QStringLiteral("exclamationmark.triangle.fill");
    }
    return l;
}

JobLayerBadge jobLayerBadge(const model::Job& job) {
    // The layer id outranks the promotion date: a job with both still shows as private.
    if (job.layerId)
        return JobLayerBadge::privateOnlyYou;
    if (job.promotedAt)
        return JobLayerBadge::wasPrivate;
    return JobLayerBadge::none;
}

QString jobLayerBadgeText(JobLayerBadge badge) {
    switch (badge) {
    case JobLayerBadge::privateOnlyYou:
        return QStringLiteral("Private \u00B7 only you");
    case JobLayerBadge::wasPrivate:
        return QStringLiteral("was private");
    case JobLayerBadge::none:
        break;
    }
    return {};
}

QString jobLayerBadgeSymbol(JobLayerBadge badge) {
    switch (badge) {
    case JobLayerBadge::privateOnlyYou:
        return QStringLiteral("lock.fill");
    case JobLayerBadge::wasPrivate:
        return QStringLiteral("lock.open");
    case JobLayerBadge::none:
        break;
    }
    return {};
}

JobIconStack jobIconStack(const std::vector<model::Asset>& displayAssets, int maxIcons) {
    JobIconStack stack;
    const int count = int(displayAssets.size());
    // The clamp keeps the loop inside the list and `hidden` at 0 or more. With 5 cells and
    // `maxIcons` 3, 3 are shown and 2 hidden; a negative `maxIcons` shows none and hides all 5.
    const int shown = std::clamp(maxIcons, 0, count);
    stack.icons.reserve(size_t(shown));
    for (int i = 0; i < shown; ++i) {
        const model::Asset& a = displayAssets[size_t(i)];
        stack.icons.push_back({a.icon.value_or(kDocSymbol), a.color.value_or(kGreyHex)});
    }
    stack.hidden = count - shown;
    return stack;
}

QString userInitial(const QString& name) {
    if (name.isEmpty())
        return {};
    // One character, which may take two UTF-16 units.
    const qsizetype units = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(units).toUpper();
}

int userColorIndex(const QString& name) {
    // FNV-1a over the UTF-16 units: the same name picks the same colour in every run.
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    // The remainder is taken while the hash is still unsigned, so the index stays within 0 to 6;
    // after a cast to int a large hash could give a negative one. An empty name leaves the start
    // value, and 2166136261 % 7 gives 2.
    return int(h % 7u);
}

QString agentColorHex(const model::Job& job) {
    return job.agentColor.value_or(kGreyHex);
}

QString jobAgeText(const model::Job& job, model::TKDate now, const QLocale& locale) {
    return model::sharedRelativeFormatter().string(job.createdAt, now, locale);
}

QString jobMessageCountText(const model::Job& job, const QLocale& locale) {
    return job.messageCount >= 1 ? locale.toString(job.messageCount) : QString();
}

JobPreview jobPreview(const model::Job& job) {
    if (nonEmpty(job.lastMessage))
        return {JobPreviewKind::lastMessage, *job.lastMessage, 4};
    if (nonEmpty(job.prompt))
        return {JobPreviewKind::prompt, *job.prompt, 3};
    return {};
}

bool jobOffersSchedule(const model::Job& job, bool hasScheduleAction) {
    return hasScheduleAction && job.isDone();
}

} // namespace tarvik::scene::grid
