/*
 * Gives the scene tests a small record, ways to build it and texts to compare it by. A test starts
 * from sc(), chains the modifiers it needs and passes the scenes on, then turns the result into a
 * QStringList with ids() or describe(). The PrintTo overloads make such lists readable when a
 * comparison fails.
 */
#pragma once

#include "loomwork/SceneTree.h"
#include "model/coding/TKDate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Both overloads stand in the global namespace because GoogleTest finds PrintTo through the
// namespace of the argument's type, and Qt's types live there.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace tarvik::loomwork::testing {

// The smallest record that the tree and the lists accept.
struct Scene {
    QString id;
    std::optional<QString> parentId;
    std::optional<QString> rootSceneId;
    qint64 sortOrder = 0;
    bool isArchived = false;
    bool isMine = false;
    std::optional<model::TKDate> lastActivityAt;

    // Like the modifiers below, this returns a changed copy, so sc("b").in("a").sort(2) can be
    // chained and a shared base scene stays as it was.
    Scene in(const char* parent) const {
        Scene s = *this;
        s.parentId = QString::fromUtf8(parent);
        return s;
    }
    Scene root(const char* world) const {
        Scene s = *this;
        s.rootSceneId = QString::fromUtf8(world);
        return s;
    }
    Scene sort(qint64 order) const {
        Scene s = *this;
        s.sortOrder = order;
        return s;
    }
    Scene archived() const {
        Scene s = *this;
        s.isArchived = true;
        return s;
    }
    Scene mine(std::optional<double> activeAtUnix = std::nullopt) const {
        Scene s = *this;
        s.isMine = true;
        // Without a time the copy keeps the lastActivityAt it already had.
        if (activeAtUnix) {
            s.lastActivityAt = model::TKDate::fromUnix(*activeAtUnix);
        }
        return s;
    }
};

inline Scene sc(const char* id) {
    // The values go by position, so a field added or moved in Scene has to be matched here.
    return Scene{QString::fromUtf8(id), {}, {}, 0, false, false, {}};
}

inline QString q(const char* text) {
    return QString::fromUtf8(text);
}

inline QStringList ids(const std::vector<Scene>& scenes) {
    QStringList out;
    for (const auto& s : scenes) {
        out.append(s.id);
    }
    return out;
}

// "id depth inside" plus " open" for open rows: one text per row, easy to compare in a table.
inline QStringList describe(const std::vector<SceneTree::Row<Scene>>& rows) {
    QStringList out;
    for (const auto& row : rows) {
        // A row "a" at depth 1 with inside 2 reads "a 1 2", or "a 1 2 open". Each arg() fills the
        // lowest marker left, so an id must not itself contain one such as "%2".
        out.append(QStringLiteral("%1 %2 %3%4")
                       .arg(row.scene.id)
                       .arg(row.depth)
                       .arg(row.inside)
                       .arg(row.open ? QStringLiteral(" open") : QString()));
    }
    return out;
}

// c1 at the top, each next one inside the previous one.
inline std::vector<Scene> chain(int length) {
    std::vector<Scene> out;
    for (int i = 1; i <= length; ++i) {
        Scene s = sc("c").sort(0);
        // Replaces the "c" given above. chain(3) yields c1 without a parent, c2 in c1 and c3 in
        // c2; a length of 0 yields nothing.
        s.id = QStringLiteral("c%1").arg(i);
        if (i > 1) {
            s.parentId = QStringLiteral("c%1").arg(i - 1);
        }
        out.push_back(s);
    }
    return out;
}

} // namespace tarvik::loomwork::testing
