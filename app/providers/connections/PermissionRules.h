#pragma once

#include "api/wire/ProviderRecords.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

// What a connection may be allowed to do with a provider account: which permission sets are
// ticked, which come with another, what existing accounts hold, and what the authorization address
// asks for. Pure rules over the provider's offer and the caller's ticks.
namespace tarvik::providers::permissions {

using Chosen = std::set<QString>;

// The ticks that count: `chosen` when the user may pick, else the provider's default sets.
Chosen activeSets(const api::ProviderPermissions& permissions, const Chosen& chosen);

// The first other active set that includes `set`, in the order of the offer.
const api::PermissionSet* includingSet(const api::ProviderPermissions& permissions, const Chosen& chosen,
                                       const api::PermissionSet& set);

// The labels of the held sets, in the order of the offer, joined with ", "; unknown ids left out.
QString heldSummary(const api::ProviderPermissions& permissions, const std::vector<QString>& held);

// "name: summary" per account (or "nothing yet"), joined with " · ", plus the sentence about
// connecting again when the user may pick; empty without accounts.
QString accountsLine(const api::ProviderPermissions& permissions,
                     const std::vector<api::ProviderPermissionsResponse::AccountPermissions>& accounts);

// "What may Tarvik do?" or "Connecting lets Tarvik".
QString title(const api::ProviderPermissions& permissions);

// One row of the list; nothing for a set that is neither active nor included when the user may not
// pick.
struct Row {
    QString id;
    QString label;
    bool ticked = false;
    QString mark;        // "checkmark.circle.fill", "circle" or "checkmark"
    bool accent = false; // the mark in the accent colour
    QString comesWith;   // "Comes with “label”", or empty
    bool needsAdmin = false;
    std::optional<QString> approvalURL; // a valid web address only
};
std::optional<Row> row(const api::ProviderPermissions& permissions, const Chosen& chosen,
                       const api::PermissionSet& set);

// The tap on a row: flips the set's tick unless the user may not pick or another ticked set brings
// it along.
Chosen toggled(const api::ProviderPermissions& permissions, const Chosen& chosen, const QString& setId);

// The ids sent as "access": the ticked sets that no other ticked set includes, in the order of the
// offer; nothing when the user may not pick.
std::optional<std::vector<QString>> accessSetIds(const std::optional<api::ProviderPermissions>& permissions,
                                                 const Chosen& chosen);

// "Only your own jobs can use it." for "mine", else "Every member of this workspace.".
QString audienceDescription(const QString& audience);

} // namespace tarvik::providers::permissions
