/*
 * Decides what a list cell shows at its size and builds the row maps its view draws. A payload or
 * setData() fills m_data, and the property setters store the owner's options. The getters work
 * their answers out from that state on each call instead of caching them. layout() picks the form,
 * visibleCount() the number of rows, and rows() joins the look from listRowLook() with tap, menu
 * and spacing.
 */
#include "widgets/list/ListViewModel.h"

#include "widgets/common/WidgetItem.h"
#include "widgets/links/WidgetLinks.h"

#include <algorithm>

namespace tarvik::widgets {

using namespace Qt::Literals::StringLiterals;

ListViewModel::ListViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

void ListViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::ListWidgetData>();
    // A payload of another kind empties the list, so no rows of the previous payload stay behind.
    m_data = data ? *data : model::ListWidgetData{};
}

void ListViewModel::setData(model::ListWidgetData data) {
    m_data = std::move(data);
    recordSet();
}

void ListViewModel::setMaxVisibleItems(int n) {
    assign(m_maxVisible, n);
}
void ListViewModel::setAssetId(const QString& id) {
    // Only the anchors of marked items carry the id: with none marked, a view handed another cell
    // is told once, by its payload.
    if (assign(m_assetId, id, !m_labels.isEmpty()))
        Q_EMIT assetIdChanged();
}
void ListViewModel::setAnnotatedItemLabels(const QVariantMap& labels) {
    assign(m_labels, labels);
}
void ListViewModel::setHasSelect(bool v) {
    assign(m_hasSelect, v);
}
void ListViewModel::setHasAction(bool v) {
    assign(m_hasAction, v);
}
void ListViewModel::setHasAnnotate(bool v) {
    assign(m_hasAnnotate, v);
}
void ListViewModel::setHasQuickAdd(bool v) {
    assign(m_hasQuickAdd, v);
}

ListViewModel::Layout ListViewModel::layout() const {
    switch (widgetSizeClass()) {
    case model::WidgetSize::icon:
        return Layout::Nothing;
    case model::WidgetSize::row:
        return Layout::Summary;
    case model::WidgetSize::small:
        return Layout::Small;
    // Every size not named above gets full rows.
    default:
        return Layout::Full;
    }
}

ListRow::Style ListViewModel::rowStyle() const {
    // The whole list is searched, not just the visible part: with three items and room for two, a
    // subtitle on the third alone still makes the first two Full. The style therefore does not
    // change with the row limit.
    const bool anySubtitle = std::any_of(m_data.items.begin(), m_data.items.end(), [](const auto& i) {
        return i.subtitle() && !i.subtitle()->isEmpty();
    });
    return anySubtitle ? ListRow::Full : ListRow::Single;
}

int ListViewModel::visibleCount() const {
    // The quick-add row takes one place: a limit of 5 with 8 items shows 4 items beside it. A list
    // with items shows at least one, so a limit of 1 with quick-add drops to 0 and is raised to 1
    // again. A negative limit counts as 0 when the list is empty, and the final minimum keeps
    // rows() from reading past the last item.
    int limit = m_maxVisible;
    if (m_hasQuickAdd)
        limit = std::max(limit - 1, 0);
    if (!m_data.items.empty())
        limit = std::max(limit, 1);
    limit = std::max(limit, 0);
    return std::min(limit, int(m_data.items.size()));
}

QStringList ListViewModel::rowMembers() {
    // These names must match the keys that listRowLook() and rows() insert: the first 24 come from
    // the former, those from `item` on from the latter. A key added there has to be added here
    // too, or a delegate going by this list will not see it.
    return {u"leading"_s,
            u"icon"_s,
            u"iconColor"_s,
            u"hasIconColor"_s,
            u"toggle"_s,
            u"unreadMark"_s,
            u"title"_s,
            u"inlineSubtitle"_s,
            u"titleHtml"_s,
            u"inlineSubtitleHtml"_s,
            u"titleFont"_s,
            u"semibold"_s,
            u"titleMedium"_s,
            u"detail"_s,
            u"detailFootnote"_s,
            u"inlineBadge"_s,
            u"secondLine"_s,
            u"secondSubtitle"_s,
            u"secondBadge"_s,
            u"chevron"_s,
            u"trailingPadding"_s,
            u"tinted"_s,
            u"anchorId"_s,
            u"annotationLabel"_s,
            u"item"_s,
            u"tap"_s,
            u"rowHeight"_s,
            u"separator"_s,
            u"separatorInset"_s,
            u"url"_s,
            u"viewDetail"_s,
            u"actions"_s};
}

QVariantList ListViewModel::rows() const {
    const Layout l = layout();
    if (l != Layout::Small && l != Layout::Full)
        return {};
    const bool full = l == Layout::Full;
    const int n = visibleCount();
    const ListRow::Style style = full ? rowStyle() : ListRow::Compact;
    QVariantList rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto& item = m_data.items[size_t(i)];
        const bool hasMore = item.details.has_value() || item.content().has_value();
        ListRowSettings s;
        s.style = style;
        s.showDrillDown = full && hasMore;
        s.showLeadingIcon = full;
        s.assetId = m_assetId;
        // Finding the key is what marks an item, so an empty label still tints the row. An item
        // without an external id cannot be marked.
        if (item.externalId()) {
            const auto label = m_labels.constFind(*item.externalId());
            if (label != m_labels.constEnd())
                s.annotationLabel = label->toString();
        }
        s.hasSelect = full && m_hasSelect;
        s.hasAction = m_hasAction;
        s.hasAnnotate = m_hasAnnotate;
        QVariantMap row = listRowLook(item, s);
        row.insert(QStringLiteral("item"), QVariant::fromValue(WidgetItem(item)));
        int tap = ListRow::NoTap;
        // On a full row annotating wins over selecting, but needs an external id. With the
        // annotate callback set, an item that has details but no external id thus falls back to
        // SelectTap.
        if (full) {
            if (item.externalId() && m_hasAnnotate)
                tap = ListRow::AnnotateTap;
            else if (hasMore)
                tap = ListRow::SelectTap;
        } else if (m_hasAnnotate) {
            tap = ListRow::AnnotateTap;
        }
        row.insert(QStringLiteral("tap"), tap);
        row.insert(QStringLiteral("rowHeight"), full ? 48 : 28);
        // Three rows give true, true, false; a line between the last row and the quick-add row is
        // the matter of quickAddSeparator().
        row.insert(QStringLiteral("separator"), i + 1 < n);
        // The wider inset goes with the leading slot, which exists only on full rows whose item
        // has an icon.
        row.insert(QStringLiteral("separatorInset"), full && item.icon() ? 40 : 12);
        // The menu: link entries for a link we may open, "View Detail", then the actions.
        const bool link = full && item.url() && WidgetLinks::openable(*item.url());
        // A link the rule refuses looks to the view just like no link at all.
        row.insert(QStringLiteral("url"), link ? *item.url() : QString());
        row.insert(QStringLiteral("viewDetail"), full && m_hasSelect && hasMore);
        QVariantList actions;
        // Nothing is filtered out, so the toggle action appears in the menu as well as in the
        // leading slot.
        if (full && m_hasAction && item.actions)
            for (const auto& a : *item.actions)
                actions.push_back(QVariant::fromValue(WidgetItemAction(a)));
        row.insert(QStringLiteral("actions"), actions);
        rows.push_back(row);
    }
    return rows;
}

bool ListViewModel::showsEmpty() const {
    const Layout l = layout();
    if (l == Layout::Summary)
        return m_data.items.empty();
    // The quick-add row stands in for the empty notice here, whereas the summary above ignores it.
    return (l == Layout::Small || l == Layout::Full) && visibleCount() == 0 && !m_hasQuickAdd;
}

bool ListViewModel::showsQuickAdd() const {
    const Layout l = layout();
    return (l == Layout::Small || l == Layout::Full) && m_hasQuickAdd;
}

bool ListViewModel::quickAddSeparator() const {
    return showsQuickAdd() && visibleCount() > 0;
}

QString ListViewModel::firstTitle() const {
    return m_data.items.empty() ? QString() : m_data.items.front().title();
}

QString ListViewModel::firstSubtitle() const {
    if (m_data.items.empty())
        return {};
    return m_data.items.front().subtitle().value_or(QString());
}

QString ListViewModel::countText() const {
    // The first item is shown by name, so only the others are counted: 4 items give "+3". Leaving
    // early for one item or none avoids "+0" and "+-1".
    if (m_data.items.size() <= 1)
        return {};
    return tr("+%1").arg(qint64(m_data.items.size()) - 1);
}

} // namespace tarvik::widgets
