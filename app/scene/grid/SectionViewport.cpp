#include "scene/grid/SectionViewport.h"

#include "scene/grid/AssetGridSectionModel.h"
#include "widgets/common/SharedPicture.h"

#include <QMetaMethod>

namespace tarvik::scene::grid {

SectionViewport::SectionViewport(QObject* parent)
    : QObject(parent) {}

void SectionViewport::setSection(AssetGridSectionModel* section) {
    if (section == m_section)
        return;
    if (m_section)
        disconnect(m_section->window(), nullptr, this, nullptr);
    m_section = section;
    // The tiles' pictures of every kind drawn as the page first rests, its first screen made, where
    // a first scroll would otherwise set each kind's draw up in the frames that show them: in the
    // frame after the open's own, before a person's wheel turns. (A scroll that came first brings
    // them at its own rest.)
    if (section)
        connect(section->window(), &WidgetGridWindowModel::restedAfterWork, this,
                [this] { widgets::picturenode::drawKindsAhead(m_grid); });
    Q_EMIT sectionChanged();
    place();
}

void SectionViewport::setGrid(QQuickItem* grid) {
    if (grid == m_grid)
        return;
    m_grid = grid;
    follow();
    Q_EMIT gridChanged();
    place();
}

void SectionViewport::setScrollArea(QQuickItem* scrollArea) {
    if (scrollArea == m_scrollArea)
        return;
    m_scrollArea = scrollArea;
    follow();
    Q_EMIT scrollAreaChanged();
    place();
}

void SectionViewport::follow() {
    for (const QMetaObject::Connection& connection : std::as_const(m_follows))
        disconnect(connection);
    m_follows.clear();
    if (m_scrollArea) {
        const QMetaObject* meta = m_scrollArea->metaObject();
        const QMetaMethod placeSlot = metaObject()->method(metaObject()->indexOfMethod("place()"));
        for (const char* signal : {"contentYChanged()", "contentHeightChanged()"}) {
            const int index = meta->indexOfSignal(signal);
            if (index >= 0)
                m_follows.append(connect(m_scrollArea, meta->method(index), this, placeSlot));
        }
        m_follows.append(connect(m_scrollArea, &QQuickItem::heightChanged, this, &SectionViewport::place));
    }
    if (!m_grid)
        return;
    m_follows.append(connect(m_grid, &QQuickItem::widthChanged, this, &SectionViewport::place));
    // The content item moves with contentY, which is followed already.
    const QQuickItem* content =
        m_scrollArea ? m_scrollArea->property("contentItem").value<QQuickItem*>() : nullptr;
    for (QQuickItem* item = m_grid; item && item != m_scrollArea && item != content;
         item = item->parentItem()) {
        m_follows.append(connect(item, &QQuickItem::yChanged, this, &SectionViewport::place));
        // An item taken out of the page (as it is when the page is torn down) tells nothing: the
        // grid is no longer where the view could show it.
        m_follows.append(connect(item, &QQuickItem::parentChanged, this, [this](QQuickItem* parent) {
            follow();
            if (parent)
                place();
        }));
    }
}

void SectionViewport::place() {
    if (!m_complete || !m_section || !m_grid)
        return;
    const double top = m_scrollArea ? m_grid->mapToItem(m_scrollArea, QPointF(0, 0)).y() : 0;
    if (top != m_gridTop) {
        m_gridTop = top;
        Q_EMIT gridTopChanged();
    }
    const double height = m_scrollArea ? m_scrollArea->height() : 0;
    if (m_scrollArea && height <= 0)
        return;
    m_section->setViewport(m_grid->width(), top, height);
    ++m_tick;
    Q_EMIT tickChanged();
}

} // namespace tarvik::scene::grid
