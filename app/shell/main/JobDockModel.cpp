/*
 * Works out the dock's form from the navigation coordinator's state and the selected scene, and
 * passes four coordinator signals on as the one changed(). The docked job and the user's expand
 * choice live in the coordinator, while the scene and the running exit are kept here. Closing the
 * rail clears the docked job at once; closing the card goes through finishExit(), which clears it
 * after a delay.
 */
#include "shell/main/JobDockModel.h"

#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "navigation/NavigationCoordinator.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

JobDockModel::JobDockModel(navigation::NavigationCoordinator& navigation, model::Clock& clock,
                           QObject* parent)
    : QObject(parent)
    , m_navigation(navigation)
    , m_clock(clock) {
    for (auto signal : {&navigation::NavigationCoordinator::dockedJobIdChanged,
                        &navigation::NavigationCoordinator::dockGenerationChanged,
                        &navigation::NavigationCoordinator::jobDockExpandedByUserChanged,
                        &navigation::NavigationCoordinator::windowWidthChanged}) {
        connect(&m_navigation, signal, this, &JobDockModel::changed);
    }
}

// A finishExit() still asleep shares this flag and reads it on waking, before it touches any
// member.
JobDockModel::~JobDockModel() {
    *m_alive = false;
}

void JobDockModel::setSelectedScene(const std::optional<QString>& sceneId, const QString& worldId) {
    if (m_sceneId != sceneId || m_worldId != worldId) {
        m_sceneId = sceneId;
        m_worldId = worldId;
        Q_EMIT changed();
    }
}

bool JobDockModel::shown() const {
    return m_navigation.dockedJobId() && m_sceneId;
}

bool JobDockModel::expanded() const {
    return m_navigation.jobDockExpandedByUser() ||
           !navigation::NavigationCoordinator::railFits(m_navigation.windowWidth());
}

bool JobDockModel::canToggleExpanded() const {
    return navigation::NavigationCoordinator::railFits(m_navigation.windowWidth());
}

QString JobDockModel::jobId() const {
    return m_navigation.dockedJobId().value_or(QString());
}

QString JobDockModel::pageIdentity() const {
    if (!m_navigation.dockedJobId()) {
        return {};
    }
    return u"job-dock-"_s + *m_navigation.dockedJobId() + u"-"_s +
           QString::number(m_navigation.dockGeneration());
}

void JobDockModel::toggleExpanded() {
    if (!canToggleExpanded()) {
        return; // a narrow window always shows the card
    }
    m_navigation.setJobDockExpandedByUser(!m_navigation.jobDockExpandedByUser());
}

void JobDockModel::closeDockedJob() {
    model::logInfo(u"[Dock] close job "_s + m_navigation.dockedJobId().value_or(u"-"_s) +
                       u" (rail \u2715 / backdrop / Escape)"_s,
                   u"AdaptiveSplitView"_s);
    if (m_sceneId) {
        m_navigation.saveRouteRecord(m_worldId, m_sceneId, std::nullopt);
    }
    if (!expanded()) {
        // Sent while the job is still docked, so that the view can start its slide before the page
        // goes.
        Q_EMIT railClosing();
        m_navigation.setDockedJobId(std::nullopt);
        return;
    }
    if (!m_exiting) {
        m_exiting = true;
        Q_EMIT changed();
    }
    // Each close takes a new number. With a second close during the first one's sleep, the first
    // wakes as 1, finds 2 and stops, so the job is cleared 190 ms after the last close.
    finishExit(m_alive, ++m_exitGeneration);
}

QCoro::Task<void> JobDockModel::finishExit(std::shared_ptr<bool> alive, int generation) {
    co_await m_clock.sleep(exitDuration);
    if (!*alive || generation != m_exitGeneration) {
        co_return; // gone, or a later close owns the exit
    }
    m_navigation.setDockedJobId(std::nullopt);
    m_navigation.setJobDockExpandedByUser(false);
    m_exiting = false;
    Q_EMIT changed();
}

} // namespace tarvik::shell
