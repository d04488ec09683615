/*
 * Serves a list of item rows to views, computing each role's value when asked from the row's item
 * and the shared context. Rows and context hold plain pointers, so what they point at must stay
 * alive while the model can be read. setRows either resets the model or turns the old list into
 * the new one by removals and then insertions. Changes to the added and busy sets reach views only
 * through refreshMarks or refreshItem, since nothing here watches those sets.
 */
#include "providers/items/ProviderItemListModel.h"

#include "providers/items/ItemRules.h"
#include "providers/items/RowRules.h"

#include <QUrl>

#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

ProviderItemListModel::ProviderItemListModel(QObject* parent)
    : QAbstractListModel(parent) {}

// The group key is part of the identity, so one item listed in two groups makes two distinct rows.
// The control character keeps the parts apart: group "a" with id "bc" differs from group "ab" with
// id "c".
QString ProviderItemListModel::rowKey(const Row& row) {
    return row.groupKey + u'\x1f' + row.item->id;
}

// Past the reset shortcut the old rows' items are still read for their keys, so they must stay
// alive until this returns. Example: old A B C D and new A D E removes rows 1 to 2 in one run,
// leaving A D, then inserts E at row 2.
void ProviderItemListModel::setRows(std::vector<Row> rows, bool sameItems) {
    if (!sameItems || m_rows.empty() || rows.empty()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // Both lists keep the items' order: walk them side by side, removing rows that went and inserting
    // rows that came. A row that moved means another order: start again.
    std::unordered_map<QString, int> next;
    next.reserve(rows.size());
    for (int i = 0; i < int(rows.size()); ++i)
        next.emplace(rowKey(rows[std::size_t(i)]), i);
    // Highest new position among the kept rows so far; it must not fall. With old A B and new B A,
    // A gives 1 and B then gives 0, so the list resets. This check runs before any removal, so a
    // reset never follows a half-applied change.
    int lastKept = -1;
    for (const auto& row : m_rows) {
        const auto it = next.find(rowKey(row));
        if (it == next.end())
            continue;
        if (it->second < lastKept) {
            beginResetModel();
            m_rows = std::move(rows);
            endResetModel();
            return;
        }
        lastKept = it->second;
    }
    // Removals, from the back so indexes stay right, in runs.
    std::unordered_map<QString, int> old;
    // Taken before the removals, as the insertion pass needs to know which keys were there at the
    // start. Its stored positions go stale once rows are erased, but only the presence of a key is
    // asked for.
    old.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i)
        old.emplace(rowKey(m_rows[std::size_t(i)]), i);
    for (int i = int(m_rows.size()) - 1; i >= 0;) {
        if (next.count(rowKey(m_rows[std::size_t(i)]))) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !next.count(rowKey(m_rows[std::size_t(first - 1)])))
            --first;
        // Qt's row ranges include the last row while erase stops before its end, hence the + 1.
        // The vector may change only between the begin and end calls, or views would see a row
        // count that does not match what they were told.
        beginRemoveRows({}, first, i);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + i + 1);
        endRemoveRows();
        i = first - 1;
    }
    // Insertions, front to back, in runs; the kept rows now line up with `rows`.
    for (int i = 0; i < int(rows.size());) {
        // Everything before i already matches `rows`, so a kept key finds its own row at this same
        // index.
        if (old.count(rowKey(rows[std::size_t(i)]))) {
            m_rows[std::size_t(i)] = rows[std::size_t(i)]; // the same item, perhaps a new record
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < int(rows.size()) && !old.count(rowKey(rows[std::size_t(last + 1)])))
            ++last;
        // The new rows go in at i, their final position, because the rows ahead of them are
        // already in place.
        beginInsertRows({}, i, last);
        m_rows.insert(m_rows.begin() + i, rows.begin() + i, rows.begin() + last + 1);
        endInsertRows();
        i = last + 1;
    }
}

void ProviderItemListModel::refreshMarks() {
    // An empty list has no last row to build the range from.
    if (m_rows.empty())
        return;
    // Edit and delete are included because they depend on the context's type as well as on the
    // item.
    Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1),
                       {AddedRole, BusyRole, CanEditRole, CanDeleteRole});
}

void ProviderItemListModel::refreshItem(const QString& itemId) {
    // Goes on after a match, as the same item may have a row in several groups.
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[std::size_t(i)].item->id == itemId)
            Q_EMIT dataChanged(index(i), index(i), {AddedRole, BusyRole});
    }
}

int ProviderItemListModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

const api::BrowsableItem* ProviderItemListModel::itemAt(int row) const {
    // Negative rows give null too, so the -1 of rowOf can be passed straight in.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].item : nullptr;
}

// Finds the first row only when an item is listed in several groups.
int ProviderItemListModel::rowOf(const QString& itemId) const {
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[std::size_t(i)].item->id == itemId)
            return i;
    }
    return -1;
}

QVariant ProviderItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = m_rows[std::size_t(index.row())];
    const api::BrowsableItem& item = *row.item;
    // May be null, so the edit and delete roles test it before use.
    const auto* type = m_context.type;
    switch (role) {
    case ItemIdRole:
        return item.id;
    case NameRole:
        return item.name;
    case AddedRole:
        // Without a set in the context no row is marked, and the same holds for busy.
        return m_context.added && m_context.added->contains(item.id);
    case BusyRole:
        return m_context.busy && m_context.busy->contains(item.id);
    case IconRole:
        return rows::iconName(item, type);
    case TintRole:
        return rows::tintHex(m_context.provider);
    case ThumbnailRole: {
        // Thumbnails load only from the web.
        if (!item.thumbnailUrl)
            return QString();
        const QUrl url(*item.thumbnailUrl);
        const QString scheme = url.scheme().toLower();
        // A relative address has no scheme and so gives an empty string, as does an http address
        // without a host.
        return url.isValid() && (scheme == u"https"_s || scheme == u"http"_s) && !url.host().isEmpty()
                   ? url.toString()
                   : QString();
    }
    case ParentLineRole:
        // The dereference relies on showsParentLine being true only when the item has a parent
        // name.
        return rows::showsParentLine(item, type) ? *item.parentName : QString();
    case SubtitleShownRole:
        return rows::subtitle(item, type).shown;
    case SubtitleRole:
        return rows::subtitle(item, type).text;
    case SubtitleWrapsRole:
        return rows::subtitle(item, type).wraps;
    case AccessoryTypeRole: {
        const auto shown = rows::accessory(item, type);
        if (!shown)
            return QString();
        // A percent that does not read, and odds without a price, draw nothing.
        if (shown->type == u"percent"_s && !rows::percentAccessoryText(shown->value))
            return QString();
        if (shown->type == u"odds"_s && rows::odds(shown->value).kind == rows::Odds::Kind::none)
            return QString();
        // An accessory without a type is reported as "text", because an empty string here already
        // means there is none.
        return shown->type.isEmpty() ? u"text"_s : shown->type;
    }
    case AccessoryValueRole: {
        const auto shown = rows::accessory(item, type);
        return shown ? shown->value : QString();
    }
    case AccessoryTextRole: {
        const auto shown = rows::accessory(item, type);
        if (!shown)
            return QString();
        // Only percent and odds are reworded; other types show their value as it came.
        if (shown->type == u"percent"_s)
            return rows::percentAccessoryText(shown->value).value_or(QString());
        if (shown->type == u"odds"_s)
            return rows::odds(shown->value).text;
        return shown->value;
    }
    case OddsBarRole: {
        const auto shown = rows::accessory(item, type);
        return shown && shown->type == u"odds"_s && rows::odds(shown->value).kind == rows::Odds::Kind::bar;
    }
    case OddsFractionRole: {
        const auto shown = rows::accessory(item, type);
        // Odds of 65 give 0.65; rows without odds give 0.0.
        return shown && shown->type == u"odds"_s ? rows::odds(shown->value).value / 100.0 : 0.0;
    }
    case OddsFavouredRole: {
        const auto shown = rows::accessory(item, type);
        return shown && shown->type == u"odds"_s && rows::odds(shown->value).favoured;
    }
    case GroupKeyRole:
        return row.groupKey;
    case GroupTitleRole:
        return row.groupTitle;
    case CanEditRole:
        // Needs both an unprotected item and a listed type that defines an edit operation;
        // deleting follows the same rule with its own operation.
        return !rules::isProtected(item) && type && type->crud && type->crud->edit.has_value();
    case CanDeleteRole:
        return !rules::isProtected(item) && type && type->crud && type->crud->delete_.has_value();
    default:
        return {};
    }
}

// These names are what QML delegates bind to, so renaming one here means changing the delegates
// that use it.
QHash<int, QByteArray> ProviderItemListModel::roleNames() const {
    return {{ItemIdRole, "itemId"},
            {NameRole, "name"},
            {AddedRole, "added"},
            {BusyRole, "busy"},
            {IconRole, "iconName"},
            {TintRole, "tint"},
            {ThumbnailRole, "thumbnail"},
            {ParentLineRole, "parentLine"},
            {SubtitleShownRole, "subtitleShown"},
            {SubtitleRole, "subtitle"},
            {SubtitleWrapsRole, "subtitleWraps"},
            {AccessoryTypeRole, "accessoryType"},
            {AccessoryValueRole, "accessoryValue"},
            {AccessoryTextRole, "accessoryText"},
            {OddsBarRole, "oddsBar"},
            {OddsFractionRole, "oddsFraction"},
            {OddsFavouredRole, "oddsFavoured"},
            {GroupKeyRole, "groupKey"},
            {GroupTitleRole, "groupTitle"},
            {CanEditRole, "canEdit"},
            {CanDeleteRole, "canDelete"}};
}

} // namespace tarvik::providers
