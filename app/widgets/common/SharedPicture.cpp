#include "widgets/common/SharedPicture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

namespace tarvik::widgets::picturenode {

void drop(QSGNode* node) {
    delete node;
}

QSGNode* make(QQuickItem* item) {
    QSGImageNode* node = item->window()->createImageNode();
    node->setOwnsTexture(true);
    return node;
}

void setImage(QQuickItem* item, QSGNode* node, const QImage& image) {
    static_cast<QSGImageNode*>(node)->setTexture(item->window()->createTextureFromImage(image));
}

void place(QQuickItem* item, QSGNode* node) {
    auto* image = static_cast<QSGImageNode*>(node);
    image->setRect(QRectF(0, 0, qRound(item->width()), qRound(item->height())));
    image->setFiltering(item->smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
}

} // namespace tarvik::widgets::picturenode
