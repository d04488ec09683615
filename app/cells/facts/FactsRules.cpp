/*
 * Pure functions that turn the server's fact records into the sheet's wording and tones. They keep
 * no state, and those that show an age take the current time as an argument, so the same input
 * gives the same text. Kinds and states arrive as plain strings, and one that isn't recognised
 * falls through to a neutral text instead of failing.
 */
#include "cells/facts/FactsRules.h"

#include "model/coding/Formatting.h"

#include <QCoreApplication>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

namespace {

// Looks the text up under the "CellFactsSheet" context, as these free functions have no class
// context of their own.
QString tr(const char* text) {
    return QCoreApplication::translate("CellFactsSheet", text);
}

// Adds a plain "s" for every number but 1, so 0 gives "0 cells". It suits only words with a
// regular plural.
QString plural(qint64 n, const QString& word) {
    return QString::number(n) + u' ' + word + (n == 1 ? QString() : u"s"_s);
}

} // namespace

QString factsKindSummary(const api::CellFacts* facts) {
    if (!facts)
        return u" "_s;
    const QString& kind = facts->kind;
    // The cell count is named only when the list is there and not empty, which avoids "Computed
    // from 0 cells".
    if (kind == u"formula"_s) {
        if (facts->source.cells && !facts->source.cells->empty())
            return u"Computed from "_s + plural(qint64(facts->source.cells->size()), u"cell"_s);
        return tr("Computed");
    }
    if (kind == u"view"_s)
        return tr("A view");
    if (kind == u"note"_s)
        return tr("A note");
    if (kind == u"literal"_s) {
        // A literal counts as coming from a provider only if the provider also has a label;
        // otherwise it reads as typed in.
        if (facts->source.kind == u"provider"_s && facts->source.label)
            return u"From "_s + *facts->source.label;
        return tr("Typed in");
    }
    return tr("Empty");
}

std::pair<QString, std::optional<ToneText>> factsUpdatedText(const api::CellFacts::Updated& updated,
                                                             model::TKDate now) {
    const auto date = updated.date(now);
    QString time = date ? model::relativeTimeAgo(*date, now) : tr("never");
    std::optional<ToneText> status;
    // A failed state wins over freshness, so a value that is still fresh but whose update failed
    // shows "· failed". If no branch matches, the status stays empty.
    if (updated.state == u"failed"_s)
        status = ToneText{tr("· failed"), u"brick"_s};
    else if (updated.fresh == true)
        status = ToneText{tr("· up to date"), u"green"_s};
    else if (updated.fresh == false)
        status = ToneText{tr("· due for a refresh"), u"orange"_s};
    return {time, status};
}

// Fills either chips or text, never both: chips come back only for a non-empty cell list. Callers
// can therefore test chips alone to choose how to draw the value.
SourceValue factsSourceValue(const api::CellFacts::Source& source) {
    const QString& kind = source.kind;
    if (kind == u"cells"_s) {
        if (source.cells && !source.cells->empty()) {
            QStringList names;
            for (const auto& c : *source.cells)
                names << c.name;
            return {names, std::nullopt};
        }
        return {{}, ToneText{tr("nothing yet"), u"tertiary"_s}};
    }
    if (kind == u"provider"_s)
        return {{}, ToneText{source.label.value_or(u"a service"_s), QString()}};
    if (kind == u"job"_s)
        return {{}, ToneText{source.label.value_or(u"a job"_s), QString()}};
    if (kind == u"person"_s)
        return {{}, ToneText{tr("typed in by a person"), QString()}};
    return {{}, ToneText{tr("—"), u"tertiary"_s}};
}

// Seconds start at 1000 ms: 999 gives "999 ms", 1000 gives "1.0 s" and 90000 gives "90.0 s", as
// there is no step up to minutes.
QString factsDurationText(qint64 ms) {
    if (ms > 999)
        return QString::asprintf("%.1f s", double(ms) / 1000.0);
    return QString::number(ms) + u" ms"_s;
}

// A run of 1234 ms with 3 calls and 1 failure gives "1.2 s", "3 steps", "· 1 failed". The outcome
// is always the last entry.
std::vector<ToneText> factsLastRunTexts(const api::CellFacts::LastRun& run) {
    std::vector<ToneText> out;
    if (run.durationMs)
        out.push_back({factsDurationText(*run.durationMs), QString()});
    out.push_back({plural(run.calls, u"step"_s), QString()});
    if (run.failed > 0)
        out.push_back({u"· "_s + QString::number(run.failed) + u" failed"_s, u"brick"_s});
    else
        out.push_back({tr("· ok"), u"green"_s});
    return out;
}

// The job's title stands in for the actor when the change has one.
QString factsChangedByText(const api::CellFacts::LastChange& change, model::TKDate now) {
    return change.jobTitle.value_or(change.actor) + u", "_s + model::relativeTimeAgo(change.date(now), now);
}

std::optional<QString> factsChangeMessage(const api::CellFacts::LastChange& change) {
    if (change.message.isEmpty())
        return std::nullopt;
    return u"“"_s + change.message + u"”"_s;
}

// The order of the two replacements doesn't matter, since neither puts in a character the other
// looks for.
QString factsRecipeStep(const QString& op) {
    QString text = op;
    text.replace(u'_', u' ');
    text.replace(u"."_s, u" › "_s);
    return text;
}

QString factsStepCount(qint64 count) {
    return plural(count, u"step"_s);
}

std::vector<QStringList> factsChipRows(const QStringList& items) {
    std::vector<QStringList> rows;
    // mid() stops at the end of the list, so five items give rows of 2, 2 and 1, and an empty list
    // gives no rows.
    for (qsizetype i = 0; i < items.size(); i += 2)
        rows.push_back(items.mid(i, 2));
    return rows;
}

} // namespace tarvik::cells
