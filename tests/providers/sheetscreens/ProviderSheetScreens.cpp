// The connection sheets and the item form over the fake server, each in its states, light and dark.
#include "support/ProviderSheetStage.h"
#include "support/SheetFixtures.h"

#include "providers/connections/DeviceAuthModel.h"
#include "providers/connections/ProviderOAuthModel.h"
#include "providers/connections/QRClaimModel.h"
#include "providers/forms/AssetFormModel.h"

#include "support/screens/ScreenRegistry.h"

#include <QQuickItem>
#include <QTimer>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using providers::testing::ProviderSheetStage;
namespace json = boost::json;

namespace {

const QSize sheetSize(520, 680);

// The stage's services installed for the sheets while the screen is drawn.
struct Fixture {
    ProviderSheetStage stage;
    Fixture() {
        stage.holdWorld(3);
        stage.server.respond(
            "GET", u"/api/providers/:id/permissions"_s,
            Response::json(json::object{
                {"accounts",
                 json::array{json::object{{"id", "a1"}, {"name", "ada@studio.test"}, {"held", {"read"}}}}}}));
        stage.server.respond("POST", u"/api/providers/:id/auth/device/start"_s,
                             Response::json(json::object{{"deviceAuthId", "da1"},
                                                         {"userCode", "WXYZ-1234"},
                                                         {"verificationUrl", "https://notion.test/device"},
                                                         {"interval", 5}}));
        providers::ProviderSheets::instance().install(stage.services());
    }
    ~Fixture() { providers::ProviderSheets::instance().install(std::nullopt); }
};

// Draws `sheet` (a QML type with `provider` and the other properties in `extra`), shown, and then
// runs `after` on its model once it is open.
void add(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark, const char* sheet,
         QVariantMap provider, QString extra, std::function<void(Fixture&)> prepare = {},
         std::function<void(QObject* model, Fixture&)> after = {}, QSize size = sheetSize,
         QVariantMap typeRecord = {}) {
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto* f = stage.keep(std::make_unique<Fixture>());
                      if (prepare)
                          prepare(*f);
                      QQuickItem* root = stage.create(
                          u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Providers\nRectangle { id: "
                          u"host; color: TKPalette.secondaryBackground\n"
                          "property var record\nproperty var typeRecord\nproperty alias sheet: sheet\n"_s +
                              QString::fromLatin1(sheet) +
                              u" { id: sheet; provider: host.record; shown: true; "_s + extra + u" } }"_s,
                          {{u"record"_s, provider}, {u"typeRecord"_s, typeRecord}});
                      if (root && after) {
                          QObject* model =
                              root->property("sheet").value<QObject*>()->property("model").value<QObject*>();
                          QTimer::singleShot(300, model, [model, f, after] { after(model, *f); });
                      }
                      stage.setSettle(std::chrono::milliseconds(900));
                  }});
}

} // namespace

void addProviderSheetScreens(ScreenRegistry& registry) {
    using providers::testing::driveProvider;
    using providers::testing::einkProvider;
    using providers::testing::githubProvider;
    using providers::testing::issueType;
    using providers::testing::linearProvider;
    using providers::testing::localProvider;
    using providers::testing::notionProvider;
    using providers::testing::oauthAccountType;
    for (const bool dark : {false, true}) {
        const QString tail = dark ? u"-dark"_s : QString();
        add(registry, u"providers-oauth"_s + tail,
            u"The OAuth sheet: permission sets, held sets, admin line"_s, dark, "ProviderOAuthSheet",
            driveProvider(), u"orgId: 'w1'"_s);
        add(registry, u"providers-oauth-waiting"_s + tail, u"The OAuth sheet after Connect, waiting"_s, dark,
            "ProviderOAuthSheet", driveProvider(), u"orgId: 'w1'"_s, {},
            [](QObject* m, Fixture&) { QMetaObject::invokeMethod(m, "connectAccount"); });
        add(
            registry, u"providers-oauth-error"_s + tail, u"The OAuth sheet without a token"_s, dark,
            "ProviderOAuthSheet", driveProvider(), u"orgId: 'w1'"_s,
            [](Fixture& f) { f.stage.environment.token.reset(); },
            [](QObject* m, Fixture&) { QMetaObject::invokeMethod(m, "connectAccount"); });
        add(registry, u"providers-device-code"_s + tail, u"The device-code sheet showing its code"_s, dark,
            "DeviceAuthSheet", notionProvider(), u"orgId: 'w1'"_s);
        add(
            registry, u"providers-device-paste"_s + tail, u"The device-code sheet in paste mode"_s, dark,
            "DeviceAuthSheet", notionProvider(), u"orgId: 'w1'"_s,
            [](Fixture& f) {
                f.stage.server.respond(
                    "POST", u"/api/providers/:id/auth/device/start"_s,
                    Response::json(json::object{{"deviceAuthId", "da1"},
                                                {"userCode", ""},
                                                {"verificationUrl", "https://notion.test/device"},
                                                {"interval", 5},
                                                {"pasteMode", true}}));
            },
            [](QObject* m, Fixture&) { m->setProperty("pastedCode", u"secret_AbC123"_s); });
        add(
            registry, u"providers-device-success"_s + tail,
            u"The device-code sheet after the code was taken"_s, dark, "DeviceAuthSheet", notionProvider(),
            u"orgId: 'w1'"_s,
            [](Fixture& f) {
                f.stage.server.respond(
                    "POST", u"/api/providers/:id/auth/device/start"_s,
                    Response::json(json::object{{"deviceAuthId", "da1"},
                                                {"userCode", ""},
                                                {"verificationUrl", "https://notion.test/device"},
                                                {"interval", 5},
                                                {"pasteMode", true}}));
                f.stage.server.respond("POST", u"/api/providers/:id/auth/device/complete"_s,
                                       Response::json(json::object{{"status", "complete"}}));
            },
            [](QObject* m, Fixture&) {
                m->setProperty("pastedCode", u"secret_AbC123"_s);
                QMetaObject::invokeMethod(m, "submitPastedCode");
            });
        add(registry, u"providers-device-failed"_s + tail, u"The device-code sheet when the server refused"_s,
            dark, "DeviceAuthSheet", notionProvider(), u"orgId: 'w1'"_s, [](Fixture& f) {
                f.stage.server.respond(
                    "POST", u"/api/providers/:id/auth/device/start"_s,
                    Response::json(503, json::object{{"error", "Notion is not answering"}}));
            });
        add(registry, u"providers-qr"_s + tail, u"The e-ink claim sheet with an ID typed"_s, dark,
            "QRScanSheet", einkProvider(), u"sceneId: 's1'"_s, {},
            [](QObject* m, Fixture&) { m->setProperty("manualDeviceId", u"xteink-a4b3c2d1"_s); });
        add(
            registry, u"providers-qr-success"_s + tail, u"The e-ink claim sheet after the claim"_s, dark,
            "QRScanSheet", einkProvider(), u"sceneId: 's1'"_s,
            [](Fixture& f) {
                f.stage.server.respond(
                    "POST", u"/api/providers/eink/claim"_s,
                    Response::json(201, json::object{{"id", "c9"}, {"name", "Hall display"}}));
            },
            [](QObject* m, Fixture&) {
                m->setProperty("manualDeviceId", u"xteink-a4b3c2d1"_s);
                QMetaObject::invokeMethod(m, "addDevice");
            });
        add(
            registry, u"providers-qr-failed"_s + tail, u"The e-ink claim sheet after a refusal"_s, dark,
            "QRScanSheet", einkProvider(), u"sceneId: 's1'"_s,
            [](Fixture& f) {
                f.stage.server.respond(
                    "POST", u"/api/providers/eink/claim"_s,
                    Response::json(404, json::object{{"error", "No device with that ID"}}));
            },
            [](QObject* m, Fixture&) {
                m->setProperty("manualDeviceId", u"xteink-000"_s);
                QMetaObject::invokeMethod(m, "addDevice");
            });
        add(
            registry, u"providers-credentials"_s + tail, u"The API key sheet with an error"_s, dark,
            "AddConnectionSheet", linearProvider(), u"orgId: 'w1'"_s,
            [](Fixture& f) {
                f.stage.server.respond(
                    "POST", u"/api/orgs/:id/assets"_s,
                    Response::json(422, json::object{{"error", "That API key was refused"}}));
            },
            [](QObject* m, Fixture&) {
                m->setProperty("apiKey", u"lin_api_0000"_s);
                m->setProperty("name", u"Studio"_s);
                QMetaObject::invokeMethod(m, "save");
            });
        add(registry, u"providers-local"_s + tail, u"The local provider's sources"_s, dark,
            "AddConnectionSheet", localProvider(), u"orgId: 'w1'"_s, {}, [](QObject* m, Fixture&) {
                m->setProperty("calendar", true);
                m->setProperty("folder", u"/home/ada/Projects"_s);
            });
        add(
            registry, u"providers-form-create"_s + tail,
            u"The item form creating an issue, every kind of field"_s, dark, "AssetFormSheet",
            githubProvider(), u"assetType: host.typeRecord; orgId: 'w1'"_s, {},
            [](QObject* m, Fixture&) {
                auto* form = qobject_cast<providers::AssetFormModel*>(m);
                form->setText(u"title"_s, u"Crash on start"_s);
                form->setText(u"attachment"_s, u"https://files.test/u/Report.PDF"_s);
                form->setText(u"link"_s, u"http://[bad"_s);
            },
            QSize(560, 900), issueType());
        add(
            registry, u"providers-form-edit"_s + tail, u"The item form editing an issue, with an error"_s,
            dark, "AssetFormSheet", githubProvider(),
            u"assetType: host.typeRecord; orgId: 'w1'; editItemId: 'octo/app#7'; "
            "editValues: ({title: 'Crash on start'})"_s,
            [](Fixture& f) {
                f.stage.server.respond(
                    "POST", u"/api/providers/:id/crud"_s,
                    Response::json(422, json::object{{"error", "Title is already taken"}}));
            },
            [](QObject* m, Fixture&) { QMetaObject::invokeMethod(m, "submit"); }, sheetSize, issueType());
        add(registry, u"providers-form-oauth"_s + tail,
            u"The sign-in form with its header rows and dashboard"_s, dark, "AssetFormSheet",
            githubProvider(), u"assetType: host.typeRecord; orgId: 'w1'"_s, {}, {}, sheetSize,
            oauthAccountType());
    }
}

} // namespace tarvik::testing
