#pragma once
// The version history of one cell or of a whole scene: the load, its runs, the scope the user
// narrows it to, the version opened for viewing, stepping between versions and making one live
// again. QML draws it (CellTimelineSheet.qml) and calls the invokables.
//
// Only the newest history load and the newest version fetch apply their answers: a scope change
// or a newer request makes an older answer stale, so a late answer never fills the list of a scope
// the user has left.
#include "api/wire/HistoryRecords.h"
#include "cells/history/TimelineRules.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}

namespace tarvik::cells {

class CellTimelineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeTimelineSheet")

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString sceneId READ sceneId NOTIFY changed)
    Q_PROPERTY(bool scoped READ scoped NOTIFY changed)
    // The chips of the scope row: [{title, active}].
    Q_PROPERTY(QVariantList scopeChips READ scopeChips NOTIFY changed)
    // The live writer's line as styled text (the name escaped and bold); empty without a writer.
    Q_PROPERTY(QString liveWriterText READ liveWriterText NOTIFY changed)
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // The empty text, shown when not loading, without versions and without an error; else empty.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The runs: [{id, title, status, detail, countText, timeText, open, versions: [{ref, commit,
    // message, timeText, hasContent, previewed, showsChanges, changesOpen, chips: [{id, name}], more}]}].
    Q_PROPERTY(QVariantList clusters READ clusters NOTIFY changed)
    Q_PROPERTY(bool previewOpen READ previewOpen NOTIFY changed)
    // The open preview: {title, html (null without HTML), placeholder, canStepOlder, canStepNewer}.
    Q_PROPERTY(QVariantMap preview READ preview NOTIFY changed)
    Q_PROPERTY(bool confirmRestore READ confirmRestore WRITE setConfirmRestore NOTIFY changed)
    Q_PROPERTY(bool isRestoring READ isRestoring NOTIFY changed)

  public:
    struct Preview {
        api::AssetVersion version;
        api::AssetVersionContent content;
    };
    struct Scope {
        QString id;
        QString name;
    };

    CellTimelineModel(api::APIService* api, model::Clock* clock, QObject* parent = nullptr);

    // What the sheet is opened for: a cell (id and name) of the scene, or the whole scene.
    Q_INVOKABLE void setContext(const QString& sceneId, const QString& assetId, const QString& assetName);
    void setContext(QString sceneId, std::optional<Scope> asset);

    QString title() const;
    QString sceneId() const { return m_sceneId; }
    bool scoped() const { return m_scope.has_value(); }
    QVariantList scopeChips() const;
    QString liveWriterText() const;
    QString loadError() const { return m_loadError.value_or(QString()); }
    bool isLoading() const { return m_isLoading; }
    QString emptyText() const;
    QVariantList clusters() const;
    bool previewOpen() const { return m_preview.has_value(); }
    QVariantMap preview() const;
    bool confirmRestore() const { return m_confirmRestore; }
    void setConfirmRestore(bool on);
    bool isRestoring() const { return m_isRestoring; }

    const std::vector<api::AssetVersion>& versions() const { return m_versions; }
    const std::optional<Scope>& scope() const { return m_scope; }
    const std::optional<Preview>& currentPreview() const { return m_preview; }
    const QSet<QString>& expandedClusters() const { return m_expandedClusters; }
    const QSet<QString>& expandedDiffs() const { return m_expandedDiffs; }
    // The versions with content, in list order, and the preview's place among them (0 when absent).
    std::vector<api::AssetVersion> contentVersions() const;
    int previewIndex() const;
    // How many history loads have ended, their answers applied or dropped as stale.
    int endedLoads() const { return m_endedLoads; }

    // Each time the sheet is shown: the first time narrows to the context's cell; then it loads.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void showWholeScene();
    Q_INVOKABLE void scopeToCell(const QString& id, const QString& name);
    Q_INVOKABLE void toggleCluster(const QString& id);
    Q_INVOKABLE void toggleDiff(const QString& commit);
    Q_INVOKABLE void openVersion(const QString& ref);
    // +1 the next older version with content, -1 the next newer.
    Q_INVOKABLE void stepPreview(int step);
    Q_INVOKABLE void closePreview();
    Q_INVOKABLE void makeLive();

  Q_SIGNALS:
    void changed();

  private:
    QCoro::Task<void> load();
    QCoro::Task<void> fetchVersion(api::AssetVersion version);
    QCoro::Task<void> restore(Preview preview);
    void startLoad();

    api::APIService* m_api;
    model::Clock* m_clock;
    QString m_sceneId;
    std::optional<Scope> m_contextAsset;
    std::vector<api::AssetVersion> m_versions;
    std::optional<api::AssetLiveWriter> m_liveWriter;
    std::optional<QString> m_loadError;
    bool m_isLoading = true;
    QSet<QString> m_expandedClusters;
    std::optional<Preview> m_preview;
    bool m_confirmRestore = false;
    bool m_isRestoring = false;
    std::optional<Scope> m_scope;
    bool m_didInit = false;
    QSet<QString> m_expandedDiffs;
    // Bumped by every load and every scope change / by every version fetch, "Latest" and scope change.
    quint64 m_loadGeneration = 0;
    quint64 m_versionGeneration = 0;
    int m_endedLoads = 0;
};

} // namespace tarvik::cells
