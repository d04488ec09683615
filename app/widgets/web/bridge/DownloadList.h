#pragma once
// The running downloads of the embedded pages as the window shows them: a row per download, oldest
// first, with its name, how far it has come and whether the person has chosen where it goes, and the
// person's cancel. Follows DownloadSource::progressChanged. Main thread.
#include "widgets/web/bridge/DownloadSource.h"

#include <QPointer>

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQmlEngine;
class QJSEngine;

namespace tarvik::widgets::web {

class DownloadList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the download's id
        NameRole,                  // the chosen file's name, or the proposed one
        ReceivedRole,              // bytes so far
        TotalRole,                 // bytes in all, -1 when unknown
        FractionRole,              // 0…1, -1 when unknown
        PlacedRole,                // the person has chosen where it goes
    };

    explicit DownloadList(DownloadSource* transfer, QObject* parent = nullptr);
    // The one over the run's transfer (WebEngine::downloads()), which it follows once the engine's
    // code is entered; empty until then.
    static DownloadList* create(QQmlEngine*, QJSEngine*);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(m_rows.size()); }

    // The person cancels the download of that row.
    Q_INVOKABLE void cancel(int row);
    // Follows `transfer` from now on.
    void setSource(DownloadSource* transfer);

  Q_SIGNALS:
    void countChanged();

  private:
    void follow();

    QPointer<DownloadSource> m_transfer;
    std::vector<DownloadProgress> m_rows;
};

} // namespace tarvik::widgets::web
