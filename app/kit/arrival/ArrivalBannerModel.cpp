/*
 * Derives what the banner shows from the first arrival and the number of distinct worlds. Opening
 * and dismissing only call the host's actions and remove nothing here; the banner moves on when
 * the host passes a new list to setArrivals.
 */
#include "ArrivalBannerModel.h"

#include <QSet>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

ArrivalBannerModel::ArrivalBannerModel(QObject* parent)
    : QObject(parent) {}

void ArrivalBannerModel::setArrivals(std::vector<api::Arrival> arrivals) {
    if (arrivals == m_arrivals)
        return;
    m_arrivals = std::move(arrivals);
    Q_EMIT changed();
}

QString ArrivalBannerModel::message() const {
    return shown() ? m_arrivals.front().message() : QString();
}

// Counts distinct worlds less the one shown: arrivals in worlds A, A and B give 1, and an empty
// list gives 0.
int ArrivalBannerModel::otherWorlds() const {
    QSet<QString> worlds;
    for (const auto& a : m_arrivals)
        worlds.insert(a.worldId);
    return std::max<int>(0, int(worlds.size()) - 1);
}

QString ArrivalBannerModel::moreText() const {
    const int n = otherWorlds();
    return n > 0 ? u"+"_s + QString::number(n) + u" more"_s : QString();
}

void ArrivalBannerModel::open() {
    if (!shown())
        return;
    // Copied because an action may lead the host to replace the list while first is still needed
    // for markSeen.
    const api::Arrival first = m_arrivals.front();
    if (first.sceneId == first.worldId) {
        if (m_actions.openWorld)
            m_actions.openWorld(first.worldId);
    } else if (m_actions.openScene) {
        m_actions.openScene(first.sceneId, first.worldId);
    }
    if (m_actions.markSeen)
        m_actions.markSeen(first.worldId);
}

void ArrivalBannerModel::dismiss() {
    if (!shown())
        return;
    const QString world = m_arrivals.front().worldId;
    if (m_actions.markSeen)
        m_actions.markSeen(world);
}

} // namespace tarvik::kit
