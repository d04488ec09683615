/*
 * Turns a list of versions into titled runs and supplies the small texts and choices around them.
 * timelineClusters does the main work in one pass: it compares each version's key with that of the
 * version before it and builds a header only when the key changes, using the capitalising and cost
 * helpers below. The functions hold no state between calls, so they can be called in any order.
 */
#include "cells/history/TimelineRules.h"

#include <QTextBoundaryFinder>

#include <charconv>
#include <cmath>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

namespace {

// The prefix keeps a version without a job from joining a job whose id equals the actor's text.
QString clusterKey(const api::AssetVersion& v) {
    return v.jobId ? *v.jobId : u"actor-"_s + v.actor;
}

} // namespace

QString capitalisedWords(const QString& text) {
    QString out = text.toLower();
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    // Upper-case the first character of each word the boundary finder finds.
    for (qsizetype start = 0; start < text.size();) {
        words.setPosition(start);
        const bool startsWord = words.boundaryReasons() & QTextBoundaryFinder::StartOfItem;
        const qsizetype next = words.toNextBoundary();
        // Ends the loop when the finder has no further boundary (it gives -1), which would
        // otherwise move start backwards.
        if (next <= start)
            break;
        if (startsWord) {
            // A character outside the 16-bit range takes two units, and both must be upper-cased
            // together.
            const qsizetype length = text.at(start).isHighSurrogate() && next - start > 1 ? 2 : 1;
            out.replace(start, length, text.mid(start, length).toUpper());
        }
        start = next;
    }
    return out;
}

std::optional<QString> costText(const QString& cost) {
    const QByteArray bytes = cost.toUtf8();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin; // a plus sign reads as a number too
    if (begin == end)
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // The number must use up the whole text: "+0.5" gives "$0.50", while "0.5 USD" stops early and
    // gives nothing.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return QString::asprintf("$%.2f", value);
}

QString countText(qint64 count, const QString& word) {
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : u"s"_s);
}

QString sceneScopeChip(qint64 clusters, qint64 versions) {
    return u"◉ This scene · "_s + countText(clusters, u"run"_s) + u" · "_s + countText(versions, u"change"_s);
}

std::vector<TimelineCluster> timelineClusters(const std::vector<api::AssetVersion>& versions) {
    std::vector<TimelineCluster> clusters;
    QString lastKey;
    for (const auto& v : versions) {
        const QString key = clusterKey(v);
        // Only neighbours are joined. Keys A, A, B, A give three runs with the ids A-0, B-1 and
        // A-2; the position keeps the two runs of A apart.
        if (!clusters.empty() && key == lastKey) {
            clusters.back().versions.push_back(v);
            continue;
        }
        TimelineCluster c;
        c.id = key + u'-' + QString::number(clusters.size());
        // The header comes from the run's first version alone; later versions of the run don't
        // change its title, status or detail.
        if (v.jobTitle)
            c.title = *v.jobTitle;
        else if (v.jobId)
            c.title = u"Job"_s;
        else
            c.title = capitalisedWords(v.actor);
        c.status = v.jobStatus;
        QStringList detail;
        if (v.jobModel)
            detail << *v.jobModel;
        if (v.jobCost)
            if (auto cost = costText(*v.jobCost))
                detail << *cost;
        const QString joined = detail.join(u" · "_s);
        if (!joined.isEmpty())
            c.detail = joined;
        c.versions.push_back(v);
        clusters.push_back(std::move(c));
        lastKey = key;
    }
    return clusters;
}

// The message decides first, but only when the content has the layer it mentions. Otherwise the
// order is HTML, then the function, then the value as the last resort: "Formula edited" without a
// function but with HTML gives "html".
std::vector<QString> restoreLayers(const api::AssetVersion& version,
                                   const api::AssetVersionContent& content) {
    const QString m = version.message.toLower();
    if (m.contains(u"formula"_s) && content.hasFn())
        return {u"fn"_s};
    if (m.contains(u"value"_s) && content.hasData())
        return {u"value"_s};
    if (content.html())
        return {u"html"_s};
    if (content.hasFn())
        return {u"fn"_s};
    return {u"value"_s};
}

QString diffSymbolForWidgetType(const QString& t) {
    static const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"list", u"list.bullet"},  {u"table", u"tablecells"},   {u"key_value", u"list.dash"},
        {u"metric", u"number"},     {u"status", u"circle.fill"}, {u"chart", u"chart.xyaxis.line"},
        {u"calendar", u"calendar"}, {u"document", u"doc.text"},  {u"console", u"terminal"},
        {u"map", u"map"},           {u"image", u"photo"},        {u"gallery", u"photo"},
        {u"web", u"globe"},
    };
    for (const auto& [type, symbol] : table)
        if (t == QStringView(type))
            return QString::fromUtf16(symbol);
    // A type missing from the table, an empty one included, gets the general grid symbol.
    return u"square.grid.2x2"_s;
}

} // namespace tarvik::cells
