#include "settings/SettingsServicesFactory.h"

#include "model/core/Settings.h"
#include "model/workspace/SceneMember.h"
#include "services/AppServices.h"
#include "store/StoreServices.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

QUrl rolesGuideURL(const QString& configured) {
    QUrl host(configured.trimmed(), QUrl::StrictMode);
    if (!host.isValid() || host.scheme() != u"https"_s || host.host().isEmpty())
        return model::memberRole::helpURL();
    QString path = host.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    host.setPath(path + u"/concepts/roles"_s);
    host.setQuery(QString());
    host.setFragment(QString());
    return host;
}

SettingsServices settingsServices(services::AppServices& app, store::StoreServices& store) {
    SettingsServices s;
    s.store = &store.store();
    s.api = &app.api();
    s.clock = &app.clock();
    s.gitHub = &app.gitHub();
    s.copyText = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
    s.openURL = [](const QUrl& url) {
        if (url.isValid() && (url.scheme() == u"https"_s || url.scheme() == u"http"_s))
            QDesktopServices::openUrl(url);
    };
    s.rolesGuide = rolesGuideURL(app.appSettings().text(u"documentationURL"_s).value_or(QString()));
    return s;
}

} // namespace tarvik::settings
