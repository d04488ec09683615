#pragma once

#include "api/wire/ProviderRecords.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::providers {

// The rows of a provider page's list: the listed items, in sections by account when the page groups
// them. A new filter of the same items moves only the rows that came or went; the added and busy
// marks change their rows in place.
class ProviderItemListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its provider page")

  public:
    enum Roles {
        ItemIdRole = Qt::UserRole + 1, // the item's id
        NameRole,                      // its name
        AddedRole,                     // it is a cell of the scene
        BusyRole,                      // the short busy mark after a tap
        IconRole,                      // the symbol name
        TintRole,                      // the symbol's colour, hex
        ThumbnailRole,                 // an http(s) thumbnail address, else ""
        ParentLineRole,                // the parent's name when the row shows it, else ""
        SubtitleShownRole,             // a subtitle line shows
        SubtitleRole,                  // its text (may be empty)
        SubtitleWrapsRole,             // it wraps (the cell display's) rather than keeping to one line
        AccessoryTypeRole,             // "odds", "badge", "percent", other, or "" for none
        AccessoryValueRole,            // the metadata value it shows
        AccessoryTextRole,             // the percentage of "odds" and "percent", else the value
        OddsBarRole,                   // the odds draw a bar
        OddsFractionRole,              // the bar's fill, value / 100 (not clamped)
        OddsFavouredRole,              // 50 or more
        GroupKeyRole,                  // the section key ("" without sections)
        GroupTitleRole,                // the section title
        CanEditRole,                   // the row offers Edit
        CanDeleteRole,                 // the row offers Delete
    };
    Q_ENUM(Roles)

    // What the rows are drawn from, owned by the page.
    struct Context {
        const api::Provider* provider = nullptr;
        const api::ProviderAssetType* type = nullptr; // the listed type
        const QSet<QString>* added = nullptr;
        const QSet<QString>* busy = nullptr;
    };
    struct Row {
        const api::BrowsableItem* item = nullptr;
        QString groupKey;
        QString groupTitle;
    };

    explicit ProviderItemListModel(QObject* parent = nullptr);

    void setContext(Context context) { m_context = context; }
    // The rows now; with `sameItems` the rows are a new choice among the items shown before (kept in
    // their order), so only the rows that came or went move.
    void setRows(std::vector<Row> rows, bool sameItems);
    // The added and busy marks (and row actions) may have changed.
    void refreshMarks();
    // The marks of the rows of one item.
    void refreshItem(const QString& itemId);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Row>& rows() const { return m_rows; }
    // The row's item, null past the end.
    const api::BrowsableItem* itemAt(int row) const;
    int rowOf(const QString& itemId) const;

  private:
    static QString rowKey(const Row& row);
    Context m_context;
    std::vector<Row> m_rows;
};

} // namespace tarvik::providers
