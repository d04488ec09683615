#include "shell/entry/RenderThreadWarmUp.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRunnable>
#include <QSet>

namespace tarvik::shell {

namespace {

// The fonts of the texts that draw in the frame: items with contents and a font, under items that
// are shown.
void collectFonts(const QQuickItem* item, QSet<QFont>& fonts) {
    if (!item->isVisible())
        return;
    if (item->flags() & QQuickItem::ItemHasContents) {
        const QMetaObject* meta = item->metaObject();
        if (const int index = meta->indexOfProperty("font"); index >= 0) {
            const QVariant font = meta->property(index).read(item);
            if (font.metaType() == QMetaType::fromType<QFont>())
                fonts.insert(font.value<QFont>());
        }
    }
    const QList<QQuickItem*> children = item->childItems();
    for (const QQuickItem* child : children)
        collectFonts(child, fonts);
}

// Run on the render thread: each font's engine goes into that thread's font cache, as a text's
// node asks for it when it is made.
class LoadFonts : public QRunnable {
  public:
    explicit LoadFonts(QList<QFont> fonts)
        : m_fonts(std::move(fonts)) {}
    void run() override {
        for (const QFont& font : std::as_const(m_fonts))
            QFontMetricsF(font).height();
    }

  private:
    QList<QFont> m_fonts;
};

// Polished first in the window's first polish: by then the render thread has started and waits
// for the frame's state, and the other items' polish is still to come.
class WarmUpItem : public QQuickItem {
  public:
    explicit WarmUpItem(QQuickItem* parent)
        : QQuickItem(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == window() && window()->isExposed()) {
            // the window is about to be drawn: this item is the last asking to be polished
            watched->removeEventFilter(this);
            polish();
        }
        return false;
    }

  protected:
    void updatePolish() override {
        if (m_done || !window())
            return;
        m_done = true;
        QSet<QFont> fonts;
        collectFonts(window()->contentItem(), fonts);
        // A font shares its private part with the copies it was made from, and looking a font up
        // writes there: the render thread is given fonts of its own, made from their descriptions,
        // while this thread goes on laying texts out in theirs.
        QList<QFont> own;
        own.reserve(fonts.size());
        for (const QFont& font : std::as_const(fonts)) {
            QFont copy;
            copy.fromString(font.toString());
            own.append(copy);
        }
        if (!own.isEmpty())
            window()->scheduleRenderJob(new LoadFonts(std::move(own)), QQuickWindow::NoStage);
    }

  private:
    bool m_done = false;
};

} // namespace

void warmUpRenderThread(QQuickWindow* window) {
    if (!window)
        return;
    auto* item = new WarmUpItem(window->contentItem());
    window->installEventFilter(item);
}

} // namespace tarvik::shell
