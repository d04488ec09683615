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
    m_key = std::move(key);
    m_entries = std::move(entries);
    ++m_builds;
    Q_EMIT entriesChanged();
    return true;
}

} // namespace tarvik::cells
