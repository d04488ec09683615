#pragma once

#include "scene/page/ScenePageServices.h"

#include "store/state/SceneState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace tarvik::scene {

class ScenePageCells;
class ScenePageSections;

// How a scene page follows the store's revisions: the store's cells merged into the page's cells
// (only those that changed since the last revision, when the list is still what that one made),
// the sections handed the cells that came, went or changed, or rebuilt; the selection and the disk
// copy kept in step; and the pulses of the schedule tiles whose jobs ran again. Main thread.
class ScenePageRevisions : public QObject {
    Q_OBJECT

  public:
    // `loadHoldsSections`: the page task is loading the scene, and the sections follow the cells
    // once that load has ended.
    ScenePageRevisions(const ScenePageServices& services, ScenePageCells& cells, ScenePageSections& sections,
                       const QString& sceneId, std::function<bool()> loadHoldsSections,
                       QObject* parent = nullptr);

    // The schedule tiles that pulse for a new run of their job.
    const QSet<QString>& pulsingScheduleAssetIds() const { return m_pulsingScheduleAssetIds; }
    // Forgets the jobs seen and the pulses: another scene opens.
    void clearScene();
    void onRevisionChange();

  Q_SIGNALS:
    void cellsChanged();
    void selectionChanged();
    void sceneChanged();
    void pulsesChanged();

  private:
    // The end of a revision: the store's cells merged, the selection narrowed to the cells left, the
    // disk copy written unless it holds the cells already, new jobs noted.
    void finishRevision(const store::CellMap& mergedFrom, bool onDisk);
    void noteNewJobs();
    QCoro::Task<void> endSchedulePulse(QString tileId);

    const ScenePageServices& m_services;
    ScenePageCells& m_cells;
    ScenePageSections& m_sections;
    const QString& m_sceneId;
    std::function<bool()> m_loadHoldsSections;
    QString m_lastRevision;
    QSet<QString> m_knownJobIds;
    QSet<QString> m_pulsingScheduleAssetIds;
};

} // namespace tarvik::scene
