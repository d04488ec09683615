#pragma once

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// The rows of a view's repeated part (list rows, pairs, cards, steps) as a list model that follows
// new values in place: a row whose value differs from the one before is told with dataChanged, rows
// past the old end are inserted and rows past the new end removed. A repeater over it keeps its
// delegates when the view is given other rows of the same shape, as a grid tile handed another
// cell of its kind is, where a new array handed to the repeater remade every row. Each row's value
// is its `modelData` role, so delegates read it as they read an array's entries.
class WidgetRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)

  public:
    enum Role { ValueRole = Qt::UserRole + 1 };

    explicit WidgetRows(QObject* parent = nullptr);

    QVariantList values() const { return m_values; }
    void setValues(const QVariantList& values);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  Q_SIGNALS:
    void valuesChanged();

  private:
    QVariantList m_values;
};

} // namespace tarvik::widgets
