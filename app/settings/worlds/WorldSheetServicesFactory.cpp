/*
 * Gathers what the world sheets need from the app's settings and the product's site, a usable
 * settings value winning over the built-in address. The result holds a plain pointer to the app's
 * settings object, which must therefore outlive it.
 */
#include "settings/worlds/WorldSheetServicesFactory.h"

#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "model/core/Settings.h"
#include "model/workspace/SceneMember.h"
#include "services/AppServices.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::worlds {

namespace {

// An https address from the app's settings, else `fallback`.
QUrl configuredPage(const model::Settings& settings, const QString& key, const QUrl& fallback) {
    // A missing key takes the same way as a malformed value and ends at the fallback.
    const QUrl url(settings.text(key).value_or(QString()).trimmed(), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty())
        return url;
    return fallback;
}

} // namespace

WorldSheetServices worldSheetServices(services::AppServices& app, SettingsServices settingsServices) {
    WorldSheetServices s;
    s.settings = std::move(settingsServices);
    // The product's site: the host of its documentation.
    const QUrl site = model::memberRole::helpURL().adjusted(QUrl::RemovePath | QUrl::RemoveQuery);
    model::Settings& settings = app.appSettings();
    s.appSettings = &settings;
    QString base = configuredPage(settings, u"worldAddressBase"_s, site).toString();
    // The slug is appended as it is: without the slash, a base ending in "/w" and the slug "team"
    // would give "/wteam".
    if (!base.endsWith(u'/'))
        base += u'/';
    s.publicWorldBase = base;
    s.privacyURL = configuredPage(settings, u"privacyURL"_s, site.resolved(QUrl(u"/privacy"_s)));
    s.termsURL = configuredPage(settings, u"termsURL"_s, site.resolved(QUrl(u"/legal"_s)));
    // The theme is looked up at each call, so the kit's services need not be installed yet when
    // this function runs.
    s.applyTheme = [](const QString& id) { kit::KitServices::installed().theme().applyTheme(id); };
    return s;
}

} // namespace tarvik::settings::worlds
