/*
 * Builds the wording, the built-in flag list and the web addresses for a world's settings from
 * plain arguments. The functions keep no state between calls, apart from the flag list, which is
 * made once. The two address builders return nothing when they cannot form an address, so a caller
 * has to test the result before using it.
 */
#include "settings/worlds/WorldSettingsTexts.h"

#include "api/wire/SharingRecords.h"

#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::worlds {

QString linksOffSummary(qint64 moved) {
    // Zero and negative counts get the plain line; 1 reads "1 item" and 2 reads "2 items".
    if (moved < 1)
        return u"Done: every link is off."_s;
    return u"Done: "_s + QString::number(moved) + u" item"_s + (moved == 1 ? QString() : u"s"_s) +
           u" back in Shared."_s;
}

QString billingSubtitle(const std::optional<api::BillingSummary>& billing) {
    if (!billing)
        return u"Plan, payment and invoices, on the web."_s;
    QString text = u"Billed to "_s + billing->account.name + u" · "_s + billing->plan;
    if (!billing->account.isAdmin)
        text += u" · view only"_s;
    return text;
}

bool isOnlyWorld(const std::vector<model::TKScene>& activeWorlds, const QString& worldId) {
    for (const model::TKScene& world : activeWorlds) {
        if (world.id != worldId)
            return false;
    }
    return true;
}

QString deleteCaption(bool onlyWorld) {
    return onlyWorld ? u"Your only world. Create another before deleting this one."_s
                     : u"Moves this world and every scene in it to Archived."_s;
}

const std::vector<model::FeatureFlagDefinition>& builtInFlagDefinitions() {
    // Made on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<model::FeatureFlagDefinition> flags{
        {u"panewrightListRenderer"_s, u"Panewright List Renderer"_s,
         u"Draws list widgets with the separate Panewright list module instead of the app's own renderer, as "
         u"a "
         "trial."_s},
        {u"customBottomSheet"_s, u"Custom iPad Bottom Sheet"_s,
         u"On iPad, opens a widget's detail in an edge-to-edge bottom sheet instead of the full-screen "
         u"cover. "
         "It has no effect on this computer."_s},
    };
    return flags;
}

std::optional<QUrl> billingPageURL(const QString& serverURL, const QString& worldId, const QString& handoff) {
    QUrl url(serverURL, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s) || url.host().isEmpty())
        return std::nullopt;
    // A path the server address already has is kept, in its encoded form, and its closing slashes
    // go first: "/team/" becomes "/team/account", and "/" becomes "/account".
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + u"/account"_s, QUrl::StrictMode);
    QUrlQuery query;
    // QUrlQuery expects items already encoded and would leave a "+" as it is, so the value is
    // encoded first: "a&b" goes in as "a%26b".
    query.addQueryItem(u"scene_id"_s, QString::fromUtf8(QUrl::toPercentEncoding(worldId)));
    if (!handoff.isEmpty())
        query.addQueryItem(u"handoff"_s, QString::fromUtf8(QUrl::toPercentEncoding(handoff)));
    // Replaces any query the server address came with.
    url.setQuery(query);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QString> worldAddress(const QString& base, const QString& slug) {
    if (slug.isEmpty())
        return std::nullopt;
    return base + slug;
}

} // namespace tarvik::settings::worlds
