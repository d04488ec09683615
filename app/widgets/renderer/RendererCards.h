#pragma once

#include "model/assets/Asset.h"
#include "model/assets/PreviewData.h"
#include "model/widgets/StatusWidgetData.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::widgets {

// The status card's header and what follows it. A value for QML (details as [{key, value}]), so a
// card handed another cell reads each text once and makes no map of the whole card.
struct StatusCardLook {
    Q_GADGET
    QML_VALUE_TYPE(statusCardLook)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QString colorHex MEMBER colorHex CONSTANT)
    Q_PROPERTY(bool healthy MEMBER healthy CONSTANT)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)
    Q_PROPERTY(bool expired MEMBER expired CONSTANT)
    Q_PROPERTY(QVariantList details READ detailRows CONSTANT)

  public:
    // As made, a card with no status: a grey dot and no badge.
    QString message;
    QString colorHex = QStringLiteral("8B949E"); // the dot and the badge
    bool healthy = true;
    QString badge;        // the state, capitalised; shown only when not healthy
    bool expired = false; // offers Reconnect when the host handles it
    std::vector<model::KeyValuePair> details;

    QVariantList detailRows() const;
    bool operator==(const StatusCardLook&) const = default;
};
StatusCardLook statusCardLook(const model::StatusWidgetData& status);

// "healthy", "live", "running" and "active" in any letter case.
bool isHealthyState(const QString& state);
// A status word to its colour: healthy green, expiring or pending orange, failing red, else grey.
QString statusWordColorHex(const QString& word);
// The first letter of each word upper case, the rest lower case ("not found" → "Not Found").
QString capitalizedWords(const QString& text);

// The change preview card: each part is present only when all of its data is. A value for QML, which
// asks whether a part is there apart from reading its text (an absent part reads as "").
struct PreviewCardLook {
    Q_GADGET
    QML_VALUE_TYPE(previewCardLook)
    Q_PROPERTY(bool hasBranchLine READ hasBranchLine CONSTANT)
    Q_PROPERTY(QString branchLine READ branchLineText CONSTANT)
    Q_PROPERTY(bool hasCounts READ hasCounts CONSTANT)
    Q_PROPERTY(QString additions READ additionsText CONSTANT)
    Q_PROPERTY(QString deletions READ deletionsText CONSTANT)
    Q_PROPERTY(bool hasChangedFiles READ hasChangedFiles CONSTANT)
    Q_PROPERTY(QString changedFiles READ changedFilesText CONSTANT)
    Q_PROPERTY(bool hasBodyPreview READ hasBodyPreview CONSTANT)
    Q_PROPERTY(QString bodyPreview READ bodyPreviewText CONSTANT)
    Q_PROPERTY(QStringList labels MEMBER labels CONSTANT)

  public:
    std::optional<QString> branchLine;   // "<head> -> <base>"
    std::optional<QString> additions;    // "+12"
    std::optional<QString> deletions;    // "-3"
    std::optional<QString> changedFiles; // "4 files"
    std::optional<QString> bodyPreview;
    QStringList labels;

    bool hasBranchLine() const { return branchLine.has_value(); }
    QString branchLineText() const { return branchLine.value_or(QString()); }
    // Additions and deletions come together.
    bool hasCounts() const { return additions.has_value(); }
    QString additionsText() const { return additions.value_or(QString()); }
    QString deletionsText() const { return deletions.value_or(QString()); }
    bool hasChangedFiles() const { return changedFiles.has_value(); }
    QString changedFilesText() const { return changedFiles.value_or(QString()); }
    bool hasBodyPreview() const { return bodyPreview.has_value(); }
    QString bodyPreviewText() const { return bodyPreview.value_or(QString()); }
    bool operator==(const PreviewCardLook&) const = default;
};
PreviewCardLook previewCardLook(const model::PreviewData& preview);

// The line shown for a cell with neither payload nor preview: its description, else a fixed note.
struct PlaceholderText {
    Q_GADGET
    QML_VALUE_TYPE(placeholderText)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool isDescription MEMBER isDescription CONSTANT)

  public:
    QString text;
    bool isDescription = false;
};
PlaceholderText placeholderText(const model::Asset& asset);

} // namespace tarvik::widgets

Q_DECLARE_METATYPE(tarvik::widgets::StatusCardLook)
Q_DECLARE_METATYPE(tarvik::widgets::PreviewCardLook)
Q_DECLARE_METATYPE(tarvik::widgets::PlaceholderText)
