#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik::store {
class DataStore;
}

namespace tarvik::shell {

// The scenes the main view's number keys count, in the order the sidebar shows its rows, and which
// of them a shortcut picks. With a store the list follows the selected world; without one the
// caller gives it.
class ShortcutScenes {
  public:
    const QStringList& ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    void set(QStringList ids) { m_ids = std::move(ids); }
    // The top-level scenes of that world, each with the scenes nested in it folded away, so that
    // the scene under a number is the one in that row (none for no world).
    void refresh(const store::DataStore& store, const std::optional<QString>& worldId);

    // The scene under a number key, counted from 1.
    std::optional<QString> numbered(qsizetype number) const;
    // The scene `step` rows from the selected one, wrapping around. With nothing of the list
    // selected, forward starts at the first scene and backward at the last.
    std::optional<QString> stepped(const std::optional<QString>& selectedId, int step,
                                   const store::DataStore* store,
                                   const std::optional<QString>& worldId) const;
    std::optional<QString> first() const;

  private:
    // Where the selected scene stands in the list; -1 when it is not among them. A nested scene
    // counts from the row it is folded into, as the sidebar marks that row.
    qsizetype position(const QString& sceneId, const store::DataStore* store,
                       const std::optional<QString>& worldId) const;

    QStringList m_ids;
};

} // namespace tarvik::shell
