#pragma once

// The design page over the settings stage, with the brand routes of the fake server.
#include "support/SettingsStage.h"

#include "settings/design/DesignPageModel.h"

#include "support/routes/BrandRoutes.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace tarvik::settings::testing {

using design::DesignPageModel;
using tarvik::testing::BrandRoutes;
using tarvik::testing::waitUntil;

// A small PNG: a flat ground with one or two coloured blocks.
inline QByteArray logoPNG(QColor ground, QColor ink, std::optional<QColor> second = std::nullopt,
                          QSize size = QSize(60, 30)) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter p(&image);
    p.fillRect(QRect(10, 8, 20, 14), ink);
    if (second)
        p.fillRect(QRect(32, 8, 18, 14), *second);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct DesignStage : SettingsStage {
    BrandRoutes brands;
    std::unique_ptr<DesignPageModel> page;

    DesignStage() {
        brands.setWorld(q("s1"), q("w1"));
        brands.install(server);
    }

    QString logoAddress(const char* name) const {
        return server.url(q("/brand-logos/") + q(name)).toString();
    }

    DesignPageModel& open(const char* id = "w1", bool isWorld = true) {
        page = std::make_unique<DesignPageModel>(services(), q(id), isWorld);
        QSignalSpy loaded(page.get(), &DesignPageModel::loadEnded);
        page->appear();
        EXPECT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
        return *page;
    }

    // Moves the manual clock on and lets the answers arrive.
    void advance(int ms) { clock.advance(std::chrono::milliseconds(ms)); }

    json::object sentBrand(const tarvik::testing::Request& r) const {
        return r.json().as_object().at("brand").as_object();
    }
};

} // namespace tarvik::settings::testing
