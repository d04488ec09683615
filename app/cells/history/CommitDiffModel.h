#pragma once
// What one commit of a scene changed: the changed cells (at most three field changes each, a diff
// of at most 24 lines), then the added cells, then the removed ones, one row per cell. Loads itself
// when shown (`load`); a failed load only ends the loading state, keeping the diff it held.
#include "api/wire/HistoryRecords.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::api {
class APIService;
}

namespace tarvik::cells {

class CommitDiffModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeCommitDiff")

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    // "loading", "sections", "empty" (a diff without changes) or "none" (no diff after a failure).
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)

  public:
    enum Roles {
        KindRole = Qt::UserRole + 1, // "changed", "added", "removed"
        AssetIdRole,
        NameRole,
        SubtitleRole,
        SymbolRole,
        // The field changes shown: [{kind: "line" | "block", type, label, old, new, truncated,
        // lines: [{sign, text, type}]}], at most three.
        ChangesRole,
        MoreTextRole, // "+ 2 more", empty for three changes or fewer
    };

    CommitDiffModel(api::APIService* api, QObject* parent = nullptr);

    Q_INVOKABLE void setCommit(const QString& sceneId, const QString& commit);
    Q_INVOKABLE void load();
    // The same for a decoded diff (tests, screens and benchmarks).
    void apply(api::CommitDiff diff);

    bool isLoading() const { return m_isLoading; }
    QString state() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The field-change rows of one changed cell, as ChangesRole gives them.
    static QVariantList changeRows(const api::CommitDiff::DiffAssetChange& cell);

  Q_SIGNALS:
    void stateChanged();

  private:
    QCoro::Task<void> fetch(quint64 generation);

    api::APIService* m_api;
    QString m_sceneId;
    QString m_commit;
    std::optional<api::CommitDiff> m_diff;
    bool m_isLoading = true;
    quint64 m_generation = 0;
};

} // namespace tarvik::cells
