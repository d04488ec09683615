/*
 * Keeps the pages of both layouts as vectors with the top page last, and turns them into what the
 * view reads through pageKeys() and pageOf().
 */
#include "shell/main/LayoutPaths.h"

#include "shell/main/RoutePages.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

void LayoutPaths::setSplitDetail(Path path, const std::optional<QString>& sceneId) {
    m_splitDetail = std::move(path);
    // Tested on the member, since `path` has been moved from. An empty path drops the scene id, so
    // a scene is never named without pages.
    m_splitDetailSceneId = m_splitDetail.empty() ? std::nullopt : sceneId;
}

void LayoutPaths::pushSplitDetail(const model::AppRoute& route, const std::optional<QString>& sceneId) {
    m_splitDetail.push_back(route);
    m_splitDetailSceneId = sceneId;
}

void LayoutPaths::clearSplitDetail() {
    m_splitDetail.clear();
    m_splitDetailSceneId.reset();
}

void LayoutPaths::clear() {
    m_compact.clear();
    clearSplitDetail();
}

bool LayoutPaths::adoptCreatedJob(const QString& sceneId, const QString& jobId) {
    if (jobId.isEmpty())
        return false;
    // The page on the stack stays; its route now names the job it made.
    for (auto it = m_compact.rbegin(); it != m_compact.rend(); ++it) {
        // The search runs from the top of the stack down, so with two "new" pages of one scene the
        // upper one takes the id and the lower stays "new".
        if (it->kind == model::AppRoute::Case::jobDetail && it->sceneId == sceneId && it->jobId == u"new"_s) {
            it->jobId = jobId;
            return true;
        }
    }
    return false;
}

QStringList LayoutPaths::compactPageKeys() const {
    return pageKeys(m_compact);
}

QVariantMap LayoutPaths::compactPage(int index, const store::DataStore* store) const {
    if (index < 0 || index >= compactDepth()) {
        return {};
    }
    return pageOf(m_compact[static_cast<std::size_t>(index)], store);
}

QVariantMap LayoutPaths::splitDetailPage(const store::DataStore* store) const {
    return m_splitDetail.empty() ? QVariantMap() : pageOf(m_splitDetail.back(), store);
}

} // namespace tarvik::shell
