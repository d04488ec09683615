#pragma once

#include "KeyValuePair.h"
#include "ListBadge.h"

#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model::listmodule {

// An action offered on an item; its id goes back to the host when the action is chosen.
struct ListItemAction {
    QString id;
    QString name;
    QString icon;
    std::optional<QString> confirm;
    std::optional<bool> destructive;

    TK_RECORD_FIELDS(ListItemAction, id, name, icon, confirm, destructive)
};

// One entry of a list. Its id is not given: it is the external id when there is one (also when
// empty), else "item-" and digits derived from the title and the url by the same rule as the
// application's list items, so an item built from one of those carries that item's id.
class ListItem {
  public:
    ListItem(QString title, std::optional<QString> externalId, std::optional<QString> subtitle,
             std::optional<QString> detail, std::optional<QString> content, std::optional<QString> icon,
             std::optional<bool> unread, std::optional<ListBadge> badge,
             std::optional<std::vector<KeyValuePair>> details,
             std::optional<std::vector<ListItemAction>> actions, std::optional<QString> url);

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

    TK_RECORD_FIELDS(ListItem, m_id, m_title, m_externalId, m_subtitle, m_detail, m_content, m_icon, m_unread,
                     m_badge, m_details, m_actions, m_url)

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

} // namespace tarvik::model::listmodule

TK_STD_HASH(tarvik::model::listmodule::ListItemAction)
TK_STD_HASH(tarvik::model::listmodule::ListItem)
