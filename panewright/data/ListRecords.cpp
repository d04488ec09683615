/*
 * Builds a list item and settles its derived id once, at construction; the class has no setters
 * that could leave the id out of date.
 */
#include "ListRecords.h"

#include "ItemIdentity.h"

namespace panewright {

// The id has to be computed before the title, external id and url are moved from. Members are
// initialised in declaration order, so m_id must stay declared ahead of them.
ListItem::ListItem(QString title, std::optional<QString> externalId, std::optional<QString> subtitle,
                   std::optional<QString> detail, std::optional<QString> content, std::optional<QString> icon,
                   std::optional<bool> unread, std::optional<ListBadge> badge,
                   std::optional<std::vector<KeyValuePair>> details,
                   std::optional<std::vector<ListItemAction>> actions, std::optional<QString> url)
    : m_id(externalId ? *externalId : itemIdentity(title, url))
    , m_title(std::move(title))
    , m_externalId(std::move(externalId))
    , m_subtitle(std::move(subtitle))
    , m_detail(std::move(detail))
    , m_content(std::move(content))
    , m_icon(std::move(icon))
    , m_unread(unread)
    , m_badge(std::move(badge))
    , m_details(std::move(details))
    , m_actions(std::move(actions))
    , m_url(std::move(url)) {}

} // namespace panewright
