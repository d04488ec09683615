/*
 * Works out, from a provider's offer and the caller's ticks, what the permission list shows and
 * what a sign-in asks for. The rules keep no state, so the caller passes the offer and its ticks
 * in each time. activeSets settles which ticks count, and includingSet builds on it to find a set
 * that brings another along. Both row and toggled consult includingSet, so a row shown as coming
 * with another set is also one that a tap leaves alone. accessSetIds reads the raw ticks instead.
 */
#include "PermissionRules.h"

#include "ProviderSheets.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace tarvik::providers::permissions {

namespace {

bool contains(const std::vector<QString>& list, const QString& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

Chosen activeSets(const api::ProviderPermissions& permissions, const Chosen& chosen) {
    if (permissions.choosable)
        return chosen;
    // With a fixed offer the caller's ticks are ignored altogether, even when they differ from the
    // defaults.
    return Chosen(permissions.defaultSets.begin(), permissions.defaultSets.end());
}

const api::PermissionSet* includingSet(const api::ProviderPermissions& permissions, const Chosen& chosen,
                                       const api::PermissionSet& set) {
    const Chosen active = activeSets(permissions, chosen);
    // Iterates by reference because the result points into permissions.sets; it stays valid only
    // as long as the offer does.
    for (const auto& other : permissions.sets) {
        // A set that lists itself among its includes would otherwise count as brought along by
        // itself, and toggled could never untick it.
        if (other.id == set.id)
            continue;
        if (active.count(other.id) && contains(other.includes, set.id))
            return &other;
    }
    return nullptr;
}

QString heldSummary(const api::ProviderPermissions& permissions, const std::vector<QString>& held) {
    QStringList labels;
    // Looping over the offer rather than `held` also means that an id held twice is named once.
    for (const auto& set : permissions.sets)
        if (contains(held, set.id))
            labels << set.label;
    return labels.join(QStringLiteral(", "));
}

QString accountsLine(const api::ProviderPermissions& permissions,
                     const std::vector<api::ProviderPermissionsResponse::AccountPermissions>& accounts) {
    if (accounts.empty())
        return {};
    QStringList parts;
    for (const auto& account : accounts) {
        const QString summary = heldSummary(permissions, account.held);
        // With "work" holding Read and Write and "home" holding nothing, the line is "work: Read,
        // Write · home: nothing yet". An account whose held ids are all unknown to the offer reads
        // "nothing yet" too.
        parts << account.name + QStringLiteral(": ") +
                     (summary.isEmpty() ? QStringLiteral("nothing yet") : summary);
    }
    QString line = parts.join(QStringLiteral(" \u00B7 "));
    if (permissions.choosable)
        line += QStringLiteral(". Connect the same account again to add what you tick.");
    return line;
}

QString title(const api::ProviderPermissions& permissions) {
    return permissions.choosable ? QStringLiteral("What may Tarvik do?")
                                 : QStringLiteral("Connecting lets Tarvik");
}

std::optional<Row> row(const api::ProviderPermissions& permissions, const Chosen& chosen,
                       const api::PermissionSet& set) {
    const bool on = activeSets(permissions, chosen).count(set.id) > 0;
    const api::PermissionSet* including = includingSet(permissions, chosen, set);
    // Inclusion ticks a row even when its own id was not chosen: with only "write" chosen, and
    // "write" including "read", the "read" row is ticked as well and names "write" in comesWith.
    const bool ticked = on || including;
    if (!ticked && !permissions.choosable)
        return std::nullopt;
    Row r;
    r.id = set.id;
    r.label = set.label;
    r.ticked = ticked;
    if (permissions.choosable) {
        r.mark = ticked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
        r.accent = ticked;
    } else {
        r.mark = QStringLiteral("checkmark");
    }
    if (including)
        r.comesWith = QStringLiteral("Comes with \u201C") + including->label + QStringLiteral("\u201D");
    r.needsAdmin = set.needsAdmin;
    if (set.needsAdmin && set.adminApprovalUrl) {
        // Strict parsing makes a malformed address invalid, so isWebAddress turns it down; the row
        // then still says that an administrator is needed but carries no link.
        const QUrl url(*set.adminApprovalUrl, QUrl::StrictMode);
        if (isWebAddress(url))
            r.approvalURL = *set.adminApprovalUrl;
    }
    return r;
}

Chosen toggled(const api::ProviderPermissions& permissions, const Chosen& chosen, const QString& setId) {
    if (!permissions.choosable)
        return chosen;
    const auto set = std::find_if(permissions.sets.begin(), permissions.sets.end(),
                                  [&](const api::PermissionSet& s) { return s.id == setId; });
    // Flipping an included set would change nothing on screen, since the set that includes it
    // keeps it ticked.
    if (set == permissions.sets.end() || includingSet(permissions, chosen, *set))
        return chosen;
    Chosen next = chosen;
    // erase returns how many ids it removed, so 0 means the set was not ticked and has to be
    // added.
    if (!next.erase(setId))
        next.insert(setId);
    return next;
}

std::optional<std::vector<QString>> accessSetIds(const std::optional<api::ProviderPermissions>& permissions,
                                                 const Chosen& chosen) {
    if (!permissions || !permissions->choosable)
        return std::nullopt;
    std::vector<QString> kept;
    for (const auto& set : permissions->sets) {
        if (!chosen.count(set.id))
            continue;
        const bool covered =
            std::any_of(permissions->sets.begin(), permissions->sets.end(), [&](const auto& other) {
                // With "read" and "write" ticked and "write" including "read", only "write" is
                // kept.
                return other.id != set.id && chosen.count(other.id) && contains(other.includes, set.id);
            });
        if (!covered)
            kept.push_back(set.id);
    }
    return kept;
}

QString audienceDescription(const QString& audience) {
    return audience == QLatin1String("mine") ? QStringLiteral("Only your own jobs can use it.")
                                             : QStringLiteral("Every member of this workspace.");
}

} // namespace tarvik::providers::permissions
