#pragma once

#include "model/assets/AppRoute.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace tarvik::store {
class DataStore;
}

namespace tarvik::shell {

// The pages open in the main view's two layouts: the compact layout's stack, bottom first (the
// selected scene's chain, then the pages over it), and the pages the split layout's detail column
// shows over the scene page, with the scene they belong to, so that a change of layout carries
// them to that scene's stack. A plain value: the view model moves pages between the layouts and
// says when they changed.
class LayoutPaths {
  public:
    using Path = std::vector<model::AppRoute>;

    const Path& compact() const { return m_compact; }
    int compactDepth() const { return static_cast<int>(m_compact.size()); }
    void setCompact(Path path) { m_compact = std::move(path); }

    const Path& splitDetail() const { return m_splitDetail; }
    const std::optional<QString>& splitDetailSceneId() const { return m_splitDetailSceneId; }
    // The detail column's pages over the scene page of `sceneId`; an empty path belongs to no scene.
    void setSplitDetail(Path path, const std::optional<QString>& sceneId);
    // One more page over the scene page of `sceneId`.
    void pushSplitDetail(const model::AppRoute& route, const std::optional<QString>& sceneId);
    void clearSplitDetail();

    // Both layouts show no page.
    void clear();

    // A page of "new" on the compact stack made its job: its route names that job from now on.
    // False when the stack has no such page.
    bool adoptCreatedJob(const QString& sceneId, const QString& jobId);

    // The pages as the view takes them (RoutePages.h): the compact stack's keys, one of its pages
    // (empty out of range), and the detail column's top page (empty when it has none).
    QStringList compactPageKeys() const;
    QVariantMap compactPage(int index, const store::DataStore* store) const;
    QVariantMap splitDetailPage(const store::DataStore* store) const;

  private:
    Path m_compact;
    Path m_splitDetail;
    std::optional<QString> m_splitDetailSceneId;
};

} // namespace tarvik::shell
