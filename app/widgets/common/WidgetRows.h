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
//
// With `keepsSpares`, rows past a shorter list's end stay as spares instead of being removed: they
// keep their last value and their `rowShown` role turns false (the delegate hides itself), so a
// longer list later shows them again and makes nothing. `shownCount` is the length of the values;
// the model's row count is the most rows it has held.
class WidgetRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(bool keepsSpares READ keepsSpares WRITE setKeepsSpares NOTIFY keepsSparesChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownCountChanged)

  public:
    enum Role { ValueRole = Qt::UserRole + 1, ShownRole };

    explicit WidgetRows(QObject* parent = nullptr);

    QVariantList values() const { return m_values.mid(0, m_shown); }
    void setValues(const QVariantList& values);

    bool keepsSpares() const { return m_keepsSpares; }
    void setKeepsSpares(bool keeps);

    int shownCount() const { return int(m_shown); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  Q_SIGNALS:
    void valuesChanged();
    void keepsSparesChanged();
    void shownCountChanged();

  private:
    void dropSpares();

    // The shown rows' values, then the spares' last values.
    QVariantList m_values;
    qsizetype m_shown = 0;
    bool m_keepsSpares = false;
};

} // namespace tarvik::widgets
