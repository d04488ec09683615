#include "widgets/common/SharedPicture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QTimer>

#include <chrono>

namespace tarvik::widgets::picturenode {

namespace {

// A window's state of the pictures drawn ahead: none yet, drawing, or drawn and taken away.
constexpr char kKindsDrawn[] = "_tarvikPictureKindsDrawn";
constexpr int kDrawing = 1;
constexpr int kTakenAway = 2;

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
    ~KindsAhead() override {
        if (QQuickWindow* shown = window())
            shown->setProperty(kKindsDrawn, kTakenAway);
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
        // Made for this frame, and taken away a moment later: each of its two frames is then one on
        // its own, as a caret's blink is, not frames in a run that tell a window something moves
        // (a pulsing dot drawn apart would come back into the window for them).
        QMetaObject::invokeMethod(
            this, [this] { QTimer::singleShot(kGone, this, &QObject::deleteLater); }, Qt::QueuedConnection);
        return node;
    }

  private:
    static constexpr int kSide = 4;
    static constexpr std::chrono::milliseconds kGone{1000};
};

} // namespace

void drawKindsAhead(QQuickItem* within) {
    QQuickWindow* window = within ? within->window() : nullptr;
    if (!window || !within->isVisible() || window->property(kKindsDrawn).toBool())
        return;
    window->setProperty(kKindsDrawn, kDrawing);
    new KindsAhead(within);
}

bool kindsDrawnAhead(const QQuickWindow* window) {
    return window && window->property(kKindsDrawn).toInt() == kTakenAway;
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
