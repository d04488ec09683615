#pragma once

#include "api/wire/ProviderRecords.h"
#include "providers/items/ProviderItemListModel.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class QObject;

namespace tarvik::model {
class Clock;
}

namespace tarvik::providers {

// The item list of a provider page: the items the last load gave (with their names and descriptions
// folded once, for the filter), the search text and the server search's results, the rows the list
// shows of them and the short busy mark a tapped row shows. It holds the list only; the page says
// when its content changed.
class ProviderBrowseItems {
  public:
    // The rows are a child of `owner`, which holds the list as a member; the busy marks end on `clock`.
    ProviderBrowseItems(QObject* owner, model::Clock* clock);
    ProviderBrowseItems(const ProviderBrowseItems&) = delete;
    ProviderBrowseItems& operator=(const ProviderBrowseItems&) = delete;

    const std::vector<api::BrowsableItem>& items() const { return m_items; }
    void setItems(std::vector<api::BrowsableItem> items);

    const QString& searchText() const { return m_searchText; }
    // True when the text changed.
    bool setSearchText(const QString& text);
    const std::optional<std::vector<api::BrowsableItem>>& searchResults() const { return m_searchResults; }
    // The server's answer to a search: it lists the whole type, so the match is made here, on the
    // text as it is now. An empty text (erased while the answer was on its way) matches nothing.
    void setSearchAnswer(std::vector<api::BrowsableItem> answer);
    // Drops the search's results; true when there were some.
    bool clearSearchResults();
    // A new selection: no text and no results.
    void resetSearch();

    // The items the list shows: the server search's result while there is one, else the items that
    // hold the search text in their name or description.
    std::vector<const api::BrowsableItem*> displayedItems() const;
    // The shown item with this id, or null.
    const api::BrowsableItem* itemById(const QString& id) const;

    // The rows again, for the listed `type` of `provider`, with `added` the keys of the items that
    // are cells; in sections by account when the type groups by parent and the items have more than
    // one. With `sameItems` the rows are a new choice among those shown before.
    void rebuildRows(const api::Provider& provider, const api::ProviderAssetType* type,
                     const QSet<QString>& added, bool sameItems);
    ProviderItemListModel* rows() const { return m_rows; }
    bool grouped() const { return m_grouped; }
    // The title of the section with this key, "" for none.
    QString groupTitleOf(const QString& key) const;

    // The row of this item shows its busy mark for a moment after a tap.
    void markBusy(const QString& itemId);

  private:
    void foldItems();

    QObject* m_owner;
    model::Clock* m_clock;
    ProviderItemListModel* m_rows;
    std::vector<api::BrowsableItem> m_items;
    std::vector<QString> m_foldedItemTexts; // name and description of each item, folded
    QString m_searchText;
    std::optional<std::vector<api::BrowsableItem>> m_searchResults;
    QSet<QString> m_busyItems; // rows showing the busy mark after a tap
    bool m_grouped = false;
};

} // namespace tarvik::providers
