/*
 * Holds the loaded items and, during a search, an answer that takes their place, and turns
 * whichever is on show into rows for the list model. Setting items or search state does not touch
 * the model, so rebuildRows has to follow such a change. The displayed items are pointers into the
 * stored vectors and stop being valid when those are replaced. Busy marks live in a set that the
 * model reads through a pointer, so a mark changes by updating the set and then refreshing the
 * row.
 */
#include "providers/items/ProviderBrowseItems.h"

#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "providers/items/ItemRules.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

namespace {

// How long a row shows its busy mark after a tap.
constexpr std::chrono::milliseconds kBusyMark{500};

} // namespace

ProviderBrowseItems::ProviderBrowseItems(QObject* owner, model::Clock* clock)
    : m_owner(owner)
    , m_clock(clock)
    , m_rows(new ProviderItemListModel(owner)) {}

// Folding must follow each replacement, because displayedItems looks the folded texts up by the
// item's position.
void ProviderBrowseItems::setItems(std::vector<api::BrowsableItem> items) {
    m_items = std::move(items);
    foldItems();
}

// Two texts per item, so that typing does not fold the whole list again: item i has its name at 2i
// and its description at 2i + 1, for item 3 at 6 and 7. A missing description still takes its
// slot, or later items would be out of step.
void ProviderBrowseItems::foldItems() {
    m_foldedItemTexts.clear();
    m_foldedItemTexts.reserve(m_items.size() * 2);
    for (const auto& item : m_items) {
        m_foldedItemTexts.push_back(rules::folded(item.name));
        m_foldedItemTexts.push_back(item.description ? rules::folded(*item.description) : QString());
    }
}

bool ProviderBrowseItems::setSearchText(const QString& text) {
    if (text == m_searchText)
        return false;
    m_searchText = text;
    return true;
}

// The answer is narrowed again by the current text, so items that matched only an earlier text are
// dropped. When nothing matches, the result is an empty list rather than none, and displayedItems
// then shows no items instead of going back to the loaded ones.
void ProviderBrowseItems::setSearchAnswer(std::vector<api::BrowsableItem> answer) {
    const QString needle = rules::folded(m_searchText);
    std::vector<api::BrowsableItem> kept;
    if (!needle.isEmpty()) {
        for (auto& item : answer) {
            if (rules::folded(item.name).contains(needle) ||
                (item.description && rules::folded(*item.description).contains(needle)))
                kept.push_back(std::move(item));
        }
    }
    m_searchResults = std::move(kept);
}

bool ProviderBrowseItems::clearSearchResults() {
    const bool had = m_searchResults.has_value();
    m_searchResults.reset();
    return had;
}

void ProviderBrowseItems::resetSearch() {
    m_searchText.clear();
    m_searchResults.reset();
}

// A search answer wins over everything; without one, an empty text shows all loaded items and any
// other text filters them locally.
std::vector<const api::BrowsableItem*> ProviderBrowseItems::displayedItems() const {
    std::vector<const api::BrowsableItem*> out;
    if (m_searchResults) {
        out.reserve(m_searchResults->size());
        for (const auto& item : *m_searchResults)
            out.push_back(&item);
        return out;
    }
    out.reserve(m_items.size());
    if (m_searchText.isEmpty()) {
        for (const auto& item : m_items)
            out.push_back(&item);
        return out;
    }
    const QString needle = rules::folded(m_searchText);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_foldedItemTexts[2 * i].contains(needle) ||
            (m_items[i].description && m_foldedItemTexts[2 * i + 1].contains(needle)))
            out.push_back(&m_items[i]);
    }
    return out;
}

// Searches only what is on show, so an item hidden by the search is not found.
const api::BrowsableItem* ProviderBrowseItems::itemById(const QString& id) const {
    for (const auto* item : displayedItems()) {
        if (item->id == id)
            return item;
    }
    return nullptr;
}

// The model is handed the addresses of the provider, the type and the added keys, so these must
// live for as long as it uses them.
void ProviderBrowseItems::rebuildRows(const api::Provider& provider, const api::ProviderAssetType* type,
                                      const QSet<QString>& added, bool sameItems) {
    m_rows->setContext({&provider, type, &added, &m_busyItems});
    const auto shown = displayedItems();
    std::vector<ProviderItemListModel::Row> rows;
    rows.reserve(shown.size());
    bool grouped = false;
    if (type && type->groupByParent.value_or(false)) {
        auto groups = rules::groupByAccount(shown);
        // A single group stays flat. Items of accounts x, y, x give groups with indexes {0, 2} and
        // {1}, so the rows come out section by section, not in list order.
        if (groups.size() > 1) {
            grouped = true;
            rules::sortGroupsByTitle(groups);
            for (const auto& group : groups) {
                // The "a:" prefix keeps an account whose id is "-" apart from the group without an
                // account.
                const QString key = group.id ? u"a:"_s + *group.id : u"-"_s;
                for (int index : group.items)
                    rows.push_back({shown[std::size_t(index)], key, group.title});
            }
        }
    }
    if (!grouped) {
        for (const auto* item : shown)
            rows.push_back({item, {}, {}});
    }
    // A change between flat rows and sections moves every row.
    const bool same = sameItems && grouped == m_grouped;
    m_grouped = grouped;
    m_rows->setRows(std::move(rows), same);
}

// Rows of one group share their title, so the first match is enough; an unknown key gives an empty
// title.
QString ProviderBrowseItems::groupTitleOf(const QString& key) const {
    for (const auto& row : m_rows->rows()) {
        if (row.groupKey == key)
            return row.groupTitle;
    }
    return {};
}

// With taps at 0 and 300 ms the mark ends at 500 ms, and the second reset at 800 ms finds nothing
// to remove. The coroutine gets its values as parameters, which are copied into its frame;
// captures would be lost with the local lambda when this method returns.
void ProviderBrowseItems::markBusy(const QString& itemId) {
    m_busyItems.insert(itemId);
    m_rows->refreshItem(itemId);
    if (!m_clock)
        return;
    // Every tap has its own reset; the first to run ends the mark. The list is a part of its owner,
    // so it is there for as long as the owner is.
    auto reset = [](QPointer<QObject> owner, ProviderBrowseItems* list, QString id) -> QCoro::Task<void> {
        co_await list->m_clock->sleep(kBusyMark);
        if (!owner)
            co_return;
        list->m_busyItems.remove(id);
        list->m_rows->refreshItem(id);
    };
    model::launch(m_owner, reset(QPointer<QObject>(m_owner), this, itemId), u"row busy mark"_s);
}

} // namespace tarvik::providers
