#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// The rows of a document as a list model that follows a new text row by row: only rows whose value
// differs are told, and rows are added or taken at the end. A view's delegates stay and read their
// new rows, so a note tile handed to another note while a grid scrolls lays its texts out again
// without making its items again.
class DocumentRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
  public:
    enum Roles {
        BlockRole = Qt::UserRole + 1, // the row as the markdown block views take it (a map)
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QVariantList& rows);

  private:
    QVariantList m_rows;
};

} // namespace tarvik::widgets
