#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvik::jobs::inputs {

// Draws a picture held in memory (an attachment's thumbnail), filling the item with its aspect
// ratio kept and the overflow cut off.
class PictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

  public:
    explicit PictureItem(QQuickItem* parent = nullptr);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void imageChanged();

  private:
    QImage m_image;
};

} // namespace tarvik::jobs::inputs
