#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvik::loomwork {

// Ordered lists of scene ids, such as the scenes of one world.
namespace SceneList {

// The name of one scene list: the world it lists and whether archived scenes are in it.
struct Of {
    QString world;
    bool includesArchived = false;

    friend bool operator==(const Of&, const Of&) = default;
};

// The list that replaces `old` when `incoming` arrives. With `replace`, exactly the incoming ids;
// otherwise the incoming ids followed by the old ids, in their order, that the incoming list
// lacks and `keep` accepts (so that a list fetched without archived scenes keeps the archived
// scenes it had).
QStringList merge(const QStringList& old, const QStringList& incoming, bool replace,
                  const std::function<bool(const QString&)>& keep);

// The ids of `list`, in its order, that no list of `lists` names.
QStringList unlisted(const QStringList& list, const QHash<QString, QStringList>& lists);

} // namespace SceneList
} // namespace tarvik::loomwork
