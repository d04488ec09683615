#pragma once

#include "model/widgets/KeyValuePair.h"
#include "model/widgets/ListWidgetBadge.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::widgets {

// Palette colours a view model names without resolving them (they follow the appearance): QML maps
// each to the kit's palette with WidgetStyle.tone(). Fixed colours travel as QColor.
class WidgetTone : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an enumeration")
  public:
    enum Tone {
        Primary,   // primary text
        Secondary, // secondary text
        Tertiary,  // tertiary text
        Failure,   // failure text
        Separator,
        Accent, // the active accent theme's accent
    };
    Q_ENUM(Tone)
};

// The direction arrow and colour of a trend word ("up", "down", "flat", compared exactly).
struct TrendLook {
    QString icon; // empty: no arrow
    QColor color;
};
TrendLook trendLook(const std::optional<QString>& trend);

// A status word to its dot colour (hex): healthy green, expiring orange, failing red, else grey.
QString statusColorHex(const QString& word);

// A colour from payload hex text, fixed in both appearances.
QColor payloadColor(const QString& hex);
QColor payloadColor(const std::optional<QString>& hex, const QString& fallbackHex);

// The small status badge of a list item: its icon, its date as a relative time (else its text), and
// its colour (hasColor false: the tertiary text colour).
QVariantMap badgeLook(const model::ListWidgetBadge& badge);

// Key-value pairs as the grid draws them: id, key, value (raw, for copying), display, icon,
// colored, color.
QVariantList pairRows(const std::vector<model::KeyValuePair>& pairs, qsizetype count = -1);

// "+ 3 more" under a grid or list that left pairs out.
QString moreText(qint64 hidden);

} // namespace tarvik::widgets
