#pragma once

#include "api/wire/InviteRecords.h"
#include "model/coding/TKDate.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::settings::links {

// The first link, in the server's order, whose status is exactly "open".
const api::InviteLink* currentLink(const std::vector<api::InviteLink>& links);
// Why there is no usable link, from the first entry's status.
QString noLinkReason(const std::vector<api::InviteLink>& links);
// "Joins as member · 3 of 10 used · until 7 Mar".
QString linkDetails(const api::InviteLink& link, const QLocale& locale = QLocale());
// "ada@example.com · asked 2 hours ago", the parts that exist.
QString requestLine(const api::JoinRequest& request, model::TKDate now, const QLocale& locale = QLocale());
// An ISO 8601 internet date-time with or without fractional seconds.
std::optional<model::TKDate> parseDate(const QString& text);

} // namespace tarvik::settings::links
