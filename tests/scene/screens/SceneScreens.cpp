#include "GridFixture.h"
#include "support/screens/ScreenRegistry.h"

#include "scene/grid/AssetGridSectionModel.h"
#include "scene/grid/JobCardSource.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QQuickItem>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using scene::grid::AssetGridSectionModel;

namespace {

QUrl screen(const QString& file) {
    return QUrl(u"qrc:/qt/qml/Tarvik/SceneScreens/"_s + file);
}

// A section over the fixture cells with every callback set, so every control shows.
std::unique_ptr<AssetGridSectionModel> fixtureSection(std::vector<model::Asset> cells) {
    auto section = std::make_unique<AssetGridSectionModel>();
    section->setSceneId(u"s-launch"_s);
    section->setSectionTitle(u"Cells"_s);
    section->setTransferTargetScenes({QVariantMap{{u"id"_s, u"s-research"_s}, {u"name"_s, u"Research"_s}}});
    scene::grid::WidgetActions actions;
    actions.onAddAsset = [] {};
    actions.onRemoveAsset = [](const model::Asset&) {};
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
    properties.insert(u"section"_s, QVariant::fromValue(section.get()));
    if (QQuickItem* root = stage.load(screen(u"GridScreen.qml"_s), properties))
        section.release()->setParent(root);
    else
        stage.keep(std::move(section));
}

void addGrid(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size, bool dark,
             std::function<void(AssetGridSectionModel&)> prepare = {}) {
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto section = fixtureSection(gridFixtureCells());
                      if (prepare)
                          prepare(*section);
                      loadGrid(stage, std::move(section));
                  }});
}

} // namespace

void addSceneScreens(ScreenRegistry& registry) {
    addGrid(registry, u"scene-grid-wide-light"_s, u"A section with every tile kind at 8 columns"_s,
            QSize(1100, 1500), false);
    addGrid(registry, u"scene-grid-wide-dark"_s, u"The same, dark"_s, QSize(1100, 1500), true);
    addGrid(registry, u"scene-grid-narrow-light"_s, u"Every tile kind at 4 columns"_s, QSize(760, 2200),
            false);
    addGrid(registry, u"scene-grid-narrow-dark"_s, u"Every tile kind at 4 columns, dark"_s, QSize(760, 2200),
            true);
    addGrid(registry, u"scene-grid-drag-light"_s, u"A tile being dragged over another"_s, QSize(1100, 900),
            false, [](AssetGridSectionModel& s) {
                s.setViewport(1068, 0, 900);
                s.startDrag(u"status"_s);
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
                      loadGrid(stage, fixtureSection(manyGridCells(5000)), {{u"scrollTo"_s, 60000.0}});
                  }});

    for (bool dark : {false, true}) {
        registry.add({dark ? u"scene-job-cards-dark"_s : u"scene-job-cards-light"_s,
                      u"Job tiles and medium job cards: running, streaming, failed, done, private, made "
                      u"shared and bare"_s,
                      QSize(1100, 700), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          auto source = std::make_unique<scene::grid::JobCardSource>();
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
