#include "settings/SettingsServicesFactory.h"

#include "model/core/Settings.h"
#include "model/workspace/SceneMember.h"
#include "services/AppServices.h"
#include "services/icons/IconService.h"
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
    services::IconService& icons = store.icons();
    s.iconCategories = [&icons] {
        QVariantList categories;
        for (const auto& category : icons.sceneIcons()) {
            QStringList names;
            for (const auto& name : category.icons)
                names << name;
            categories.push_back(QVariantMap{{u"name"_s, category.name}, {u"icons"_s, names}});
        }
        return categories;
    };
    return s;
}

} // namespace tarvik::settings
