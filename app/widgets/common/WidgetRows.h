#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QStringList>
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
// Rows that are maps can also be read member by member: each name in `members` is a role holding
// that member of the row's map (undefined where the map lacks it), and a row that takes another map
// tells only the members whose values differ. A delegate that declares a required property per
// member it shows is handed no script object for its row and re-reads only what changed; one that
// declares `modelData` is handed the whole map made into a script object again at every change,
// with a new string for each of its names and texts. A text member is best declared `var`: a
// binding reads a `var` as it is stored, a `string` is made a new script string at every read.
// `members` is a constant list, given before the rows are first shown.
//
// The values can also be a list member of a row of other rows, read there as it changes: `source`,
// `sourceRow` and `sourceMember` name it (a board column's cards, say). A binding `values:
// column.cards` would make the whole list a script array, with every card's names and texts, and
// back, at every change of the column.
//
// Or they can be a list property of another object (a view model's rows, say), read in C++ and
// again whenever the property tells a change: `valuesOf` and `valuesProperty` name it. A binding
// `values: vm.rows` makes the list a script sequence at every change, only to hand it back here.
// While `valuesOf` is set, the values come from it alone.
//
// With `keepsSpares`, rows past a shorter list's end stay as spares instead of being removed: they
// keep their last value and their `rowShown` role turns false (the delegate hides itself), so a
// longer list later shows them again and makes nothing. `shownCount` is the length of the values;
// the model's row count is the most rows it has held.
class WidgetRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QStringList members READ members WRITE setMembers NOTIFY membersChanged)
    Q_PROPERTY(tarvik::widgets::WidgetRows* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int sourceRow READ sourceRow WRITE setSourceRow NOTIFY sourceChanged)
    Q_PROPERTY(QString sourceMember READ sourceMember WRITE setSourceMember NOTIFY sourceChanged)
    Q_PROPERTY(QObject* valuesOf READ valuesOf WRITE setValuesOf NOTIFY valuesOfChanged)
    Q_PROPERTY(QString valuesProperty READ valuesProperty WRITE setValuesProperty NOTIFY valuesOfChanged)
    Q_PROPERTY(bool keepsSpares READ keepsSpares WRITE setKeepsSpares NOTIFY keepsSparesChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownCountChanged)

  public:
    // Members' roles follow ShownRole, in the order `members` names them.
    enum Role { ValueRole = Qt::UserRole + 1, ShownRole, FirstMemberRole };

    explicit WidgetRows(QObject* parent = nullptr);

    QVariantList values() const { return m_values.mid(0, m_shown); }
    void setValues(const QVariantList& values);

    const QStringList& members() const { return m_members; }
    void setMembers(const QStringList& members);

    WidgetRows* source() const { return m_source; }
    void setSource(WidgetRows* source);
    int sourceRow() const { return m_sourceRow; }
    void setSourceRow(int row);
    const QString& sourceMember() const { return m_sourceMember; }
    void setSourceMember(const QString& member);

    QObject* valuesOf() const { return m_valuesOf; }
    void setValuesOf(QObject* object);
    const QString& valuesProperty() const { return m_valuesProperty; }
    void setValuesProperty(const QString& name);

    bool keepsSpares() const { return m_keepsSpares; }
    void setKeepsSpares(bool keeps);

    int shownCount() const { return int(m_shown); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  Q_SIGNALS:
    void valuesChanged();
    void membersChanged();
    void sourceChanged();
    void valuesOfChanged();
    void keepsSparesChanged();
    void shownCountChanged();

  private Q_SLOTS:
    void readValuesOf();

  private:
    void followValuesOf();
    void dropSpares();
    // The roles a row's change from `before` to `after` tells: its value and the members that differ.
    QList<int> changedRoles(const QVariant& before, const QVariant& after) const;
    QVariant member(const QVariant& value, qsizetype member) const;
    void followSource();
    void readSource();

    // The shown rows' values, then the spares' last values.
    QVariantList m_values;
    QStringList m_members;
    qsizetype m_shown = 0;
    bool m_keepsSpares = false;
    QPointer<WidgetRows> m_source;
    int m_sourceRow = -1;
    QString m_sourceMember;
    QList<QMetaObject::Connection> m_followed;
    QPointer<QObject> m_valuesOf;
    QString m_valuesProperty;
    QMetaProperty m_valuesOfProperty;
    QMetaObject::Connection m_valuesOfFollowed;
};

} // namespace tarvik::widgets
