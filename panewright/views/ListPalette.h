#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace panewright {

// The module's fixed colours, each a light and a dark value. `dark` picks the appearance: a host
// binds it to its own theme; until it sets it, it follows the lightness of the platform palette.
class ListPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY darkChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY darkChanged)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY darkChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY darkChanged)
    Q_PROPERTY(QColor defaultAccent READ defaultAccent CONSTANT)

  public:
    explicit ListPalette(QObject* parent = nullptr);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor primaryText() const { return dynamicColor(QStringLiteral("1B1B1D"), QStringLiteral("E8E8E8")); }
    QColor secondaryText() const { return dynamicColor(QStringLiteral("5F5F62"), QStringLiteral("9A9A9A")); }
    QColor tertiaryText() const { return dynamicColor(QStringLiteral("8E8E90"), QStringLiteral("6B6B6B")); }
    QColor divider() const { return dynamicColor(QStringLiteral("DBD5C8"), QStringLiteral("333333")); }
    static QColor defaultAccent() { return colorFromHex(QStringLiteral("3FB950")); }

    // The hex reader of the records' colours, as a colour.
    Q_INVOKABLE static QColor colorFromHex(const QString& text);
    // The light or the dark value for the current appearance. A binding that calls this should also
    // read `dark`, so that it follows a change of appearance.
    Q_INVOKABLE QColor dynamicColor(const QString& light, const QString& dark) const;

  Q_SIGNALS:
    void darkChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followPlatform();

    bool m_dark = false;
    bool m_hostSet = false;
};

} // namespace panewright
