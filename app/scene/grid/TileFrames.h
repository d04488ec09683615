#pragma once

#include <QHash>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvik::scene::grid {

// Where a section's tiles were last seen, in window coordinates, by cell id: recorded while a tile
// is hovered (always on interactive pages), so that a sheet opened from a tile grows out of it.
// A frame stays until its tile records another.
class TileFrames {
  public:
    void record(const QString& id, const QRectF& frame) { m_frames.insert(id, frame); }

    std::optional<QRectF> find(const QString& id) const {
        const auto it = m_frames.constFind(id);
        return it == m_frames.constEnd() ? std::nullopt : std::optional(*it);
    }

    // The frame as QML reads it: a rect, or undefined when the tile recorded none.
    QVariant value(const QString& id) const {
        const auto frame = find(id);
        return frame ? QVariant(*frame) : QVariant();
    }

  private:
    QHash<QString, QRectF> m_frames;
};

} // namespace tarvik::scene::grid
