// The engine's code comes after the start: what waited for it runs as it is entered, and the
// window's downloads strip, made before, follows the run's transfer from then on.
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/bridge/DownloadList.h"
#include "widgets/web/bridge/DownloadSource.h"
#include "widgets/web/experience/ExperienceViewBridge.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace tarvik::widgets::web;
using namespace Qt::Literals::StringLiterals;

class Transfer final : public DownloadSource {
  public:
    std::vector<DownloadProgress> rows;
    std::vector<quint32> cancelled;
    std::vector<DownloadProgress> progress() const override { return rows; }
    void cancel(quint32 id) override { cancelled.push_back(id); }
};

// An engine with no pages: only what the checks below reach does anything.
class Engine final : public WebEngine {
  public:
    Transfer transfer;
    QObject* widgetProfile() override { return nullptr; }
    bool widgetProfileMade() const override { return false; }
    QObject* experienceProfile(const QString&) override { return nullptr; }
    QObject* designPreviewProfile() override { return nullptr; }
    void evaluate(QObject*, const QString&) override {}
    ExperienceViewBridge* makeExperienceBridge(QByteArray, bool, ExperiencePageEnvironment,
                                               QObject*) override {
        return nullptr;
    }
    void watchDownloads(QObject*) override {}
    std::shared_ptr<FilePanels> filePanels() const override { return nullptr; }
    DownloadSource& downloads() override { return transfer; }
    QStringList browserCellIds() override { return {}; }
    std::shared_ptr<tarvik::device::BrowserPage> browserCellPage(const QString&,
                                                                 tarvik::model::Clock&) override {
        return nullptr;
    }
    QCoro::Task<std::optional<QString>> runAssetViewScript(QString, QString, QString,
                                                           tarvik::model::Clock&) override {
        co_return std::nullopt;
    }
    void closeBrowserCells() override {}
    void installWidgets(tarvik::services::SecretStore*, tarvik::model::Clock*, QObject*) override {}
};

TEST(WebEngineSeam, WhatWaitsForTheEngineRunsAsItIsEnteredAndTheStripFollowsItsTransfer) {
    // Before: nothing is entered, and nothing is loaded just by asking whether it was.
    EXPECT_EQ(loadedWebEngine(), nullptr);
    DownloadList* strip = DownloadList::create(nullptr, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->count(), 0);
    strip->cancel(0); // no transfer yet: nothing to cancel, nothing breaks

    QObject stays;
    auto goes = std::make_unique<QObject>();
    std::vector<QString> ran;
    whenWebEngineLoaded(&stays, [&ran](WebEngine&) { ran.push_back(u"stays"_s); });
    whenWebEngineLoaded(goes.get(), [&ran](WebEngine&) { ran.push_back(u"goes"_s); });
    goes.reset();
    EXPECT_TRUE(ran.empty());

    static Engine engine;
    engine.transfer.rows = {{7, u"report.pdf"_s, 10, 100, true, false}};
    int loads = 0;
    setWebEngineLoader([&loads] {
        ++loads;
        installWebEngine(&engine);
        return true;
    });
    EXPECT_EQ(loadWebEngine(), &engine);
    EXPECT_EQ(loadWebEngine(), &engine);
    EXPECT_EQ(loads, 1);
    // What waited ran once, but for the owner that had gone; what comes after runs at once.
    EXPECT_EQ(ran, std::vector<QString>{u"stays"_s});
    whenWebEngineLoaded(&stays, [&ran](WebEngine&) { ran.push_back(u"after"_s); });
    EXPECT_EQ(ran, (std::vector<QString>{u"stays"_s, u"after"_s}));

    // The strip shows the transfer's downloads, follows its changes and cancels through it.
    ASSERT_EQ(strip->count(), 1);
    EXPECT_EQ(strip->index(0).data(DownloadList::NameRole), QVariant(u"report.pdf"_s));
    engine.transfer.rows.push_back({8, u"notes.txt"_s, 0, -1, false, true});
    Q_EMIT engine.transfer.progressChanged();
    EXPECT_EQ(strip->count(), 2);
    strip->cancel(1);
    EXPECT_EQ(engine.transfer.cancelled, std::vector<quint32>{8});
}

} // namespace
