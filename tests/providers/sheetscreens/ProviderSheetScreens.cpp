// The connection sheets and the item form over the fake server, each in its states, light and dark.
#include "support/ProviderSheetStage.h"
#include "support/SheetFixtures.h"

#include "providers/config/AssetConfigModel.h"
#include "providers/connections/DeviceAuthModel.h"
#include "providers/connections/ProviderOAuthModel.h"
#include "providers/connections/ProviderRecord.h"
#include "providers/connections/QRClaimModel.h"
#include "providers/forms/AssetFormModel.h"

#include "support/screens/ScreenRegistry.h"

#include <QQuickItem>
#include <QTimer>

#include <algorithm>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using providers::testing::ProviderSheetStage;
namespace json = boost::json;

namespace {

// Default size for the screens registered through add and addRaw. Screens that need more or less
// room, such as the long configuration editor, pass their own size.
const QSize sheetSize(520, 680);

// The program's window gives the plain controls (switches, combo boxes) the theme's colours; the
// screen's window does the same.
const QString themedControls =
    u"Window.onWindowChanged: if (host.Window.window) { const p = host.Window.window.palette; p.window = "
    u"TKPalette.surface; "
    "p.windowText = TKPalette.textPrimary; p.base = TKPalette.surface; p.text = TKPalette.textPrimary; "
    "p.button = TKPalette.secondaryBackground; p.buttonText = TKPalette.textPrimary; "
    "p.brightText = TKPalette.textPrimary; p.highlight = TKPalette.accent; p.highlightedText = 'white'; "
    "p.light = Theme.withAlpha(TKPalette.accent, 0.18); p.midlight = Theme.withAlpha(TKPalette.accent, "
    "0.28); "
    "p.mid = TKPalette.border; p.dark = TKPalette.border; p.placeholderText = TKPalette.textTertiary }\n"_s;

// The stage's services installed for the sheets while the screen is drawn.
struct Fixture {
    // Declared as a member so that it is still alive while the destructor's body runs. The
    // services handed to ProviderSheets come from this stage.
    ProviderSheetStage stage;
    Fixture() {
        stage.holdWorld(3);
        // The answers registered here are defaults. A screen's `prepare` runs after this
        // constructor and registers the same route again when it needs another answer, so these
        // screens count on the later registration taking effect.
        stage.server.respond(
            "GET", u"/api/providers/:id/permissions"_s,
            Response::json(json::object{
                {"accounts",
                 json::array{json::object{{"id", "a1"}, {"name", "ada@studio.test"}, {"held", {"read"}}}}}}));
        // A start answer with a user code and no `pasteMode`, which the plain device-code screen
        // uses as it is. The paste, success, failed and loading screens each put their own answer
        // in its place.
        stage.server.respond("POST", u"/api/providers/:id/auth/device/start"_s,
                             Response::json(json::object{{"deviceAuthId", "da1"},
                                                         {"userCode", "WXYZ-1234"},
                                                         {"verificationUrl", "https://notion.test/device"},
                                                         {"interval", 5}}));
        // The instance is shared by the whole process, so two Fixtures must not be alive at once:
        // the second would replace the first one's services, and whichever ended first would clear
        // them for both.
        providers::ProviderSheets::instance().install(stage.services());
    }
    // The body of a destructor runs before the members are destroyed, so the shared instance lets
    // go of the services while the stage behind them still exists.
    ~Fixture() { providers::ProviderSheets::instance().install(std::nullopt); }
};

// Draws `sheet` (a QML type with `provider` and the other properties in `extra`), shown, and then
// runs `after` on its model once it is open.
void add(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark, const char* sheet,
         QVariantMap provider, QString extra, std::function<void(Fixture&)> prepare = {},
         std::function<void(QObject* model, Fixture&)> after = {}, QSize size = sheetSize,
         QVariantMap typeRecord = {}) {
    // The drawing function runs later than this call, so it captures its values by copy. `sheet`
    // is a bare pointer and only the pointer is copied, so callers must pass a string literal or
    // other text that lives as long as the registry.
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      // The Fixture has to exist before any QML is created, because the sheets
                      // take their services from the shared instance. The stage takes ownership,
                      // and `f` stays usable for the delayed step below.
                      auto* f = stage.keep(std::make_unique<Fixture>());
                      // Runs before the sheet is created. The sheet starts with `shown: true` and
                      // may send its first request at once, so a route changed after creation
                      // could come too late.
                      if (prepare)
                          prepare(*f);
                      // The provider and type maps go in as host properties, which spares writing
                      // them out as QML text. `extra` lands inside the sheet's braces, so it must
                      // be property bindings separated by semicolons: "orgId: 'w1'" with
                      // DeviceAuthSheet gives `DeviceAuthSheet { id: sheet; provider: host.record;
                      // shown: true; orgId: 'w1' }`. The alias on the host is how the C++ side
                      // reaches the sheet.
                      QQuickItem* root = stage.create(
                          u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Providers\nRectangle { id: "
                          u"host; color: TKPalette.secondaryBackground\n"
                          "property var record\nproperty var typeRecord\nproperty alias sheet: sheet\n"_s +
                              themedControls + QString::fromLatin1(sheet) +
                              u" { id: sheet; provider: host.record; shown: true; "_s + extra + u" } }"_s,
                          {{u"record"_s, provider}, {u"typeRecord"_s, typeRecord}});
                      if (root && after) {
                          // A sheet used with `after` must have a `model` property that holds a
                          // QObject, since the pointer is used below as the timer's context and as
                          // the callback's argument.
                          QObject* model =
                              root->property("sheet").value<QObject*>()->property("model").value<QObject*>();
                          // The delay lets the sheet open and handle its first answers before the
                          // step acts on the model. With the model as context, Qt drops the call
                          // if the model is destroyed first.
                          QTimer::singleShot(300, model, [model, f, after] { after(model, *f); });
                      }
                      // Must stay well above the 300 ms delay, since the requests started by
                      // `after` still have to be answered and drawn before the screen counts as
                      // settled.
                      stage.setSettle(std::chrono::milliseconds(900));
                  }});
}

// Holds every answer of the route back until the screen ends (its server stops), for a sheet's
// loading or saving phase.
void hold(Fixture& f, const QByteArray& method, const QString& route) {
    // The handler does not return until the gate opens, so the sheet sees a request that is still
    // running. The 500 is just what the handler returns once it is released. Called from
    // `prepare`, this also takes the place of a default answer from the Fixture, as for the
    // permissions route.
    f.stage.server.route(method, route, [gate = f.stage.server.gate()](const Request&) {
        gate->wait();
        return Response::empty(500);
    });
}

// Draws `body` (QML inside a host that imports the providers' types and offers its item as
// `host`), then runs `after` on the item the body names `sheet`.
void addRaw(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark, QString body,
            std::function<void(Fixture&)> prepare, std::function<void(QObject* sheet, Fixture&)> after,
            QSize size = sheetSize) {
    // Differs from add in three ways: the body spells out the whole item, no properties are passed
    // in, and `after` receives the item itself and not its model. The body must give its item the
    // id `sheet`, because the host's alias refers to it and the QML does not load without it.
    registry.add(
        {name, summary, size, [=](ScreenStage& stage) {
             stage.setDark(dark);
             auto* f = stage.keep(std::make_unique<Fixture>());
             if (prepare)
                 prepare(*f);
             QQuickItem* root = stage.create(
                 u"import QtQuick\nimport QtQuick.Controls\nimport Tarvik.Kit\nimport Tarvik.Providers\n"
                 u"Rectangle { id: host; color: TKPalette.secondaryBackground\n"
                 u"property alias sheet: sheet\n"_s +
                     themedControls + body + u" }"_s,
                 {});
             // Called straight away, with no 300 ms wait. The items here are not opened by a
             // `shown` property, so the callback fills and opens them itself; one that must wait
             // for layout starts its own timer.
             if (root && after)
                 after(root->property("sheet").value<QObject*>(), *f);
             // A callback's own timer has to fit within this time, as the 400 ms scroll of the
             // configuration editor does.
             stage.setSettle(std::chrono::milliseconds(900));
         }});
}

// A cell's configuration with a field of every kind.
const char* kConfigFields = R"([
  {"id": "title", "label": "Title", "type": {"kind": "text", "placeholder": "Chart title"}},
  {"id": "query", "label": "Query", "type": {"kind": "code", "language": "sql"}, "description": "Runs every hour"},
  {"id": "limit", "label": "Limit", "type": {"kind": "number", "min": 1, "max": 100}},
  {"id": "live", "label": "Live updates", "type": {"kind": "boolean"}},
  {"id": "mode", "label": "Chart", "type": {"kind": "select", "options": [{"value": "bar", "label": "Bar"},
   {"value": "line", "label": "Line"}]}},
  {"id": "key", "label": "API key", "type": {"kind": "secret"}},
  {"id": "repo", "label": "Repository", "type": {"kind": "asset", "provider": "github", "assetType": "repository"}},
  {"id": "input_assets", "label": "Data sources", "type": {"kind": "asset_multi"}},
  {"id": "view", "label": "View", "type": {"kind": "view_select"}},
  {"id": "auth", "label": "Account", "type": {"kind": "oauth", "provider": "github"}}])";

// Fills and opens an AssetConfigView. The order matters: `begin` gives the model its fields, the
// setters then address those fields by id, and the sheet opens with the values in place. Fields
// not set here, such as `mode`, `key` and `repo`, show how a row looks without a choice.
void beginConfig(QObject* sheet) {
    auto* editor = sheet->property("model").value<providers::AssetConfigModel*>();
    model::Asset cell;
    cell.id = u"c1"_s;
    cell.name = u"Revenue"_s;
    // The parsed result is dereferenced directly, so kConfigFields must stay valid for
    // fieldsFromVariant. The last two arguments repeat the `orgId` and `sceneId` written in the
    // view's QML and should change together with them.
    editor->begin(cell, *providers::fieldsFromVariant(QString::fromUtf8(kConfigFields)), u"w1"_s, u"s1"_s);
    editor->setText(u"title"_s, u"Weekly revenue"_s);
    editor->setText(u"query"_s, u"select week, sum(total) from orders group by week"_s);
    // Numbers go in as text, as a user would type them. 12 lies inside the field's range of 1 to
    // 100, so the row shows an accepted value.
    editor->setNumberText(u"limit"_s, u"12"_s);
    editor->setChecked(u"live"_s, true);
    // The call goes by name because the sheet is a plain QObject here. A renamed method would
    // still compile and would show up only as a warning at run time, with the sheet left closed.
    QMetaObject::invokeMethod(sheet, "open");
}

// The browse answer for the filled item picker. `r2` has to stay in the list, because the picker
// is created with `selectedId: 'r2'` and its screen shows a choice.
json::object repoItems() {
    return json::object{{"items", json::array{json::object{{"id", "r1"}, {"name", "tarvik/app"}},
                                              json::object{{"id", "r2"}, {"name", "tarvik/site"}},
                                              json::object{{"id", "r3"}, {"name", "tarvik/docs"}}}}};
}

// The scene's cells, for both the configuration editor and the data source picker. The picker
// starts with `a3` selected, so "Sign-ups" is the ticked row. The cell id `w1` is unrelated to the
// `w1` used as `orgId` elsewhere.
json::object sceneCells() {
    auto cell = [](const char* id, const char* name, const char* type) {
        return json::object{{"id", id}, {"name", name}, {"type", type}};
    };
    return json::object{
        {"assets",
         json::array{cell("a1", "Orders", "tarvik/table"), cell("a2", "Launch notes", "tarvik/note"),
                     cell("a3", "Sign-ups", "tarvik/table"), cell("w1", "Revenue chart", "tarvik/widget")}}};
}

// Registers one theme's set of screens and is called once for each theme. The "-dark" ending keeps
// the names of the two sets apart.
void addConfigAndPickerScreens(ScreenRegistry& registry, bool dark) {
    const QString tail = dark ? u"-dark"_s : QString();
    const QString config = u"AssetConfigView { id: sheet; orgId: 'w1'; sceneId: 's1' }"_s;
    // The answers the editor's rows may ask for: the scene's cells and an empty set of field
    // options. The saving and error screens copy this lambda and add their own PATCH route to it.
    auto cells = [](Fixture& f) {
        f.stage.server.respond("GET", u"/api/scenes/:id/assets"_s, Response::json(sceneCells()));
        f.stage.server.respond("GET", u"/api/scenes/:id/assets/:asset/field-options"_s,
                               Response::json(json::object{}));
    };
    addRaw(
        registry, u"providers-config"_s + tail, u"The configuration editor with a row of every kind"_s, dark,
        config, cells, [](QObject* sheet, Fixture&) { beginConfig(sheet); }, QSize(560, 1100));
    // The rows below the sheet's first screenful: the item, data source, view and account rows.
    addRaw(
        registry, u"providers-config-end"_s + tail, u"The configuration editor scrolled to its last rows"_s,
        dark, config, cells,
        [](QObject* sheet, Fixture&) {
            beginConfig(sheet);
            // `contentHeight` is meaningful once the rows have been laid out, so the scroll waits.
            // The sheet is the timer's context, which cancels the scroll if the sheet goes first.
            QTimer::singleShot(400, sheet, [sheet] {
                // The rows' Flickable belongs to the sheet, not to the popup's items.
                auto* rows = sheet->findChild<QQuickItem*>(u"configRows"_s);
                // The last position is the content's height less the visible height: 1500 of
                // content in a 900 high view scrolls to 600. With 700 of content the difference is
                // -200, and the max keeps the view at 0. If no item has that name, the list stays
                // at its top.
                if (rows)
                    rows->setProperty("contentY", std::max(0.0, rows->property("contentHeight").toDouble() -
                                                                    rows->height()));
            });
        },
        QSize(560, 1100));
    addRaw(
        registry, u"providers-config-saving"_s + tail, u"The configuration editor while it saves"_s, dark,
        config,
        [cells](Fixture& f) {
            cells(f);
            // The save request is left unanswered, which keeps the editor in its saving phase
            // until the screen is taken.
            hold(f, "PATCH", u"/api/scenes/:id/assets/:asset"_s);
        },
        [](QObject* sheet, Fixture&) {
            beginConfig(sheet);
            // Follows beginConfig directly, so the save carries the values just set. The request
            // goes to the PATCH route prepared above.
            QMetaObject::invokeMethod(sheet->property("model").value<QObject*>(), "save");
        });
    addRaw(
        registry, u"providers-config-error"_s + tail, u"The configuration editor's Error alert"_s, dark,
        config,
        [cells](Fixture& f) {
            cells(f);
            // The same steps as the saving screen, but the PATCH is answered with a 500, so the
            // save ends in a failure.
            f.stage.server.respond("PATCH", u"/api/scenes/:id/assets/:asset"_s,
                                   Response::json(500, json::object{{"error", "down"}}));
        },
        [](QObject* sheet, Fixture&) {
            beginConfig(sheet);
            QMetaObject::invokeMethod(sheet->property("model").value<QObject*>(), "save");
        });

    const QString picker =
        u"AssetPickerSheet { id: sheet; provider: 'github'; assetType: 'repository'; orgId: 'w1'; "
        "selectedId: 'r2' }"_s;
    // The picker screens share their QML and the way they open, and differ just in how the browse
    // route answers. A new state therefore needs one more entry in the array.
    struct PickerCase {
        const char* name;
        const char* summary;
        std::function<void(Fixture&)> prepare;
    };
    const PickerCase pickers[] = {
        {"providers-picker", "The item picker's list, with a choice and Clear",
         [](Fixture& f) {
             f.stage.server.respond("GET", u"/api/providers/:id/browse"_s, Response::json(repoItems()));
         }},
        {"providers-picker-loading", "The item picker while its items load",
         [](Fixture& f) { hold(f, "GET", u"/api/providers/:id/browse"_s); }},
        {"providers-picker-empty", "The item picker with nothing to choose",
         [](Fixture& f) {
             f.stage.server.respond("GET", u"/api/providers/:id/browse"_s,
                                    Response::json(json::object{{"items", json::array{}}}));
         }},
        {"providers-picker-connection", "The item picker of a provider without an account",
         [](Fixture& f) {
             // The item list is empty here as well. The `needsConnection` flag is what sets this
             // answer apart from the one for a picker with nothing to choose.
             f.stage.server.respond(
                 "GET", u"/api/providers/:id/browse"_s,
                 Response::json(json::object{{"items", json::array{}}, {"needsConnection", true}}));
         }},
        {"providers-picker-error", "The item picker when the server refused",
         [](Fixture& f) {
             // The refusal carries an empty list along with the error text, so the status and the
             // message must decide what is shown, not the missing items.
             f.stage.server.respond(
                 "GET", u"/api/providers/:id/browse"_s,
                 Response::json(403, json::object{{"items", json::array{}}, {"error", "No access"}}));
         }},
    };
    // The array ends with this function while the screens are drawn later. That works because the
    // names and summaries are converted to QStrings and `prepare` is copied into the registered
    // function.
    for (const auto& c : pickers)
        addRaw(registry, QString::fromLatin1(c.name) + tail, QString::fromLatin1(c.summary), dark, picker,
               c.prepare, [](QObject* sheet, Fixture&) { QMetaObject::invokeMethod(sheet, "open"); });

    // The data source picker opens from its row.
    const QString multi = u"AssetMultiPickerField { id: sheet; width: host.width; label: 'Data sources'; "
                          "sceneId: 's1'; selectedIds: ['a3'] }"_s;
    // The field is a row and not a sheet, so it is opened by emitting its `clicked` signal.
    // Signals can be invoked by name in the same way as slots.
    auto openMulti = [](QObject* sheet, Fixture&) { QMetaObject::invokeMethod(sheet, "clicked"); };
    addRaw(
        registry, u"providers-multipicker"_s + tail, u"The data source picker, one cell ticked"_s, dark,
        multi,
        [](Fixture& f) {
            f.stage.server.respond("GET", u"/api/scenes/:id/assets"_s, Response::json(sceneCells()));
        },
        openMulti);
    // With the cell list held back, the picker is open but has no rows to show yet. `a3` is still
    // in `selectedIds`, without a cell to match it.
    addRaw(
        registry, u"providers-multipicker-loading"_s + tail, u"The data source picker while the cells load"_s,
        dark, multi, [](Fixture& f) { hold(f, "GET", u"/api/scenes/:id/assets"_s); }, openMulti);
    addRaw(
        registry, u"providers-multipicker-empty"_s + tail, u"The data source picker of an empty scene"_s,
        dark, multi,
        [](Fixture& f) {
            // A successful answer with no cells, unlike the loading screen, where no answer
            // arrives at all.
            f.stage.server.respond("GET", u"/api/scenes/:id/assets"_s,
                                   Response::json(json::object{{"assets", json::array{}}}));
        },
        openMulti);

    // A file field in each of its states, the upload at 42 %.
    addRaw(registry, u"providers-file-field"_s + tail,
           u"A file field: its buttons, the address input, a chosen file, an upload at 42 %"_s, dark,
           u"Column { id: sheet; x: 20; y: 20; width: host.width - 40; spacing: 28\n"
           "FileFieldView { width: parent.width; offersMedia: true }\n"
           "FileFieldView { width: parent.width; showUrlInput: true }\n"
           "FileFieldView { width: parent.width; currentUrl: 'https://files.test/u/Report.PDF'; "
           "fileIcon: 'doc.richtext'; fileName: 'Report.PDF' }\n"
           "FileFieldView { width: parent.width; uploading: true; progress: 0.42; percent: '42%' } }"_s,
           {}, {}, QSize(520, 420));
}

} // namespace

// Registers the sheets' screens in both themes, light first. Each screen builds its own Fixture
// when it is drawn, so answers and settings changed for one do not carry over to the next.
void addProviderSheetScreens(ScreenRegistry& registry) {
    using providers::testing::driveProvider;
    using providers::testing::einkProvider;
    using providers::testing::githubProvider;
    using providers::testing::issueType;
    using providers::testing::linearProvider;
    using providers::testing::localProvider;
    using providers::testing::notionProvider;
    using providers::testing::oauthAccountType;
    // Each pass registers the same states under different names, for example "providers-oauth" and
    // then "providers-oauth-dark". A screen added inside the loop must append `tail`, or its two
    // versions would share a name.
    for (const bool dark : {false, true}) {
        const QString tail = dark ? u"-dark"_s : QString();
        add(registry, u"providers-oauth"_s + tail,
            u"The OAuth sheet: permission sets, held sets, admin line"_s, dark, "ProviderOAuthSheet",
            driveProvider(), u"orgId: 'w1'"_s);
        add(registry, u"providers-oauth-waiting"_s + tail, u"The OAuth sheet after Connect, waiting"_s, dark,
            "ProviderOAuthSheet", driveProvider(), u"orgId: 'w1'"_s, {},
            [](QObject* m, Fixture&) { QMetaObject::invokeMethod(m, "connectAccount"); });
        // Takes the same action as the waiting screen. The difference is the token, which is
        // removed before the sheet exists, so connectAccount runs without one.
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
                // Replaces the Fixture's start answer with one that sets `pasteMode`. The sheet
                // then asks the user to paste a code, where the default answer has it show one.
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
                // The success screen needs two answers in turn: this one puts the sheet in paste
                // mode when it opens, and the `complete` route answers once the pasted code is
                // submitted.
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
                // The property must be set before the submit, which takes no argument and so has
                // to find the code in the model.
                m->setProperty("pastedCode", u"secret_AbC123"_s);
                QMetaObject::invokeMethod(m, "submitPastedCode");
            });
        add(registry, u"providers-device-failed"_s + tail, u"The device-code sheet when the server refused"_s,
            dark, "DeviceAuthSheet", notionProvider(), u"orgId: 'w1'"_s, [](Fixture& f) {
                // The start request itself fails, and the sheet sends it on opening, so this
                // screen needs no `after` step.
                f.stage.server.respond(
                    "POST", u"/api/providers/:id/auth/device/start"_s,
                    Response::json(503, json::object{{"error", "Notion is not answering"}}));
            });
        // Holding the route is enough here, because the sheet asks for its permissions on its own
        // when it is shown.
        add(registry, u"providers-oauth-loading"_s + tail, u"The OAuth sheet while its permissions load"_s,
            dark, "ProviderOAuthSheet", driveProvider(), u"orgId: 'w1'"_s,
            [](Fixture& f) { hold(f, "GET", u"/api/providers/:id/permissions"_s); });
        add(registry, u"providers-device-loading"_s + tail, u"The device-code sheet asking for its code"_s,
            dark, "DeviceAuthSheet", notionProvider(), u"orgId: 'w1'"_s,
            [](Fixture& f) { hold(f, "POST", u"/api/providers/:id/auth/device/start"_s); });
        // Unlike the loading screens, the held request is sent by an action, so the step has to
        // enter an ID and call addDevice before there is anything to wait for.
        add(
            registry, u"providers-qr-claiming"_s + tail, u"The e-ink claim sheet while it claims"_s, dark,
            "QRScanSheet", einkProvider(), u"sceneId: 's1'"_s,
            [](Fixture& f) { hold(f, "POST", u"/api/providers/eink/claim"_s); },
            [](QObject* m, Fixture&) {
                m->setProperty("manualDeviceId", u"xteink-a4b3c2d1"_s);
                QMetaObject::invokeMethod(m, "addDevice");
            });
        // The save is started with a key but its request is never answered while the screen is up,
        // so neither success nor an error can replace the saving phase.
        add(
            registry, u"providers-credentials-saving"_s + tail, u"The API key sheet while it saves"_s, dark,
            "AddConnectionSheet", linearProvider(), u"orgId: 'w1'"_s,
            [](Fixture& f) { hold(f, "POST", u"/api/orgs/:id/assets"_s); },
            [](QObject* m, Fixture&) {
                m->setProperty("apiKey", u"lin_api_0000"_s);
                QMetaObject::invokeMethod(m, "save");
            });
        // The ID is typed but addDevice is not called. No claim is sent, so no answer is prepared
        // for that route.
        add(registry, u"providers-qr"_s + tail, u"The e-ink claim sheet with an ID typed"_s, dark,
            "QRScanSheet", einkProvider(), u"sceneId: 's1'"_s, {},
            [](QObject* m, Fixture&) { m->setProperty("manualDeviceId", u"xteink-a4b3c2d1"_s); });
        add(
            registry, u"providers-qr-success"_s + tail, u"The e-ink claim sheet after the claim"_s, dark,
            "QRScanSheet", einkProvider(), u"sceneId: 's1'"_s,
            [](Fixture& f) {
                // The claim is answered with a 201 and the new item's id and name, in place of the
                // error object used by the refusal screen.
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
                // A 404 with a message of its own. The sheet has already opened normally by then,
                // because the claim is sent only when the step calls addDevice.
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
                // The refusal comes from the route that stores the connection, so it appears after
                // `save` and not while the key is being typed.
                f.stage.server.respond(
                    "POST", u"/api/orgs/:id/assets"_s,
                    Response::json(422, json::object{{"error", "That API key was refused"}}));
            },
            [](QObject* m, Fixture&) {
                m->setProperty("apiKey", u"lin_api_0000"_s);
                m->setProperty("name", u"Studio"_s);
                QMetaObject::invokeMethod(m, "save");
            });
        // Turns on one source and fills in a folder without saving, so the screen shows the
        // choices as they stand before any request.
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
                // The cast gives access to `setText`, which takes a field id and a value. It
                // yields null for any other model, so this step belongs to AssetFormSheet alone.
                auto* form = qobject_cast<providers::AssetFormModel*>(m);
                form->setText(u"title"_s, u"Crash on start"_s);
                form->setText(u"attachment"_s, u"https://files.test/u/Report.PDF"_s);
                // The opening bracket has no closing one, so the text is not a valid URL. The link
                // field thus holds a bad address next to the well-formed one in `attachment`.
                form->setText(u"link"_s, u"http://[bad"_s);
            },
            QSize(560, 900), issueType());
        // `editItemId` and `editValues` are what make this an edit and not a create. The object
        // literal stands in parentheses because QML would read a bare brace after the colon as a
        // block of statements.
        add(
            registry, u"providers-form-edit"_s + tail, u"The item form editing an issue, with an error"_s,
            dark, "AssetFormSheet", githubProvider(),
            u"assetType: host.typeRecord; orgId: 'w1'; editItemId: 'octo/app#7'; "
            "editValues: ({title: 'Crash on start'})"_s,
            [](Fixture& f) {
                // The form is submitted with the title it was given, and the 422 answer supplies
                // the error text for the screen.
                f.stage.server.respond(
                    "POST", u"/api/providers/:id/crud"_s,
                    Response::json(422, json::object{{"error", "Title is already taken"}}));
            },
            [](QObject* m, Fixture&) { QMetaObject::invokeMethod(m, "submit"); }, sheetSize, issueType());
        // The same sheet and provider as the issue forms. The type record passed as `typeRecord`
        // is what turns it into a sign-in form.
        add(registry, u"providers-form-oauth"_s + tail,
            u"The sign-in form with its header rows and dashboard"_s, dark, "AssetFormSheet",
            githubProvider(), u"assetType: host.typeRecord; orgId: 'w1'"_s, {}, {}, sheetSize,
            oauthAccountType());
        // Inside the loop, so the configuration and picker screens are registered in the same
        // theme as the sheets above.
        addConfigAndPickerScreens(registry, dark);
    }
}

} // namespace tarvik::testing
