/*
 * Compares each new value list with the rows held and tells views the difference as changed,
 * inserted or removed rows. Values written directly, read from a member of another WidgetRows'
 * row, or read from an object's property all end in setValues, which does the comparison. m_values
 * holds the shown rows first and then the spares, with m_shown as the border, so m_shown never
 * exceeds m_values.size(). Change signals go out once the data they speak of is stored, because
 * views may read back through data() while handling them.
 */
#include "widgets/common/WidgetRows.h"

#include <algorithm>
#include <utility>

namespace tarvik::widgets {

namespace {

// Tells changed rows in runs of neighbours that changed the same roles, so rows that kept their
// value re-read nothing and a run is one signal.
class ChangeRuns {
  public:
    explicit ChangeRuns(WidgetRows& rows)
        : m_rows(rows) {}
    ~ChangeRuns() { end(); }

    void add(qsizetype row, QList<int> roles) {
        // Rows 3 and 4 changing the same roles go out as one signal for 3 to 4. A change at row 6,
        // or one at row 5 with other roles, first sends that run and then opens a new one.
        if (m_first >= 0 && (row != m_last + 1 || roles != m_roles))
            end();
        if (m_first < 0) {
            m_first = row;
            m_roles = std::move(roles);
        }
        m_last = row;
    }

    void end() {
        if (m_first < 0)
            return;
        Q_EMIT m_rows.dataChanged(m_rows.index(int(m_first)), m_rows.index(int(m_last)), m_roles);
        m_first = -1;
    }

  private:
    WidgetRows& m_rows;
    qsizetype m_first = -1;
    qsizetype m_last = -1;
    QList<int> m_roles;
};

} // namespace

WidgetRows::WidgetRows(QObject* parent)
    : QAbstractListModel(parent) {}

void WidgetRows::setValues(const QVariantList& values) {
    const qsizetype before = m_shown;
    const qsizetype kept = std::min(m_shown, values.size());
    bool changed = values.size() != m_shown;
    {
        ChangeRuns runs(*this);
        for (qsizetype i = 0; i < kept; ++i) {
            if (m_values.at(i) == values.at(i))
                continue;
            // The write below may follow add(), because add() sends at most the run before this
            // row. Row i itself is told later, when its new value is stored.
            runs.add(i, changedRoles(m_values.at(i), values.at(i)));
            m_values[i] = values.at(i);
            changed = true;
        }
    }
    // Example with spares kept: 5 values, then 2, leave 3 spares. A list of 4 then revives rows 2
    // and 3 and inserts nothing; a list of 7 instead revives rows 2 to 4 and inserts 5 and 6.
    if (values.size() > m_shown) {
        // Spares come back first, with their new values; rows past them are made.
        const qsizetype revived = std::min(values.size(), m_values.size());
        // Roles are worked out while the old values are still there, but told only after m_shown
        // has grown, so a delegate that re-reads rowShown gets true.
        QList<QList<int>> told;
        for (qsizetype i = m_shown; i < revived; ++i) {
            told.append(changedRoles(m_values.at(i), values.at(i)));
            told.last().insert(1, ShownRole);
            m_values[i] = values.at(i);
        }
        m_shown = revived;
        {
            ChangeRuns runs(*this);
            for (qsizetype i = before; i < revived; ++i)
                runs.add(i, told.at(i - before));
        }
        if (values.size() > revived) {
            beginInsertRows({}, int(revived), int(values.size() - 1));
            m_values.append(values.mid(revived));
            m_shown = values.size();
            endInsertRows();
        }
    } else if (values.size() < m_shown) {
        if (m_keepsSpares) {
            // Lowered before the signal, so the rows it names already read rowShown as false.
            m_shown = values.size();
            Q_EMIT dataChanged(index(int(m_shown)), index(int(before - 1)), {ShownRole});
        } else {
            beginRemoveRows({}, int(values.size()), int(m_values.size() - 1));
            m_values.resize(values.size());
            m_shown = values.size();
            endRemoveRows();
        }
    }
    if (m_shown != before)
        Q_EMIT shownCountChanged();
    if (changed)
        Q_EMIT valuesChanged();
}

QList<int> WidgetRows::changedRoles(const QVariant& before, const QVariant& after) const {
    QList<int> roles{ValueRole};
    if (before == after)
        return roles;
    for (qsizetype m = 0; m < m_members.size(); ++m)
        if (member(before, m) != member(after, m))
            roles.append(int(FirstMemberRole + m));
    return roles;
}

QVariant WidgetRows::member(const QVariant& value, qsizetype member) const {
    if (value.metaType() != QMetaType::fromType<QVariantMap>())
        return {};
    // The type check above makes this cast valid, and reading through constData avoids copying the
    // whole map for one member.
    return static_cast<const QVariantMap*>(value.constData())->value(m_members.at(member));
}

void WidgetRows::setMembers(const QStringList& members) {
    if (members == m_members)
        return;
    // Views read the role names once, when they first make a delegate.
    beginResetModel();
    m_members = members;
    endResetModel();
    Q_EMIT membersChanged();
}

void WidgetRows::setSource(WidgetRows* source) {
    if (source == m_source)
        return;
    m_source = source;
    followSource();
    Q_EMIT sourceChanged();
}

void WidgetRows::setSourceRow(int row) {
    if (row == m_sourceRow)
        return;
    m_sourceRow = row;
    readSource();
    Q_EMIT sourceChanged();
}

void WidgetRows::setSourceMember(const QString& member) {
    if (member == m_sourceMember)
        return;
    m_sourceMember = member;
    readSource();
    Q_EMIT sourceChanged();
}

void WidgetRows::followSource() {
    for (const QMetaObject::Connection& c : std::as_const(m_followed))
        disconnect(c);
    m_followed.clear();
    if (m_source) {
        const auto readAll = [this] { readSource(); };
        m_followed = {
            connect(m_source, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& first, const QModelIndex& last) {
                        // A change told for source rows 2 to 5 matters when sourceRow is 3. The
                        // roles are not looked at, so a change to another member re-reads too, and
                        // setValues then finds equal values and emits nothing.
                        if (first.row() <= m_sourceRow && m_sourceRow <= last.row())
                            readSource();
                    }),
            connect(m_source, &QAbstractItemModel::rowsInserted, this, readAll),
            connect(m_source, &QAbstractItemModel::rowsRemoved, this, readAll),
            connect(m_source, &QAbstractItemModel::modelReset, this, readAll),
        };
    }
    readSource();
}

// Until the row and its member are there, the values are none.
void WidgetRows::readSource() {
    // With no source the current values stay, so clearing source does not empty the rows.
    if (!m_source)
        return;
    // The name is looked up in the source's own members at each read. If those are set later, the
    // source's model reset leads back here.
    const qsizetype m = m_source->m_members.indexOf(m_sourceMember);
    const bool there = m >= 0 && m_sourceRow >= 0 && m_sourceRow < m_source->m_values.size();
    setValues(there ? m_source->member(m_source->m_values.at(m_sourceRow), m).toList() : QVariantList());
}

void WidgetRows::setValuesOf(QObject* object) {
    if (object == m_valuesOf)
        return;
    m_valuesOf = object;
    followValuesOf();
    Q_EMIT valuesOfChanged();
}

void WidgetRows::setValuesProperty(const QString& name) {
    if (name == m_valuesProperty)
        return;
    m_valuesProperty = name;
    followValuesOf();
    Q_EMIT valuesOfChanged();
}

void WidgetRows::followValuesOf() {
    disconnect(m_valuesOfFollowed);
    m_valuesOfProperty = {};
    if (!m_valuesOf || m_valuesProperty.isEmpty())
        return;
    const QMetaObject* type = m_valuesOf->metaObject();
    const int at = type->indexOfProperty(m_valuesProperty.toUtf8().constData());
    if (at >= 0) {
        m_valuesOfProperty = type->property(at);
        if (m_valuesOfProperty.hasNotifySignal()) {
            // notifySignal() is a QMetaMethod, so the receiving method has to be one as well. It
            // is found by its text, which ties this line to readValuesOf staying a slot of that
            // name without parameters.
            static const QMetaMethod read =
                staticMetaObject.method(staticMetaObject.indexOfSlot("readValuesOf()"));
            m_valuesOfFollowed = connect(m_valuesOf, m_valuesOfProperty.notifySignal(), this, read);
        }
    }
    readValuesOf();
}

// A property the object lacks reads as no values.
void WidgetRows::readValuesOf() {
    if (!m_valuesOf)
        return;
    setValues(m_valuesOfProperty.isValid() ? m_valuesOfProperty.read(m_valuesOf).toList() : QVariantList());
}

void WidgetRows::setKeepsSpares(bool keeps) {
    if (keeps == m_keepsSpares)
        return;
    m_keepsSpares = keeps;
    if (!keeps)
        dropSpares();
    Q_EMIT keepsSparesChanged();
}

void WidgetRows::dropSpares() {
    if (m_values.size() == m_shown)
        return;
    beginRemoveRows({}, int(m_shown), int(m_values.size() - 1));
    m_values.resize(m_shown);
    endRemoveRows();
}

int WidgetRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant WidgetRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case ValueRole:
        return m_values.at(index.row());
    case ShownRole:
        return index.row() < m_shown;
    default:
        // With members title and icon, FirstMemberRole reads title and FirstMemberRole + 1 reads
        // icon. roleNames numbers them the same way, and the two must agree.
        if (role >= FirstMemberRole && role < FirstMemberRole + m_members.size())
            return member(m_values.at(index.row()), role - FirstMemberRole);
        return {};
    }
}

QHash<int, QByteArray> WidgetRows::roleNames() const {
    QHash<int, QByteArray> names{{ValueRole, "modelData"}, {ShownRole, "rowShown"}};
    for (qsizetype m = 0; m < m_members.size(); ++m)
        names.insert(int(FirstMemberRole + m), m_members.at(m).toUtf8());
    return names;
}

} // namespace tarvik::widgets
