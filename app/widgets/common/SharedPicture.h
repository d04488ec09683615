#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSize>

#include <optional>
#include <utility>

class QQuickItem;
class QQuickWindow;
class QSGNode;

namespace tarvik::widgets {

// The latest pictures of drawings, by the bytes they hold, so that items of equal drawings (a scene
// repeats them, and a tile handed back a cell it showed before draws it again) share one picture.
// Items of several windows may draw at once, each on its window's render thread.
template <typename Drawing> class PictureCache {
  public:
    explicit PictureCache(qsizetype bytes)
        : m_pictures(bytes) {}

    // The picture kept for the drawing, or the one `paint(drawing)` makes, then kept.
    template <typename Paint> QImage picture(const Drawing& drawing, Paint&& paint) {
        {
            const QMutexLocker lock(&m_mutex);
            if (const QImage* kept = m_pictures.object(drawing))
                return *kept;
        }
        QImage made = paint(drawing);
        const QMutexLocker lock(&m_mutex);
        m_pictures.insert(drawing, new QImage(made), made.sizeInBytes());
        return made;
    }

  private:
    QMutex m_mutex;
    QCache<Drawing, QImage> m_pictures;
};

// A picture painted as the toolkit's painted item paints an item of `size` (logical pixels) into
// `pixels` (device pixels): transparent where nothing is drawn, antialiased, the painter scaled from
// the item's rounded size; `paint(painter)` draws in the item's coordinates.
template <typename Paint> QImage paintedPicture(QSizeF size, QSize pixels, Paint&& paint) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(pixels.width() / double(qRound(size.width())), pixels.height() / double(qRound(size.height())));
    paint(&p);
    p.end();
    return image;
}

// The parts of ShownPicture that know the scene graph: an image node over the item's rounded size.
namespace picturenode {
void drop(QSGNode* node);
QSGNode* make(QQuickItem* item);
void setImage(QQuickItem* item, QSGNode* node, const QImage& image);
void place(QQuickItem* item, QSGNode* node);
// Draws in one frame, inside `within` (clipped as the pictures it holds are) and fully transparent, a
// picture of each kind the renderer may set a draw up for on its own (a side of a power of two or
// not, across and down; filtered smoothly or not), so that the first picture of a kind a scroll brings in
// draws at once: under software rendering, the first draw of a kind costs the frame that shows it a
// compilation of 13-25 ms. Once for a window (nothing while `within` is hidden); as soon as a page has
// drawn its first screen, before a person scrolls it.
void drawKindsAhead(QQuickItem* within);
// Whether `window` has drawn them and taken them away again.
bool kindsDrawnAhead(const QQuickWindow* window);
} // namespace picturenode

// The drawing an item's node shows a picture of, as one image over the item's rounded size.
template <typename Drawing> class ShownPicture {
  public:
    // The item's node for `now` (none when it draws nothing): `old` kept, its picture made by
    // `picture(now)` only when the drawing differs from the one shown.
    template <typename Picture>
    QSGNode* update(QQuickItem* item, QSGNode* old, std::optional<Drawing> now, Picture&& picture) {
        if (!now) {
            picturenode::drop(old);
            m_shown.reset();
            return nullptr;
        }
        QSGNode* node = old;
        if (!node) {
            node = picturenode::make(item);
            m_shown.reset();
        }
        if (!m_shown || !(*m_shown == *now)) {
            picturenode::setImage(item, node, picture(*now));
            m_shown = std::move(now);
        }
        picturenode::place(item, node);
        return node;
    }

    // The drawing of the picture the node shows (read between frames).
    const std::optional<Drawing>& drawing() const { return m_shown; }

  private:
    std::optional<Drawing> m_shown;
};

} // namespace tarvik::widgets
