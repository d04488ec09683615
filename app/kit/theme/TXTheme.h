#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::kit {

// A named accent theme. Colours are six hex digits without "#".
struct TXTheme {
    Q_GADGET
    QML_VALUE_TYPE(accentTheme)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString accent MEMBER accent CONSTANT)
    Q_PROPERTY(QString bright MEMBER bright CONSTANT)

  public:
    QString id;
    QString name;
    QString accent;
    QString bright;

    friend bool operator==(const TXTheme&, const TXTheme&) = default;

    // The fixed table, in lookup order; the first row is the default ("cesium").
    static const std::vector<TXTheme>& all();
    static const TXTheme& defaultTheme();
    // The theme whose id equals the text exactly (case matters, no trimming); the default theme
    // for none or for an unknown id.
    static const TXTheme& byId(const std::optional<QString>& id);
};

} // namespace tarvik::kit
