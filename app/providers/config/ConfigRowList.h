#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace tarvik::providers {

// The ids of the configuration rows on screen, in their order. A new list inserts and removes only
// the rows that came or went, so the rows that stay keep their controls (a field being typed in keeps
// its focus, a picker its loaded name).
class ConfigRowList : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Roles {
        FieldIdRole = Qt::UserRole + 1, // the field's id (text)
    };

    using QAbstractListModel::QAbstractListModel;

    // Both lists keep the order of the declared fields, so a row never moves.
    void follow(const QStringList& ids);
    const QStringList& ids() const { return m_ids; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    QStringList m_ids;
};

} // namespace tarvik::providers
