#pragma once

#include "scene/grid/ItemProperty.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QColor>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvik::scene::grid {

// What an icon tile draws of its cell, worked out in C++ from the tile item's own `asset` at each
// change and told part by part, only for the parts that changed: its name, and its chip's symbol,
// symbol colour, logo, person shape and status dot as the chip's rules give them (AppIconChip).
// A grid hands an icon tile another cell at every page step; read in script, each of those
// parts would be a binding copying the cell onto the script heap and calling a rule, for every
// tile the step brings.
class IconTileFace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The item whose `asset` (a widgetAsset) is followed: the tile, or the grid cell it draws.
    Q_PROPERTY(QObject* item READ item WRITE setItem NOTIFY itemChanged)
    // The text item that shows the name: its `text` is written here as the name changes, so a tile
    // handed another cell makes no script string of it.
    Q_PROPERTY(QObject* nameItem READ nameItem WRITE setNameItem NOTIFY nameItemChanged)
    // The scene's icon tile style (0 mono dark, 1 paper, 2 hairline), the active accent (hex) and
    // whether the appearance is dark: what the symbol colour depends on beside the cell.
    Q_PROPERTY(int tileStyle READ tileStyle WRITE setTileStyle NOTIFY tileStyleChanged)
    Q_PROPERTY(QString accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    // The cell's symbol, "" for none.
    Q_PROPERTY(QString glyph READ glyph NOTIFY glyphChanged)
    Q_PROPERTY(QColor glyphColor READ glyphColor NOTIFY glyphColorChanged)
    Q_PROPERTY(QUrl logoURL READ logoURL NOTIFY logoURLChanged)
    Q_PROPERTY(bool isPerson READ isPerson NOTIFY isPersonChanged)
    // Transparent for none.
    Q_PROPERTY(QColor dot READ dot NOTIFY dotChanged)

  public:
    explicit IconTileFace(QObject* parent = nullptr);

    QObject* item() const { return m_item; }
    void setItem(QObject* item);
    QObject* nameItem() const { return m_nameItem; }
    void setNameItem(QObject* item);
    int tileStyle() const { return m_tileStyle; }
    void setTileStyle(int style);
    const QString& accent() const { return m_accent; }
    void setAccent(const QString& accent);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    const QString& name() const { return m_name; }
    const QString& glyph() const { return m_glyph; }
    const QColor& glyphColor() const { return m_glyphColor; }
    const QUrl& logoURL() const { return m_logoURL; }
    bool isPerson() const { return m_isPerson; }
    const QColor& dot() const { return m_dot; }

  Q_SIGNALS:
    void itemChanged();
    void nameItemChanged();
    void tileStyleChanged();
    void accentChanged();
    void darkChanged();
    void nameChanged();
    void glyphChanged();
    void glyphColorChanged();
    void logoURLChanged();
    void isPersonChanged();
    void dotChanged();

  private Q_SLOTS:
    void readAsset();

  private:
    void update();
    void showName();
    void updateGlyphColor();

    QPointer<QObject> m_item;
    ItemProperty m_assetProperty;
    QPointer<QObject> m_nameItem;
    QMetaProperty m_nameText;
    widgets::WidgetAsset m_asset;
    int m_tileStyle = 0;
    QString m_accent;
    bool m_dark = false;

    QString m_name;
    QString m_glyph;
    QColor m_glyphColor;
    QUrl m_logoURL;
    bool m_isPerson = false;
    QColor m_dot = Qt::transparent;
};

} // namespace tarvik::scene::grid
