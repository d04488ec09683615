// The map-camera and translation stores over a settings file of their own.
#include "model/core/Settings.h"
#include "support/FakeServer.h"
#include "widgets/web/stores/MapCameraStore.h"
#include "widgets/web/stores/TranslationStore.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::model::Settings;
using namespace tarvik::widgets::web;

namespace {

// Gives each test a settings folder of its own and checks what the camera and translation stores
// keep in it. A test changes a store, calls reopen() and makes a new store, so that what it then
// reads comes from the folder and not from the first store's memory. No test uses an earlier store
// after reopen(), which destroys the Settings that store was made with.
struct StoreFiles : ::testing::Test {
    QTemporaryDir folder;
    // Declared after the folder because its path is needed here; being destroyed in reverse order,
    // the settings also go before the folder is removed.
    std::unique_ptr<Settings> settings = std::make_unique<Settings>(folder.path(), Settings::Kind::app);
    // The new Settings is built before the assignment destroys the old one, so anything written
    // only on destruction could come too late for it.
    void reopen() { settings = std::make_unique<Settings>(folder.path(), Settings::Kind::app); }
};

using MapCameras = StoreFiles;

TEST_F(MapCameras, RemembersAcrossRunsAndSkipsCorruptEntries) {
    const MapCamera camera{13.4, 52.5, 11, 30, 45};
    {
        // The block ends this store before reopen() replaces its Settings.
        MapCameraStore store(*settings);
        EXPECT_EQ(store.camera(u"a1"_s), std::nullopt);
        QSignalSpy changed(&store, &MapCameraStore::camerasChanged);
        store.setCamera(camera, u"a1"_s);
        store.setCamera(camera, u"a1"_s);
        EXPECT_EQ(changed.count(), 2); // every save tells observers
        store.setCamera(MapCamera{1, 2, 3, 0, 0}, u"a/2 x"_s);
    }
    reopen();
    MapCameraStore store(*settings);
    EXPECT_EQ(store.camera(u"a1"_s), camera);
    EXPECT_EQ(store.camera(u"a/2 x"_s), (MapCamera{1, 2, 3, 0, 0}));
    EXPECT_TRUE(settings->data(u"mapcamera.a%2F2%20x"_s).has_value()); // ids percent-encoded in keys

    settings->setData(u"mapcamera.bad"_s, "{not json");
    // Valid JSON without a pitch: the entry reads as no camera, and the gap is not filled with a
    // default.
    settings->setData(u"mapcamera.nopitch"_s, R"({"lng":1,"lat":2,"zoom":3,"bearing":0})");
    EXPECT_EQ(store.camera(u"bad"_s), std::nullopt);
    EXPECT_EQ(store.camera(u"nopitch"_s), std::nullopt);
    store.setCamera(camera, u"bad"_s);
    // Decodes the stored bytes directly, which shows that the save replaced the corrupt entry and
    // not just the store's own copy.
    EXPECT_EQ(decodeCamera(*settings->data(u"mapcamera.bad"_s)), camera);
    // Not finite: held for the run, not written.
    store.setCamera(MapCamera{qInf(), 0, 0, 0, 0}, u"inf"_s);
    // JSON has no number for infinity, so such a camera could not be read back.
    EXPECT_FALSE(settings->data(u"mapcamera.inf"_s).has_value());
    EXPECT_TRUE(store.camera(u"inf"_s).has_value());
}

using Translation = StoreFiles;

TEST_F(Translation, OverridesWinOverTheDefault) {
    TranslationStore store(*settings);
    EXPECT_EQ(store.language(u"a"_s), std::nullopt);
    store.setDefaultLanguage(u"de"_s);
    EXPECT_EQ(store.language(u"a"_s), u"de"_s);
    // An override of nullopt is an entry of its own, unlike having no entry, which would give the
    // default, de.
    store.setOverride(std::nullopt, u"a"_s);
    EXPECT_EQ(store.language(u"a"_s), std::nullopt); // untranslated
    store.setOverride(u"fr"_s, u"a"_s);
    EXPECT_EQ(store.language(u"a"_s), u"fr"_s);
    reopen();
    TranslationStore again(*settings);
    EXPECT_EQ(again.language(u"a"_s), u"fr"_s);
    again.clearOverrides();
    EXPECT_EQ(again.language(u"a"_s), u"de"_s);
    // Clearing removes the key itself and leaves no empty map behind.
    EXPECT_FALSE(settings->contains(QString(TranslationStore::overridesKey)));
    again.setDefaultLanguage(std::nullopt);
    EXPECT_FALSE(settings->contains(QString(TranslationStore::languageKey)));
}

TEST_F(Translation, AStoredMapWithANonTextValueReadsAsEmpty) {
    // One number spoils the whole map: the valid "fr" for a is dropped with it.
    settings->setText(QString(TranslationStore::overridesKey), uR"({"a":"fr","b":3})"_s);
    TranslationStore store(*settings);
    EXPECT_TRUE(store.overrides().empty());
}

TEST_F(Translation, OffersOwnLanguagesFirstThenTheServers) {
    settings->setText(QString(TranslationStore::offeredKey), uR"(["de","fr","EN"])"_s);
    TranslationStore store(*settings);
    // en-US and en-GB both shorten to en, which is listed once, and de-DE gives de. Of the stored
    // codes de is then a repeat, fr is new, and EN stays because case counts.
    EXPECT_EQ(store.offeredLanguages({u"en-US"_s, u"en-GB"_s, u"de-DE"_s}),
              (QStringList{u"en"_s, u"de"_s, u"fr"_s, u"EN"_s}));
    EXPECT_EQ(TranslationStore::languageName(u"de"_s), u"Deutsch"_s);
    EXPECT_EQ(TranslationStore::languageName(u"qqq"_s), u"QQQ"_s);
}

TEST(TranslationCodes, KeepsTwoAndThreeLetterCodes) {
    EXPECT_EQ(TranslationStore::acceptedCodes(R"({"languages":["en","de","pt-BR","x","zho"],"extra":1})"),
              (QStringList{u"en"_s, u"de"_s, u"zho"_s}));
    EXPECT_EQ(TranslationStore::acceptedCodes(R"({"languages":[]})"), std::nullopt);
    EXPECT_EQ(TranslationStore::acceptedCodes(R"({"languages":["x","pt-BR"]})"), std::nullopt);
    // A value that is not text rejects the whole list, while a text of the wrong form, such as
    // pt-BR above, is only left out.
    EXPECT_EQ(TranslationStore::acceptedCodes(R"({"languages":["en",3]})"), std::nullopt);
    EXPECT_EQ(TranslationStore::acceptedCodes("<html>"), std::nullopt);
}

TEST_F(Translation, RefreshesFromTheServerWithoutAToken) {
    tarvik::testing::FakeServer server;
    ASSERT_TRUE(server.start());
    server.respond(
        "GET", u"/widget/translate/languages"_s,
        tarvik::testing::Response::json(boost::json::object{{"languages", boost::json::array{"es", "it"}}}));
    TranslationStore store(*settings);
    QNetworkAccessManager network;
    // The spy must exist before the request starts, or it could miss the signal.
    QSignalSpy refreshed(&store, &TranslationStore::refreshed);
    store.refreshServerCodes(network, server.baseUrl().toString());
    ASSERT_TRUE(refreshed.wait(10000));
    EXPECT_EQ(store.serverCodes(), (QStringList{u"es"_s, u"it"_s}));
    EXPECT_EQ(server.requests().front().header("Authorization"), std::nullopt);
    reopen();
    // A new store over reopened settings knows the codes without asking the server again.
    EXPECT_EQ(TranslationStore(*settings).serverCodes(), (QStringList{u"es"_s, u"it"_s}));
}

} // namespace
