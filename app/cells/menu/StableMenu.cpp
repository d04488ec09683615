#include "cells/menu/StableMenu.h"

namespace tarvik::cells {

StableMenu::StableMenu(QObject* parent)
    : QObject(parent) {}

bool StableMenu::update(WidgetMenuKey key, const Builder& build) {
    if (m_key && *m_key == key)
        return false;
    QVariantList entries;
    for (const auto& entry : build())
        entries.append(entry.toMap());
    // A new key may still give the same entries (the cell's content changed, not what its menu
    // offers): the list stays and says nothing, so an open menu keeps its rows under the pointer.
    const bool changed = m_builds == 0 || entries != m_entries;
    m_key = std::move(key);
    ++m_builds;
    if (changed) {
        m_entries = std::move(entries);
        Q_EMIT entriesChanged();
    }
    return true;
}

} // namespace tarvik::cells
