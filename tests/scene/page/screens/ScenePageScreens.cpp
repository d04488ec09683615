/*
 * Registers the pictures of the scene page, each as a name, a description, a window size and a
 * function that sets the stage. Such a function builds a scene state in memory, puts it into the
 * stage's store together with the world above it, scripts the server's replies where the picture
 * needs them, and then makes the page and loads one shared QML screen with it. Store, replies and
 * load behaviour are set before the page is made, because the page may read them from then on.
 * Select mode and the delete confirmation are gestures on the page and follow the load.
 */
#include "SceneStage.h"

#include "../../screens/GridFixture.h"

#include "support/screens/ScreenRegistry.h"

#include "store/state/SceneState.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl pageScreen(u"qrc:/qt/qml/Tarvik/ScenePageScreens/ScenePageScreen.qml"_s);

// The creation date is fixed, so nothing drawn from it changes between runs.
model::Asset cell(const QString& id, const QString& name, std::optional<QString> group = std::nullopt,
                  std::optional<QString> layer = std::nullopt, std::optional<QString> type = std::nullopt) {
    model::Asset a;
    a.id = id;
    a.name = name;
    a.group = std::move(group);
    a.layerId = std::move(layer);
    a.type = std::move(type);
    a.createdAt = model::TKDate::fromReference(700000000);
    return a;
}

// The world serves as both parent and root, so scenes lie directly beneath it. Without a world the
// record is itself a root, as holdWorld() needs it.
model::TKScene sceneRecord(const QString& id, const QString& name, std::optional<QString> world) {
    model::TKScene s;
    s.id = id;
    s.name = name;
    s.slug = id;
    s.iconName = u"sparkles"_s;
    s.parentId = world;
    s.rootSceneId = world;
    return s;
}

// The id is used for the first two fields alike, so a cell's layerId is the id given here.
model::SceneLayerInfo layer(const char* id, const char* name, const char* detail,
                            model::SceneLayerInfo::Kind kind, qint64 order) {
    return {QString::fromUtf8(id),
            QString::fromUtf8(id),
            QString::fromUtf8(name),
            QString::fromUtf8(detail),
            kind,
            order};
}

// A cell drawn as an icon tile (1 × 1) with its symbol and colour.
model::Asset iconCell(model::Asset a, const char* icon, const char* color) {
    a.icon = QString::fromUtf8(icon);
    a.color = QString::fromUtf8(color);
    model::AssetViewConfig config;
    a.viewConfig = config;
    return a;
}

// A scene with cells of every kind: child scenes, job cards, a public layer, the grid's own fixture
// cells (every tile kind and size, schedules) as plain cells, the user's own layer, a custom layer
// and a provider account.
store::SceneState fullScene() {
    store::SceneState state;
    // The world's id has to be the one holdWorld() puts into the store.
    state.scene = sceneRecord(u"s-launch"_s, u"Product launch"_s, u"w-studio"_s);
    std::vector<model::Asset> cells{
        iconCell(cell(u"c-site"_s, u"Website refresh"_s, u"Scenes"_s), "globe", "3E63DD"),
        iconCell(cell(u"c-job1"_s, u"Draft the press release"_s, u"Jobs"_s), "doc.text", "8E4EC6"),
        iconCell(cell(u"c-job2"_s, u"Collect launch metrics"_s, u"Jobs"_s), "chart.bar", "30A46C"),
        iconCell(cell(u"c-team1"_s, u"Press list"_s, std::nullopt, u"l-team"_s), "person.2", "F76B15"),
        iconCell(cell(u"c-team2"_s, u"Brand assets"_s, std::nullopt, u"l-team"_s), "photo", "E54666"),
        iconCell(cell(u"c-mine"_s, u"My notes"_s, std::nullopt, u"l-mine"_s), "note.text", "FFB224"),
        iconCell(cell(u"c-ideas"_s, u"Backlog ideas"_s, std::nullopt, u"l-ideas"_s), "lightbulb", "12A594"),
        iconCell(
            cell(u"c-gh"_s, u"GitHub \u00B7 tarvik-labs"_s, u"Accounts"_s, std::nullopt, u"github/account"_s),
            "chevron.left.forwardslash.chevron.right", "24292F"),
    };
    // The select and delete screens name the cells "note" and "status". No cell in the list above
    // has these ids, so those screens depend on the grid's fixture cells added here.
    for (auto& c : gridFixtureCells())
        cells.push_back(std::move(c));
    // Keyed by id, so the ids above and those of the grid's fixture must not overlap.
    for (const auto& c : cells)
        state.assets.insert(c.id, store::Cell(c));
    // The ids must match the layerId of the cells above, such as "l-team" for the press list. The
    // last layer has an empty detail, to show a layer without one.
    state.layers = {layer("l-team", "Team", "Shared with everyone", model::SceneLayerInfo::Kind::public_, 0),
                    layer("l-mine", "Mine", "Only you", model::SceneLayerInfo::Kind::personal, 1),
                    layer("l-ideas", "Ideas", "", model::SceneLayerInfo::Kind::custom, 2)};
    return state;
}

// Has neither cells nor layers. The screen with few cells starts from this state too and adds its
// one cell.
store::SceneState emptyScene() {
    store::SceneState state;
    state.scene = sceneRecord(u"s-new"_s, u"Fresh start"_s, u"w-studio"_s);
    return state;
}

// Both scenes name this world as their parent, so it goes into the store before them.
void holdWorld(SceneStage& s) {
    store::SceneState world;
    world.scene = sceneRecord(u"w-studio"_s, u"Studio"_s, std::nullopt);
    s.store.applySceneState(u"w-studio"_s, world, u"screens"_s);
}

// The third suggestion has a label of blanks and a real prompt, so the picture includes one whose
// label has nothing to show.
void serveSuggestions(SceneStage& s) {
    s.server.respond(
        "GET", u"/api/scenes/:id/welcome"_s,
        Response::json({{"welcome",
                         {{"greeting", "Hello"},
                          {"insights", boost::json::array{}},
                          {"suggestions",
                           {{{"label", "Plan the launch week"}, {"prompt", "Plan the launch week"}},
                            {{"label", "Summarise yesterday's feedback"}, {"prompt", "Summarise"}},
                            {{"label", "  "}, {"prompt", "Draft a tweet thread about the launch"}}}}}}}));
}

// None of the providers is connected, which leaves each of them to be offered on the empty page.
void serveProviders(SceneStage& s) {
    boost::json::array providers;
    // The columns are id, name, icon and colour, in the order in which the loop below reads them.
    const std::vector<std::array<const char*, 4>> list{
        {"slack", "Slack", "number", "4A154B"},
        {"github", "GitHub", "chevron.left.forwardslash.chevron.right", "24292F"},
        {"gmail", "Gmail", "envelope.fill", "EA4335"},
        {"figma", "Figma", "pencil.and.outline", "A259FF"},
        {"google_calendar", "Google Calendar", "calendar", "4285F4"},
        {"linear", "Linear", "list.bullet", "5E6AD2"},
        {"notion", "Notion", "doc.text", "111111"}};
    for (const auto& p : list)
        providers.push_back({{"id", p[0]},
                             {"name", p[1]},
                             {"icon", p[2]},
                             {"color", p[3]},
                             {"requires_connection", true},
                             {"connected", false},
                             {"asset_types", boost::json::array{}}});
    s.server.respond("GET", u"/api/providers"_s, Response::json(providers));
}

// The stage takes ownership of the SceneStage, and the reference returned is valid as long as the
// stage keeps it. A local object would be destroyed at the end of the screen's function while the
// loaded page still used its store and server.
SceneStage& stageWith(ScreenStage& stage, const store::SceneState& state, bool dark) {
    stage.setDark(dark);
    auto& s = *stage.keep(std::make_unique<SceneStage>());
    holdWorld(s);
    s.store.applySceneState(state.scene.id, state, u"screens"_s);
    return s;
}

} // namespace

void addScenePageScreens(ScreenRegistry& registry) {
    for (bool dark : {false, true}) {
        // The suffix keeps the names in the registry apart: "scene-page-full" and
        // "scene-page-full-dark".
        const QString look = dark ? u"-dark"_s : u""_s;
        // The function takes its own copy of dark, so it does not depend on the loop variable,
        // which is gone after each pass.
        registry.add(
            {u"scene-page-full"_s + look, u"A scene with cells of every kind and its layers"_s,
             QSize(1100, 900), [dark](ScreenStage& stage) {
                 auto& s = stageWith(stage, fullScene(), dark);
                 // Scripted before makePage(), so the reply is there whenever the page asks for
                 // it.
                 serveSuggestions(s);
                 stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&s.makePage(u"s-launch"_s))}});
             }});
        registry.add({u"scene-page-empty"_s + look, u"An empty scene: providers to connect and suggestions"_s,
                      QSize(1100, 800), [dark](ScreenStage& stage) {
                          auto& s = stageWith(stage, emptyScene(), dark);
                          serveSuggestions(s);
                          serveProviders(s);
                          stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&s.makePage(u"s-new"_s))}});
                      }});
    }
    registry.add({u"scene-page-few"_s, u"A scene with one cell: the server's suggestions follow it"_s,
                  QSize(1100, 800), [](ScreenStage& stage) {
                      auto state = emptyScene();
                      // Neither group nor layer, so the cell is shown as a plain one.
                      const auto one = iconCell(cell(u"c-ideas"_s, u"Ideas"_s), "lightbulb", "12A594");
                      state.assets.insert(one.id, store::Cell(one));
                      auto& s = stageWith(stage, state, false);
                      serveSuggestions(s);
                      stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&s.makePage(u"s-new"_s))}});
                  }});
    registry.add({u"scene-page-select"_s, u"Select mode with two cells marked for the composer"_s,
                  QSize(1100, 1500), [](ScreenStage& stage) {
                      auto& s = stageWith(stage, fullScene(), false);
                      auto& page = s.makePage(u"s-launch"_s);
                      stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&page)}});
                      // Entering select mode with "note" marks the first cell, and annotate() adds
                      // the second.
                      page.enterSelectMode(u"note"_s);
                      page.annotate(u"status"_s);
                  }});
    registry.add({u"scene-page-delete"_s, u"The confirmation before a cell is deleted for good"_s,
                  QSize(1100, 1500), [](ScreenStage& stage) {
                      auto& s = stageWith(stage, fullScene(), false);
                      auto& page = s.makePage(u"s-launch"_s);
                      stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&page)}});
                      // No reply to a DELETE is scripted: the picture stops at the question,
                      // before anything is removed.
                      page.deleteAsset(u"note"_s);
                  }});
    registry.add({u"scene-page-loading"_s, u"A scene the store does not hold yet, still loading"_s,
                  QSize(1100, 700), [](ScreenStage& stage) {
                      stage.setDark(false);
                      // Set up by hand because stageWith() would put the page's scene into the
                      // store, and this picture needs it to be absent.
                      auto& s = *stage.keep(std::make_unique<SceneStage>());
                      holdWorld(s);
                      // Reads the world back from the store, so it has to come after holdWorld().
                      s.store.setCurrentOrganization(s.store.scene(u"w-studio"_s));
                      // Set before the page is made; otherwise its load could end and the loading
                      // state would be gone from the picture.
                      s.loadsEnd = false;
                      stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&s.makePage(u"s-unknown"_s))}});
                  }});
    registry.add({u"scene-page-cached"_s, u"A failed load: the cells from the disk copy stay on screen"_s,
                  QSize(1100, 800), [](ScreenStage& stage) {
                      stage.setDark(false);
                      auto& s = *stage.keep(std::make_unique<SceneStage>());
                      holdWorld(s);
                      // Takes the cells without a group, so the scenes, jobs and accounts of the
                      // full scene are left out.
                      std::vector<model::Asset> cached;
                      for (const auto& c : fullScene().assets)
                          if (!c->group)
                              cached.push_back(*c);
                      // Sorted by name, so the saved order does not hang on the order in which the
                      // state's cells are walked.
                      std::sort(cached.begin(), cached.end(),
                                [](auto& a, auto& b) { return a.name < b.name; });
                      // Written under the same scene id that the page is opened with, and before
                      // the page is made, so that the copy is there to be read.
                      store::CacheFolder(s.home.path() + u"/cache"_s, s.clock)
                          .saveEnrichedAssets(cached, u"s-launch"_s);
                      s.server.respond("GET", u"/api/scenes/:id/welcome"_s, Response::error(503, u"down"_s));
                      // The server did not answer: the store knows the scene from its disk copy only.
                      store::SceneState known;
                      // Takes over the scene record but no cells, so the cells in the picture must
                      // come from the saved copy.
                      known.scene = fullScene().scene;
                      s.store.applySceneState(known.scene.id, known, u"screens"_s);
                      stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&s.makePage(u"s-launch"_s))}});
                  }});
    registry.add({u"scene-page-narrow"_s, u"The full scene in a narrow window"_s, QSize(560, 900),
                  [](ScreenStage& stage) {
                      auto& s = stageWith(stage, fullScene(), false);
                      stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&s.makePage(u"s-launch"_s))}});
                  }});
    registry.add({u"scene-page-docked"_s, u"A docked job: the page leaves room for the dock rail"_s,
                  QSize(1400, 800), [](ScreenStage& stage) {
                      auto& s = stageWith(stage, fullScene(), false);
                      // Docked before the page is made, so the first layout already has to leave
                      // the room.
                      s.navigation.setDockedJobId(u"j-1"_s);
                      stage.load(pageScreen,
                                 {{u"page"_s, QVariant::fromValue(&s.makePage(u"s-launch"_s, true))},
                                  {u"docksJobs"_s, true}});
                  }});
}

} // namespace tarvik::testing
