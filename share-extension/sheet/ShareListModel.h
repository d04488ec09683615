#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::share {

// A short list of the sheet (worlds, scenes, jobs, agents, attachments): one role per key of its
// rows, each row a map of those keys. Lists are replaced whole by a load; a replacement with the
// same ids in the same order only reports changed rows.
class ShareListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("lists of the share sheet")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

  public:
    // `keys` name the roles, from Qt::UserRole + 1 in this order; "itemId" identifies a row when present.
    ShareListModel(QList<QByteArray> keys, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<QVariantMap> rows);
    const std::vector<QVariantMap>& rows() const { return m_rows; }

  Q_SIGNALS:
    void countChanged();

  private:
    bool sameIds(const std::vector<QVariantMap>& rows) const;

    QList<QByteArray> m_keys;
    std::vector<QVariantMap> m_rows;
};

} // namespace tarvik::share
