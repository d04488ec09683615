/*
 * Computes new id lists and leaves its inputs unchanged; the hash sets serve lookups only, so the
 * order of a result comes from the lists.
 */
#include "loomwork/SceneList.h"

#include <QSet>

namespace tarvik::loomwork::SceneList {

QStringList merge(const QStringList& old, const QStringList& incoming, bool replace,
                  const std::function<bool(const QString&)>& keep) {
    if (replace) {
        return incoming;
    }
    const QSet<QString> arriving(incoming.cbegin(), incoming.cend());
    QStringList result = incoming;
    for (const QString& id : old) {
        // With old [a, b, c], incoming [c, d] and a `keep` that accepts only a, the result is [c,
        // d, a]. An empty `keep` keeps nothing.
        if (!arriving.contains(id) && keep && keep(id)) {
            result.append(id);
        }
    }
    return result;
}

QStringList unlisted(const QStringList& list, const QHash<QString, QStringList>& lists) {
    QSet<QString> listed;
    for (const QStringList& ids : lists) {
        for (const QString& id : ids) {
            listed.insert(id);
        }
    }
    QStringList result;
    for (const QString& id : list) {
        if (!listed.contains(id)) {
            result.append(id);
        }
    }
    return result;
}

} // namespace tarvik::loomwork::SceneList
