#pragma once

#include "kit/KitServices.h"
#include "model/core/Clock.h"

#include <QNetworkAccessManager>
#include <QString>

#include <memory>

namespace tarvik::kit::testing {

// The kit's services over a manual clock and a network manager of the test's own; installed for
// the QML singletons while the fixture lives.
struct KitFixture {
    explicit KitFixture(QString serverURL = QStringLiteral("http://127.0.0.1:9"))
        : services({&network, [this] { return server; }, &clock, {}})
        , server(std::move(serverURL)) {
        installKitFonts();
        services.install();
    }
    model::ManualClock clock;
    QNetworkAccessManager network;
    KitServices services;
    QString server;
};

} // namespace tarvik::kit::testing
