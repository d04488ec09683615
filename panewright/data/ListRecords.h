#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

// The records a list widget draws. Plain values: compared and hashed over every field, the derived
// ids included; an absent optional differs from one holding an empty text or list.
namespace panewright {

// The size class a list widget is drawn in, smallest first.
enum class WidgetSize { Icon, Row, Small, Medium, Large, XLarge };

// How much of an item a row shows.
enum class ListRowStyle { Compact, Single, Full };

namespace detail {

inline void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
inline std::size_t hashOf(const QString& text) {
    return qHash(text);
}
inline std::size_t hashOf(bool value) {
    return value ? 1 : 2;
}
inline std::size_t hashOf(qint64 value) {
    return std::hash<qint64>{}(value);
}
template <class T> auto hashOf(const T& value) -> decltype(value.hash()) {
    return value.hash();
}
template <class T> std::size_t hashOf(const std::optional<T>& value);
template <class T> std::size_t hashOf(const std::vector<T>& values);
template <class T> std::size_t hashOf(const std::optional<T>& value) {
    std::size_t seed = value ? 1 : 0;
    if (value)
        combine(seed, hashOf(*value));
    return seed;
}
template <class T> std::size_t hashOf(const std::vector<T>& values) {
    std::size_t seed = values.size();
    for (const T& value : values)
        combine(seed, hashOf(value));
    return seed;
}
template <class... Ts> std::size_t hashAll(const Ts&... values) {
    std::size_t seed = 0;
    (combine(seed, hashOf(values)), ...);
    return seed;
}

} // namespace detail

// A small coloured label of a list or of one item.
struct ListBadge {
    QString text;
    std::optional<QString> textSmall;
    std::optional<QString> color; // hex colour
    std::optional<QString> icon;  // symbol name
    std::optional<QString> date;  // ISO 8601 date-time

    bool operator==(const ListBadge&) const = default;
    std::size_t hash() const { return detail::hashAll(text, textSmall, color, icon, date); }
};

// An action offered on an item; its id goes back to the host when it is chosen.
struct ListItemAction {
    QString id;
    QString name;
    QString icon;
    std::optional<QString> confirm;
    std::optional<bool> destructive;

    bool operator==(const ListItemAction&) const = default;
    std::size_t hash() const { return detail::hashAll(id, name, icon, confirm, destructive); }
};

// One labelled value of an item's details; its id is always its key.
class KeyValuePair {
  public:
    KeyValuePair() = default;
    KeyValuePair(QString key, QString value, std::optional<QString> icon = std::nullopt,
                 std::optional<QString> type = std::nullopt, std::optional<QString> color = std::nullopt)
        : m_key(std::move(key))
        , m_value(std::move(value))
        , m_icon(std::move(icon))
        , m_type(std::move(type))
        , m_color(std::move(color)) {}

    const QString& id() const { return m_key; }
    const QString& key() const { return m_key; }
    const QString& value() const { return m_value; }
    const std::optional<QString>& icon() const { return m_icon; }
    const std::optional<QString>& type() const { return m_type; }
    const std::optional<QString>& color() const { return m_color; }

    bool operator==(const KeyValuePair&) const = default;
    std::size_t hash() const { return detail::hashAll(m_key, m_value, m_icon, m_type, m_color); }

  private:
    QString m_key;
    QString m_value;
    std::optional<QString> m_icon;
    std::optional<QString> m_type;
    std::optional<QString> m_color;
};

// One entry of a list. Its id is not given: it is the external id when there is one (also when
// empty), else `itemIdentity` of the title and the url.
class ListItem {
  public:
    ListItem(QString title, std::optional<QString> externalId = std::nullopt,
             std::optional<QString> subtitle = std::nullopt, std::optional<QString> detail = std::nullopt,
             std::optional<QString> content = std::nullopt, std::optional<QString> icon = std::nullopt,
             std::optional<bool> unread = std::nullopt, std::optional<ListBadge> badge = std::nullopt,
             std::optional<std::vector<KeyValuePair>> details = std::nullopt,
             std::optional<std::vector<ListItemAction>> actions = std::nullopt,
             std::optional<QString> url = std::nullopt);

    const QString& id() const { return m_id; }
    const QString& title() const { return m_title; }
    const std::optional<QString>& externalId() const { return m_externalId; }
    const std::optional<QString>& subtitle() const { return m_subtitle; }
    const std::optional<QString>& detail() const { return m_detail; }
    const std::optional<QString>& content() const { return m_content; }
    const std::optional<QString>& icon() const { return m_icon; }
    const std::optional<bool>& unread() const { return m_unread; }
    const std::optional<ListBadge>& badge() const { return m_badge; }
    const std::optional<std::vector<KeyValuePair>>& details() const { return m_details; }
    const std::optional<std::vector<ListItemAction>>& actions() const { return m_actions; }
    const std::optional<QString>& url() const { return m_url; }

    bool operator==(const ListItem&) const = default;
    std::size_t hash() const {
        return detail::hashAll(m_id, m_title, m_externalId, m_subtitle, m_detail, m_content, m_icon, m_unread,
                               m_badge, m_details, m_actions, m_url);
    }

  private:
    QString m_id;
    QString m_title;
    std::optional<QString> m_externalId;
    std::optional<QString> m_subtitle;
    std::optional<QString> m_detail;
    std::optional<QString> m_content;
    std::optional<QString> m_icon;
    std::optional<bool> m_unread;
    std::optional<ListBadge> m_badge;
    std::optional<std::vector<KeyValuePair>> m_details;
    std::optional<std::vector<ListItemAction>> m_actions;
    std::optional<QString> m_url;
};

// A whole list: its items in display order and the list's own fields, carried but not drawn.
struct ListData {
    std::vector<ListItem> items;
    std::optional<QString> title;
    std::optional<qint64> totalItems;
    std::optional<ListBadge> badge;
    std::optional<std::vector<ListBadge>> badges;
    std::optional<QString> icon;
    std::optional<QString> iconColor;
    std::optional<QString> url;

    bool operator==(const ListData&) const = default;
    std::size_t hash() const {
        return detail::hashAll(items, title, totalItems, badge, badges, icon, iconColor, url);
    }
};

} // namespace panewright

#define PANEWRIGHT_STD_HASH(T)                                                                               \
    template <> struct std::hash<T> {                                                                        \
        std::size_t operator()(const T& value) const { return value.hash(); }                                \
    };
PANEWRIGHT_STD_HASH(panewright::ListBadge)
PANEWRIGHT_STD_HASH(panewright::ListItemAction)
PANEWRIGHT_STD_HASH(panewright::KeyValuePair)
PANEWRIGHT_STD_HASH(panewright::ListItem)
PANEWRIGHT_STD_HASH(panewright::ListData)
#undef PANEWRIGHT_STD_HASH
