/*
 * Gathers what the provider sheets need into one struct of pointers and callbacks. The pointers
 * are borrowed from `app` and `store`, so both must outlive the struct and its copies.
 */
#include "ProviderSheetsFactory.h"

#include "services/AppServices.h"
#include "services/device/HostFacts.h"
#include "store/StoreServices.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSysInfo>

namespace tarvik::providers {

ProviderSheetServices providerSheetServices(services::AppServices& app, store::StoreServices& store) {
    ProviderSheetServices s;
    s.api = &app.api();
    s.store = &store.store();
    s.uploads = &app.uploads();
    s.clock = &app.clock();
    s.copyText = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
    // An address with another scheme, such as file:, is dropped without a word to the caller.
    s.openURL = [](const QUrl& url) {
        if (isWebAddress(url) || (url.isValid() && url.scheme() == QLatin1String("mailto")))
            QDesktopServices::openUrl(url);
    };
    // These three are callbacks, so the texts are read when a sheet asks for them.
    s.hostName = [] { return services::localHostName(); };
    s.osVersion = [] { return QSysInfo::prettyProductName(); };
    s.chip = [] { return services::cpuBrandString(); };
    return s;
}

} // namespace tarvik::providers
