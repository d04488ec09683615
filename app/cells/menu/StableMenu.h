#pragma once
// A cell menu that is built again only when its key changes: while the key compares equal the same
// entries stay, so an open menu is not rebuilt by a refresh, a drag or a live update that leaves
// the menu's inputs as they were. QML builds its Menu from `entries`.
#include "cells/menu/WidgetMenu.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::cells {

class StableMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the menu's presenter")
    // The entries (WidgetMenuEntry::toMap) of the last build.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(QString assetId READ assetId NOTIFY entriesChanged)

  public:
    using Builder = std::function<std::vector<WidgetMenuEntry>()>;

    explicit StableMenu(QObject* parent = nullptr);

    // Builds the entries with `build` when there is no build yet or `key` differs from the last
    // build's key; otherwise `build` is not called. True when it built; `entriesChanged` only when
    // the entries it built differ from the last ones.
    bool update(WidgetMenuKey key, const Builder& build);

    // The next update builds again, whatever its key (the presenter's callbacks changed).
    void invalidate() { m_key.reset(); }

    const WidgetMenuKey* key() const { return m_key ? &*m_key : nullptr; }
    // The cell as the last build had it: what every chosen entry acts on.
    const model::Asset* asset() const { return m_key ? &m_key->asset : nullptr; }
    QString assetId() const { return m_key ? m_key->asset.id : QString(); }
    QVariantList entries() const { return m_entries; }
    int builds() const { return m_builds; }

  Q_SIGNALS:
    void entriesChanged();

  private:
    std::optional<WidgetMenuKey> m_key;
    QVariantList m_entries;
    int m_builds = 0;
};

} // namespace tarvik::cells
