#pragma once
// The texts of a cell's facts sheet, worked out from the facts the server gave.
#include "api/wire/CellFactsRecords.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik::cells {

// The kind pill: "Computed from 3 cells", "A view", "From Stripe", "Typed in", "Empty"; one space
// before the facts arrive.
QString factsKindSummary(const api::CellFacts* facts);

// A text with the colour it is drawn in: "" (the value column's), "tertiary", "green", "brick" or
// "orange".
struct ToneText {
    QString text;
    QString tone;
    friend bool operator==(const ToneText&, const ToneText&) = default;
};

// "Updated": the time ("never", "5m ago") and the status ("· up to date", ...) when there is one.
std::pair<QString, std::optional<ToneText>> factsUpdatedText(const api::CellFacts::Updated& updated,
                                                             model::TKDate now);
// "Comes from": chip names (for the cells a formula reads) or one text.
struct SourceValue {
    QStringList chips;
    std::optional<ToneText> text;
    friend bool operator==(const SourceValue&, const SourceValue&) = default;
};
SourceValue factsSourceValue(const api::CellFacts::Source& source);

// "999 ms", "1.2 s".
QString factsDurationText(qint64 milliseconds);
// "Last run": duration (when known), step count, outcome.
std::vector<ToneText> factsLastRunTexts(const api::CellFacts::LastRun& run);
// "Changed by": who and when; the quoted message when there is one.
QString factsChangedByText(const api::CellFacts::LastChange& change, model::TKDate now);
std::optional<QString> factsChangeMessage(const api::CellFacts::LastChange& change);
// A recipe step as read: "sheets.append_row" gives "sheets › append row".
QString factsRecipeStep(const QString& op);
// "1 step", "3 steps".
QString factsStepCount(qint64 count);
// Chips cut into rows of two, whatever the width.
std::vector<QStringList> factsChipRows(const QStringList& items);

} // namespace tarvik::cells
