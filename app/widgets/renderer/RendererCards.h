#pragma once

#include "model/assets/PreviewData.h"
#include "model/widgets/StatusWidgetData.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tarvik::widgets {

// The status card's header and what follows it.
struct StatusCardLook {
    QString message;
    QString colorHex; // the dot and the badge
    bool healthy = false;
    QString badge;        // the state, capitalised; shown only when not healthy
    bool expired = false; // offers Reconnect when the host handles it
    std::vector<model::KeyValuePair> details;
};
StatusCardLook statusCardLook(const model::StatusWidgetData& status);

// "healthy", "live", "running" and "active" in any letter case.
bool isHealthyState(const QString& state);
// A status word to its colour: healthy green, expiring or pending orange, failing red, else grey.
QString statusWordColorHex(const QString& word);
// The first letter of each word upper case, the rest lower case ("not found" → "Not Found").
QString capitalizedWords(const QString& text);

// The change preview card: each part is present only when all of its data is.
struct PreviewCardLook {
    std::optional<QString> branchLine;   // "<head> -> <base>"
    std::optional<QString> additions;    // "+12"
    std::optional<QString> deletions;    // "-3"
    std::optional<QString> changedFiles; // "4 files"
    std::optional<QString> bodyPreview;
    QStringList labels;
};
PreviewCardLook previewCardLook(const model::PreviewData& preview);

// For QML: maps with the same names; absent parts are null.
QVariantMap statusCardMap(const StatusCardLook& look);
QVariantMap previewCardMap(const PreviewCardLook& look);

} // namespace tarvik::widgets
