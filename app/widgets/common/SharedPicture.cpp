#include "widgets/common/SharedPicture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

namespace tarvik::widgets::picturenode {

namespace {

// The pictures' image nodes as the tiles make them (at full opacity; smoothly filtered, and not, as
// painted items without antialiasing are), of transparent pictures at the top left corner of the
// item, for the one frame after it is made.
class KindsAhead : public QQuickItem {
  public:
    explicit KindsAhead(QQuickItem* parent)
        : QQuickItem(parent) {
        setFlag(ItemHasContents);
        setSize(QSizeF(kSide * 8, kSide));
    }

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
        if (old)
            return old;
        auto* node = new QSGNode;
        int at = 0;
        for (const QSGTexture::Filtering filtering : {QSGTexture::Linear, QSGTexture::Nearest}) {
            for (const int across : {kSide - 1, kSide}) {
                for (const int down : {kSide - 1, kSide}) {
                    QImage image(across, down, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QSGImageNode* picture = window()->createImageNode();
                    picture->setOwnsTexture(true);
                    picture->setTexture(window()->createTextureFromImage(image));
                    picture->setRect(QRectF(at++ * kSide, 0, across, down));
                    picture->setFiltering(filtering);
                    node->appendChildNode(picture);
                }
            }
        }
        // Made for this frame: gone with the next.
        QMetaObject::invokeMethod(this, &QObject::deleteLater, Qt::QueuedConnection);
        return node;
    }

  private:
    static constexpr int kSide = 4;
};

constexpr char kKindsDrawn[] = "_tarvikPictureKindsDrawn";

} // namespace

void drawKindsAhead(QQuickItem* within) {
    QQuickWindow* window = within ? within->window() : nullptr;
    if (!window || !within->isVisible() || window->property(kKindsDrawn).toBool())
        return;
    window->setProperty(kKindsDrawn, true);
    new KindsAhead(within);
}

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
