/*
 * Turns invite links and join requests into the short English texts shown for them. The functions
 * keep no state: each picks from or formats the records it is given, and both line builders read
 * dates through parseDate() and leave out or replace parts that are missing.
 */
#include "settings/links/InviteLinkTexts.h"

#include "model/workspace/RelativeDateFormatter.h"

#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::links {

// The pointer leads into the caller's vector and is valid only until that vector changes or goes
// away.
const api::InviteLink* currentLink(const std::vector<api::InviteLink>& links) {
    for (const auto& link : links) {
        if (link.status == u"open"_s)
            return &link;
    }
    return nullptr;
}

// Meant for lists where currentLink() finds nothing: any status other than "expired" or "full",
// even "open", reads as turned off.
QString noLinkReason(const std::vector<api::InviteLink>& links) {
    if (links.empty())
        return u"Make one, then post it in a chat."_s;
    const QString& status = links.front().status;
    if (status == u"expired"_s)
        return u"The last link expired. Make a new one to invite more people."_s;
    if (status == u"full"_s)
        return u"The last link was used as often as it allows. Make a new one."_s;
    return u"The last link was turned off. Make a new one to invite more people."_s;
}

std::optional<model::TKDate> parseDate(const QString& text) {
    if (auto d = model::parseISO8601(text, true))
        return d;
    return model::parseISO8601(text, false);
}

QString linkDetails(const api::InviteLink& link, const QLocale& locale) {
    QStringList parts;
    parts.push_back(link.role == u"viewer"_s ? u"Joins as viewer"_s : u"Joins as member"_s);
    if (link.maxUses)
        parts.push_back(QString::number(link.uses) + u" of "_s + QString::number(*link.maxUses) + u" used"_s);
    else
        parts.push_back(QString::number(link.uses) + u" used"_s);
    const auto end = link.expiresAt ? parseDate(*link.expiresAt) : std::nullopt;
    if (end) {
        // The day is taken in local time: an end at 20:00 UTC on 7 March shows as 8 March at
        // UTC+9.
        const QDate day = end->toDateTime().toLocalTime().date();
        parts.push_back(u"until "_s + locale.toString(day, u"d MMM"_s));
    } else {
        parts.push_back(u"no end date"_s);
    }
    return parts.join(u" · "_s);
}

// With neither an e-mail nor a readable date the line is empty.
QString requestLine(const api::JoinRequest& request, model::TKDate now, const QLocale& locale) {
    QStringList parts;
    if (request.email)
        parts.push_back(*request.email);
    if (const auto asked = parseDate(request.requestedAt))
        parts.push_back(u"asked "_s + model::fullRelativeFormatter().string(*asked, now, locale));
    return parts.join(u" · "_s);
}

} // namespace tarvik::settings::links
