#include "kit/menu/MenuOffers.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QScopedValueRollback>

#include <utility>

namespace tarvik::kit {

namespace {

int indexIn(const QList<QPointer<QQuickItem>>& list, const QQuickItem* item) {
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).data() == item)
            return i;
    return -1;
}

} // namespace

MenuOffers::MenuOffers(QObject* parent)
    : QObject(parent) {}

void MenuOffers::setMenu(QObject* menu) {
    if (menu == m_menu)
        return;
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    m_order.clear();
    m_held.clear();
    if (m_menu) {
        connect(m_menu, SIGNAL(countChanged()), this, SLOT(syncSoon()));
        // Laid in line before it shows, whatever changed in the same turn.
        connect(m_menu, SIGNAL(aboutToShow()), this, SLOT(sync()));
        syncSoon();
    }
    Q_EMIT menuChanged();
}

void MenuOffers::componentComplete() {
    syncSoon();
}

bool MenuOffers::offered(const QObject* entry) {
    const QVariant value = entry ? entry->property("offered") : QVariant();
    return !value.isValid() || value.toBool();
}

bool MenuOffers::isSeparator(const QObject* entry) {
    return entry && entry->inherits("QQuickMenuSeparator");
}

QList<QQuickItem*> MenuOffers::rows() const {
    QList<QQuickItem*> rows;
    if (!m_menu)
        return rows;
    const int count = m_menu->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(m_menu, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
        rows.append(row);
    }
    return rows;
}

void MenuOffers::follow(QQuickItem* entry) {
    const QMetaObject* meta = entry->metaObject();
    const int index = meta->indexOfProperty("offered");
    if (index < 0 || !meta->property(index).hasNotifySignal())
        return;
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("sync()"));
    connect(entry, meta->property(index).notifySignal(), this, slot, Qt::UniqueConnection);
}

void MenuOffers::syncSoon() {
    // A change of the rows comes in the middle of the menu's own insertion or removal: the rows are
    // brought in line once it has returned.
    if (m_syncing || m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &MenuOffers::sync, Qt::QueuedConnection);
}

void MenuOffers::sync() {
    m_pending = false;
    if (!m_menu || m_syncing)
        return;
    QScopedValueRollback<bool> syncing(m_syncing, true);

    const QList<QQuickItem*> shown = rows();
    m_held.removeIf([](const QPointer<QQuickItem>& e) { return e.isNull(); });
    // Given back to the rows by the menu's maker.
    m_held.removeIf([&](const QPointer<QQuickItem>& e) { return shown.contains(e.data()); });
    // Gone, or taken from the menu by its maker.
    m_order.removeIf([&](const QPointer<QQuickItem>& e) {
        return e.isNull() || (!shown.contains(e.data()) && indexIn(m_held, e.data()) < 0);
    });
    // A new row goes before the shown row that follows it: the place its maker gave it among the
    // rows it could see.
    for (int i = 0; i < shown.size(); ++i) {
        QQuickItem* row = shown.at(i);
        if (!row || indexIn(m_order, row) >= 0)
            continue;
        int at = -1;
        for (int j = i + 1; j < shown.size() && at < 0; ++j)
            at = indexIn(m_order, shown.at(j));
        m_order.insert(at < 0 ? m_order.size() : at, row);
        follow(row);
    }

    // What shows: each offered entry, and a separator only between two shown entries.
    QList<bool> show(m_order.size(), false);
    bool entryBefore = false;
    int separator = -1;
    for (int i = 0; i < m_order.size(); ++i) {
        const QQuickItem* entry = m_order.at(i);
        if (!offered(entry))
            continue;
        if (isSeparator(entry)) {
            if (entryBefore && separator < 0)
                separator = i;
            continue;
        }
        show[i] = true;
        entryBefore = true;
        if (separator >= 0)
            show[std::exchange(separator, -1)] = true;
    }

    int at = 0;
    for (int i = 0; i < m_order.size(); ++i) {
        QQuickItem* entry = m_order.at(i);
        const int now = rows().indexOf(entry);
        if (show.at(i)) {
            if (now < 0) {
                m_held.removeAll(entry);
                QMetaObject::invokeMethod(m_menu, "insertItem", Q_ARG(int, at), Q_ARG(QQuickItem*, entry));
            } else if (now != at) {
                QMetaObject::invokeMethod(m_menu, "moveItem", Q_ARG(int, now), Q_ARG(int, at));
            }
            ++at;
        } else if (now >= 0) {
            QQuickItem* taken = nullptr;
            QMetaObject::invokeMethod(m_menu, "takeItem", Q_RETURN_ARG(QQuickItem*, taken), Q_ARG(int, now));
            // Out of the window's items too: the rows' list leaves a row it no longer holds where
            // it lay, undrawn but still under the pointer.
            if (taken)
                taken->setParentItem(nullptr);
            m_held.append(entry);
        }
    }
}

} // namespace tarvik::kit
