/*
 * Registers named screens, each with a summary, a size and a closure that builds its content only
 * when the screen runs. Grid and tile-menu screens share one path: fixture cells go into a section
 * model, the model is put into the wanted state, and only then is the QML loaded over it. Once
 * loaded, a section or job source belongs to the QML root item; the objects behind the tile menus
 * are held by the stage instead. Loops over light and dark register the same content twice under
 * names that differ in their ending.
 */
#include "GridFixture.h"
#include "support/screens/ScreenRegistry.h"

#include "model/coding/CodingJSON.h"
#include "model/core/Settings.h"
#include "scene/grid/AssetGridSectionModel.h"
#include "scene/grid/JobCardSource.h"
#include "widgets/renderer/WidgetAsset.h"
#include "widgets/web/stores/TranslationStore.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using scene::grid::AssetGridSectionModel;

namespace {

// Takes a bare file name such as GridScreen.qml and puts it under the resource path of the
// SceneScreens QML module. The name is not checked here; loadGrid() handles a load that returns no
// root.
QUrl screen(const QString& file) {
    return QUrl(u"qrc:/qt/qml/Tarvik/SceneScreens/"_s + file);
}

// A section over the fixture cells with every callback set, so every control shows.
std::unique_ptr<AssetGridSectionModel> fixtureSection(std::vector<model::Asset> cells) {
    auto section = std::make_unique<AssetGridSectionModel>();
    section->setSceneId(u"s-launch"_s);
    section->setSectionTitle(u"Cells"_s);
    // The one target has an id other than the section's own s-launch, so a transfer has another
    // scene to go to.
    section->setTransferTargetScenes({QVariantMap{{u"id"_s, u"s-research"_s}, {u"name"_s, u"Research"_s}}});
    // The bodies are empty because these screens only need the callbacks to be present; pressing a
    // control changes nothing in the fixture.
    scene::grid::WidgetActions actions;
    actions.onAddAsset = [] {};
    actions.onRemoveAsset = [](const model::Asset&) {};
    actions.onDeleteAsset = [](const model::Asset&) {};
    actions.onEditAsset = [](const model::Asset&) {};
    actions.onEnterSelectMode = [](const model::Asset&) {};
    actions.onTransferAssetElsewhere = [](const model::Asset&, api::AssetTransferMode) {};
    actions.onReconnect = [](const model::Asset&) {};
    actions.onAnnotate = [](const model::Asset&) {};
    actions.onUpdateViewConfig = [](const model::Asset&, const model::AssetViewConfig&) {};
    actions.onBatchReorder = [](const std::vector<scene::grid::ReorderEntry>&) {};
    actions.onTransferAsset = [](const model::Asset&, const QString&, api::AssetTransferMode) {};
    actions.onSelectJobId = [](const QString&) {};
    actions.onViewAllJobs = [] {};
    actions.onScheduleJobId = [](const QString&) {};
    section->setActions(std::move(actions));
    section->setAssets(std::move(cells));
    return section;
}

// Loads the grid screen over the section, which then lives as long as the screen's items (kept
// apart, it would go first and leave the items reading a section that is gone).
void loadGrid(ScreenStage& stage, std::unique_ptr<AssetGridSectionModel> section,
              QVariantMap properties = {}) {
    // The QML gets a raw pointer, so the section has to stay alive through the load and after it.
    // Ownership therefore moves only once the result of the load is known. An entry named section
    // in the caller's properties would be replaced, but only in this function's own copy.
    properties.insert(u"section"_s, QVariant::fromValue(section.get()));
    // With a root, the unique_ptr lets go and the root becomes the QObject parent, which deletes
    // the section with itself. Without one, the stage keeps the section; otherwise it would be
    // destroyed on return, while whatever the load left behind might still point to it.
    if (QQuickItem* root = stage.load(screen(u"GridScreen.qml"_s), properties))
        section.release()->setParent(root);
    else
        stage.keep(std::move(section));
}

// The closure captures by value, so name, look and prepare outlive this call and the screen can
// run at any later time. The prepare function gets a section that already has its cells and
// actions, but that no QML has seen yet.
void addGrid(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size, bool dark,
             std::function<void(AssetGridSectionModel&)> prepare = {}) {
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      // Built anew on each run, so a drag or select mode that prepare starts does
                      // not carry over into another run or screen.
                      auto section = fixtureSection(gridFixtureCells());
                      // An empty std::function throws when called, and the plain screens pass
                      // none.
                      if (prepare)
                          prepare(*section);
                      loadGrid(stage, std::move(section));
                  }});
}

// Decodes the cell from JSON text instead of filling an Asset field by field, so widgetData takes
// its shape from the decoder.
model::Asset menuCell(const std::string& json) {
    return model::sharedJSONDecoder().decode<model::Asset>(json);
}

// Cells for the tile menu's screens: a web page shown in German and shared by link (hidden in
// the app), a note in the scene's shared layer, a list with a badge on a small tile.
std::vector<model::Asset> menuCells() {
    // The ids are referred to elsewhere: web, note and incidents are named by the menuFor and
    // newLayerFor properties in addSceneScreens(), and web also by the translation override.
    // Rename them together. The two lists differ on purpose: incidents is 2 wide with a textSmall
    // in its badge, deploys is 4 wide without one.
    return {
        menuCell(R"({"id": "web", "name": "Status page", "type": "tarvik/webview", "createdAt":
            "2026-01-01T00:00:00.000Z", "updatedAt": "2026-12-20T09:00:00.000Z", "linkShared": true,
            "layerSlug": "private", "fields": {"html": "<h1>Status</h1>"},
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 1},
            "widgetData": {"type": "web", "url": "https://status.example.org"}})"),
        menuCell(R"({"id": "note", "name": "Standup", "type": "tarvik/note", "createdAt":
            "2026-01-01T00:00:00.000Z", "linkShared": true, "layerSlug": "shared",
            "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 2},
            "widgetData": {"type": "document", "content": "Ship the grid."}})"),
        menuCell(R"({"id": "incidents", "name": "Incidents", "type": "tarvik/list", "createdAt":
            "2026-01-01T00:00:00.000Z", "linkShared": true, "layerSlug": "shared", "viewConfig": {"widgetSize": 2, "widgetRows": 2, "sortOrder": 3},
            "widgetData": {"type": "list", "badge": {"text": "2 open", "textSmall": "2", "color": "F85149",
              "icon": "exclamationmark.triangle"}, "items": [{"title": "Queue backing up"}]}})"),
        menuCell(R"({"id": "deploys", "name": "Deploys", "type": "tarvik/list", "createdAt":
            "2026-01-01T00:00:00.000Z", "linkShared": true, "viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 4},
            "widgetData": {"type": "list", "badge": {"text": "Live", "color": "3FB950", "icon": "bolt"},
              "items": [{"title": "api 2.4.1"}, {"title": "web 1.9.0"}]}})"),
    };
}

// A section over the menu cells with layers, a layer mover and a translation store whose web cell
// is shown in German.
struct MenuStage {
    // The order of the members matters, as they are destroyed from last to first: the translation
    // store, then the settings it was built on, then the folder, which QTemporaryDir removes from
    // disk along with what the settings may have written there.
    QTemporaryDir folder;
    std::unique_ptr<model::Settings> settings;
    std::unique_ptr<widgets::web::TranslationStore> translations;
};

// The number of destinations sets how many layers the menu offers and indexes a list of five
// labels, so it must be from 0 to 5. The properties go to the QML as they are, next to the
// section.
void addMenuScreen(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size,
                   bool dark, int destinations, QVariantMap properties) {
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto held = std::make_unique<MenuStage>();
                      held->settings =
                          std::make_unique<model::Settings>(held->folder.path(), model::Settings::Kind::app);
                      // Written before the store is constructed, so the offered languages are in
                      // place whenever the store reads them. The value is a JSON array held as
                      // text.
                      held->settings->setText(QString(widgets::web::TranslationStore::offeredKey),
                                              u"[\"de\", \"fr\", \"ja\"]"_s);
                      held->translations = std::make_unique<widgets::web::TranslationStore>(*held->settings);
                      // The language comes first and the cell's id second; the id must match the
                      // web cell in menuCells().
                      held->translations->setOverride(u"de"_s, u"web"_s);
                      // The shared store is a raw pointer, so its owner has to be kept by the
                      // stage. Moving the unique_ptr on the next line does not move the MenuStage
                      // itself, and the pointer stays valid.
                      widgets::web::TranslationStore::setShared(held->translations.get());
                      stage.keep(std::move(held));
                      auto section = fixtureSection(menuCells());
                      // Does nothing when called; it is there so that the section has a mover at
                      // all.
                      section->setLayerMover(
                          [](const model::Asset&, const QString&, const std::optional<QString>&) {});
                      cells::AssetLayerChoices choices;
                      const char* const labels[] = {"Everyone", "Design", "Launch week", "Press", "Archive"};
                      // Only the first destination is public. With 3 destinations the list is l-0
                      // Everyone (public), l-1 Design (custom) and l-2 Launch week (custom); with
                      // 0 it stays empty.
                      for (int i = 0; i < destinations; ++i)
                          choices.destinations.push_back(
                              {u"l-"_s + QString::number(i), QString::fromUtf8(labels[i]),
                               u"All members of the scene"_s, i == 0 ? u"public"_s : u"custom"_s});
                      section->setLayerChoices(choices);
                      loadGrid(stage, std::move(section), properties);
                  }});
}

} // namespace

void addSceneScreens(ScreenRegistry& registry) {
    for (bool dark : {false, true}) {
        const QString look = dark ? u"dark"_s : u"light"_s;
        addMenuScreen(registry, u"cells-tile-menu-web-"_s + look,
                      u"A web cell's tile menu: Translate, links, sizes, title and touch, Move to inline"_s,
                      QSize(1100, 1000), dark, 3,
                      {{u"menuFor"_s, u"web"_s}, {u"menuAt"_s, QPointF(420, 20)}});
        // No destinations and no properties: the tiles are shown by themselves, with no menu or
        // alert asked for.
        addMenuScreen(registry, u"cells-tile-badges-"_s + look,
                      u"Badges compact and pill, the share-link mark grey and orange"_s, QSize(1100, 420),
                      dark, 0, {});
    }
    // Five destinations, the most the labels allow, give the submenu named in the summary, where
    // the three of the web screen are listed inline.
    addMenuScreen(registry, u"cells-tile-menu-note-light"_s,
                  u"A note's tile menu: Delete, Move to as a submenu (five layers)"_s, QSize(1100, 900),
                  false, 5, {{u"menuFor"_s, u"note"_s}, {u"menuAt"_s, QPointF(560, 20)}});
    // The menu position is smaller here because the window is only 420 wide; the x of 420 or 560
    // used on the 1100 wide screens would fall at its edge or beyond.
    addMenuScreen(registry, u"cells-tile-menu-narrow-light"_s, u"A list's tile menu in a narrow window"_s,
                  QSize(420, 900), false, 2,
                  {{u"menuFor"_s, u"incidents"_s}, {u"menuAt"_s, QPointF(40, 20)}});
    addMenuScreen(registry, u"cells-new-layer-alert-light"_s, u"The new-layer alert"_s, QSize(900, 600),
                  false, 1, {{u"newLayerFor"_s, u"web"_s}});
    addMenuScreen(registry, u"cells-new-layer-alert-dark"_s, u"The new-layer alert, dark"_s, QSize(900, 600),
                  true, 1, {{u"newLayerFor"_s, u"web"_s}});

    addGrid(registry, u"scene-grid-wide-light"_s, u"A section with every tile kind at 8 columns"_s,
            QSize(1100, 1500), false);
    addGrid(registry, u"scene-grid-wide-dark"_s, u"The same, dark"_s, QSize(1100, 1500), true);
    // The same cells as on the wide screens, in half the columns, so the screen is narrower and
    // much taller.
    addGrid(registry, u"scene-grid-narrow-light"_s, u"Every tile kind at 4 columns"_s, QSize(760, 2200),
            false);
    addGrid(registry, u"scene-grid-narrow-dark"_s, u"Every tile kind at 4 columns, dark"_s, QSize(760, 2200),
            true);
    addGrid(registry, u"scene-grid-drag-light"_s, u"A tile being dragged over another"_s, QSize(1100, 900),
            false, [](AssetGridSectionModel& s) {
                // This runs before the QML is loaded, so no view has given the section a viewport
                // yet; it is set by hand before the drag begins.
                s.setViewport(1068, 0, 900);
                s.startDrag(u"status"_s);
                // The drag is started and moved but never ended, so the screen is drawn with it
                // still in progress. Both ids have to exist in gridFixtureCells().
                s.dragOver(u"token"_s, 400);
            });
    addGrid(registry, u"scene-grid-select-light"_s, u"Select mode with an annotated tile"_s, QSize(1100, 900),
            false, [](AssetGridSectionModel& s) {
                model::AnchorRef anchor;
                anchor.assetId = u"status"_s;
                model::AnchorRef icon;
                icon.assetId = u"ada"_s;
                s.setAnchors({anchor, icon});
                s.setIsSelectMode(true);
            });

    for (bool dark : {false, true}) {
        registry.add({dark ? u"scene-grid-structured-dark"_s : u"scene-grid-structured-light"_s,
                      u"Chart, metric, table, list, record, kanban, key-value and plan cells at 8 columns"_s,
                      QSize(1100, 1250), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          std::vector<model::Asset> cells;
                          // The loop keeps the returned vector alive to its end, so its cells can
                          // be moved out instead of copied. The chosen cells keep the fixture's
                          // order, not the order of the ids in the condition, and an id that
                          // matches no cell is left out without notice.
                          for (model::Asset& a : gridFixtureCells())
                              if (a.id == u"signups" || a.id == u"revenue" || a.id == u"team" ||
                                  a.id == u"inbox" || a.id == u"acme" || a.id == u"roadmap" ||
                                  a.id == u"facts" || a.id == u"plan")
                                  cells.push_back(std::move(a));
                          loadGrid(stage, fixtureSection(std::move(cells)));
                      }});
    }
    registry.add({u"scene-grid-loading-light"_s, u"The loading skeleton at 8 columns"_s, QSize(1100, 360),
                  [](ScreenStage& stage) {
                      // The section has no cells at all, so the loading flag alone decides what is
                      // drawn.
                      auto section = fixtureSection({});
                      section->setIsLoading(true);
                      stage.setSettle(std::chrono::milliseconds(400));
                      loadGrid(stage, std::move(section));
                  }});
    registry.add({u"scene-grid-loading-narrow-dark"_s, u"The loading skeleton at 4 columns, dark"_s,
                  QSize(700, 360), [](ScreenStage& stage) {
                      stage.setDark(true);
                      auto section = fixtureSection({});
                      section->setIsLoading(true);
                      loadGrid(stage, std::move(section));
                  }});
    registry.add({u"scene-grid-many-light"_s, u"A 5,000-cell section scrolled into its middle"_s,
                  QSize(1100, 900), [](ScreenStage& stage) {
                      // The cells are made inside the closure, so registering the screen does not
                      // cost 5,000 cells. The scroll position is written as a floating-point
                      // number, so the variant holds a double.
                      loadGrid(stage, fixtureSection(manyGridCells(5000)), {{u"scrollTo"_s, 60000.0}});
                  }});

    for (bool dark : {false, true}) {
        registry.add({dark ? u"scene-job-cards-dark"_s : u"scene-job-cards-light"_s,
                      u"Job tiles and medium job cards: running, streaming, failed, done, private, made "
                      u"shared and bare"_s,
                      QSize(1100, 700), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          auto source = std::make_unique<scene::grid::JobCardSource>();
                          // The jobs refer to cells by those in gridFixtureCells(), so both sets
                          // are handed over together.
                          source->setJobs(jobCardFixtureJobs(), gridFixtureCells());
                          // The source lives as long as the screen's items, like the grid's section.
                          if (QQuickItem* root =
                                  stage.load(screen(u"JobCardsScreen.qml"_s),
                                             {{u"source"_s, QVariant::fromValue(source.get())}}))
                              source.release()->setParent(root);
                          else
                              stage.keep(std::move(source));
                      }});
    }

    for (bool dark : {false, true}) {
        registry.add({dark ? u"widgets-renderer-cards-dark"_s : u"widgets-renderer-cards-light"_s,
                      u"Status cards (healthy, expired with Reconnect, failed), a change preview, a "
                      u"simplified view and an empty cell"_s,
                      QSize(1100, 520), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          // The cells go to the QML as values in a list, without a section, so
                          // there is no object to hand to the root afterwards and the result of
                          // the load is not needed.
                          QVariantList cells;
                          for (const model::Asset& a : gridFixtureCells())
                              if (a.id == u"status" || a.id == u"token" || a.id == u"pr" ||
                                  a.id == u"gauge" || a.id == u"empty" || a.id == u"map")
                                  cells.append(QVariant::fromValue(widgets::WidgetAsset(a)));
                          stage.load(screen(u"RendererScreen.qml"_s), {{u"cells"_s, cells}});
                      }});
    }
}

} // namespace tarvik::testing
