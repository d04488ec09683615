#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::shell {

// The job dock's own behaviour over the coordinator: which form the docked page takes (a rail
// along the trailing edge in a wide window, else a card over a backdrop), the expand toggle, and
// closing (at once for the rail; for the card after a short exit effect). The page itself goes in
// the dock's content slot. Main thread.
class JobDockModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the main view")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool exiting READ exiting NOTIFY changed)
    Q_PROPERTY(bool canToggleExpanded READ canToggleExpanded NOTIFY changed)
    Q_PROPERTY(double backdropOpacity READ backdropOpacity NOTIFY changed)
    Q_PROPERTY(QString jobId READ jobId NOTIFY changed)
    Q_PROPERTY(QString sceneId READ sceneId NOTIFY changed)
    Q_PROPERTY(QString pageIdentity READ pageIdentity NOTIFY changed)

  public:
    static constexpr double railWidth = 460;
    static constexpr std::chrono::milliseconds exitDuration{190};

    JobDockModel(navigation::NavigationCoordinator& navigation, model::Clock& clock,
                 QObject* parent = nullptr);
    ~JobDockModel() override;

    // The scene the main view shows (none: the dock waits), and its world.
    void setSelectedScene(const std::optional<QString>& sceneId, const QString& worldId);
    Q_INVOKABLE void selectScene(const QString& sceneId, const QString& worldId) {
        setSelectedScene(sceneId.isEmpty() ? std::nullopt : std::optional<QString>(sceneId), worldId);
    }

    bool shown() const;
    bool expanded() const;
    bool exiting() const { return m_exiting; }
    bool canToggleExpanded() const;
    double backdropOpacity() const { return expanded() && !m_exiting ? 0.45 : 0; }
    QString jobId() const;
    QString sceneId() const { return m_sceneId.value_or(QString()); }
    // "job-dock-<job id>-<generation>": a new docking builds a new page, a change of form keeps it.
    QString pageIdentity() const;

    // The page's expand control and the expand shortcut: flips the user's choice (only where the
    // rail fits).
    Q_INVOKABLE void toggleExpanded();
    // The page's close control, the backdrop, Escape on the card and the close shortcut.
    Q_INVOKABLE void closeDockedJob();

  Q_SIGNALS:
    void changed();
    // The rail is about to be closed: the dock slides it out to the trailing edge (any other
    // clearing of the dock, the card's after its exit effect among them, removes it at once).
    void railClosing();

  private:
    QCoro::Task<void> finishExit(std::shared_ptr<bool> alive, int generation);

    navigation::NavigationCoordinator& m_navigation;
    model::Clock& m_clock;
    std::optional<QString> m_sceneId;
    QString m_worldId;
    bool m_exiting = false;
    int m_exitGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvik::shell
