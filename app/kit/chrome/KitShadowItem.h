#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvik::kit {

// A soft drop shadow under a rounded rectangle: put it below the shape, filling it. It draws the
// stacked translucent layers of its look (see ShadowLook) as one picture, made once for each look
// and size and shared by every shadow that has them, so a grid of hundreds of shadowed tiles costs
// one node and one texture draw per tile. No shader effects: it draws the same on every scene-graph
// backend.
class KitShadowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(KitShadow)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY lookChanged)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)

  public:
    explicit KitShadowItem(QQuickItem* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double blur() const { return m_blur; }
    void setBlur(double blur);
    double offsetY() const { return m_offsetY; }
    void setOffsetY(double offset);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

  Q_SIGNALS:
    void lookChanged();

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    void changeLook(double& field, double value);

    double m_cornerRadius = 12;
    double m_blur = 12;
    double m_offsetY = 4;
    QColor m_color = QColor::fromRgbF(0, 0, 0, 0.18f);
};

} // namespace tarvik::kit
