/*
 * Registers the job browser's screens, each as a name, a description, a size and a function that
 * builds the picture on the stage it is given. Such a function fills a BrowserStage with fixed
 * scenes and jobs, makes a sheet, page or picker model over its store, brings the model into the
 * wanted state and hands it to QML. QML receives bare pointers, so stage and models are given to
 * `keep` and outlive the function that made them. State is mostly set before the QML is created;
 * the refused move is the exception, as it acts on a picker already shown.
 */
#include "BrowserStage.h"

#include "jobs/browser/JobPageRules.h"

#include "support/screens/ScreenRegistry.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using jobs::browser::AllJobsSheetModel;
using jobs::browser::JobMovePickerModel;
using jobs::browser::JobPageHost;
using jobs::browser::JobPageModel;

namespace {

// Pages load from this file because it also takes `menuOpen`; the sheet and the picker are created
// from a line of inline QML.
const QUrl pageScreen(u"qrc:/qt/qml/Tarvik/JobBrowserScreens/JobPageScreen.qml"_s);

// Builds a scene record whose slug equals its id. `world` fills both the parent and the root, so a
// scene sits directly under its world; with nullopt both stay empty, which is how the world itself
// is made.
model::TKScene sceneRecord(const QString& id, const QString& name, std::optional<QString> world,
                           const char* icon = "sparkles", std::optional<QString> tint = std::nullopt) {
    model::TKScene s;
    s.id = id;
    s.name = name;
    s.slug = id;
    s.iconName = QString::fromUtf8(icon);
    s.tint = std::move(tint);
    s.parentId = world;
    s.rootSceneId = world;
    return s;
}

// Builds a job of the scene s-launch with fixed dates, so that nothing depends on the day of the
// run. `age` is taken off a fixed update time: 60 gives 787999940, and a larger age means an older
// job. Ages must stay below 1000000 or the update would fall before the creation; the largest used
// is 90000.
model::Job job(const char* id, const char* title, double age,
               model::JobStatus status = model::JobStatus::active, const char* last = nullptr,
               std::optional<QString> origin = std::nullopt, bool archived = false) {
    model::Job j;
    j.id = QString::fromUtf8(id);
    j.sceneId = u"s-launch"_s;
    j.title = QString::fromUtf8(title);
    j.status = status;
    // With no text the field keeps its default, giving a job that has no last message, as j-sched
    // has.
    if (last)
        j.lastMessage = QString::fromUtf8(last);
    j.origin = std::move(origin);
    j.isArchived = archived;
    j.messageCount = 4;
    j.createdAt = model::TKDate::fromReference(787000000.0);
    j.updatedAt = model::TKDate::fromReference(788000000.0 - age);
    return j;
}

// Ten jobs that cover the cases the filters tell apart: four active and two done without an
// origin, one archived, and three with the origins mcp, system and schedule. Other screens look up
// j-press, j-metrics, j-faq, j-tweets and j-bugs by id, so those must stay.
std::vector<model::Job> fixtureJobs() {
    using S = model::JobStatus;
    return {
        job("j-press", "Draft the press release", 60, S::active,
            "Here is a first draft with three headline options."),
        job("j-metrics", "Collect launch metrics", 600, S::active,
            "Pulling the sign-up numbers from the dashboard."),
        job("j-faq", "Write the launch FAQ", 1200, S::active,
            "Twelve questions so far; pricing is still open."),
        job("j-tweets", "Plan the announcement thread", 3600, S::active,
            "A thread of six posts, ready to review."),
        job("j-bugs", "Triage last week's bug reports", 7200, S::done, "Closed 14, merged 3 duplicates."),
        job("j-copy", "Proofread the landing page", 9000, S::done, "Fixed two typos and a broken link."),
        job("j-old", "Compare analytics vendors", 90000, S::done, "Summary table attached.", std::nullopt,
            true),
        job("j-tool", "Editor session", 300, S::active, "Connected from the code editor.", u"mcp"_s),
        job("j-sys", "Nightly index rebuild", 5000, S::done, "Rebuilt 2,400 entries.", u"system"_s),
        job("j-sched", "Morning digest", 100, S::active, nullptr, u"schedule"_s),
    };
}

// Sets the theme and fills a new BrowserStage, which the ScreenStage keeps; the returned reference
// is good for as long as it does. The world enters the store before the scenes that name it as
// parent, and becomes the current organization last.
BrowserStage& stageWith(ScreenStage& stage, bool dark, bool withJobs = true) {
    stage.setDark(dark);
    auto& s = *stage.keep(std::make_unique<BrowserStage>());
    const auto world = sceneRecord(u"w-studio"_s, u"Studio"_s, std::nullopt);
    // Four scenes share one world. One has a lower-case name and no tint, so lists of scenes are
    // drawn with both variations.
    std::vector<model::TKScene> scenes{
        sceneRecord(u"s-launch"_s, u"Product launch"_s, u"w-studio"_s, "sparkles", u"8E4EC6"_s),
        sceneRecord(u"s-site"_s, u"Website refresh"_s, u"w-studio"_s, "globe", u"3E63DD"_s),
        sceneRecord(u"s-research"_s, u"research notes"_s, u"w-studio"_s, "book"),
        sceneRecord(u"s-hiring"_s, u"Hiring"_s, u"w-studio"_s, "person.2", u"F76B15"_s),
    };
    s.store.mergeScenes({world}, QString(), std::nullopt, true);
    s.store.mergeScenes(scenes, QString(), u"w-studio"_s, true);
    store::SceneState w;
    w.scene = world;
    s.store.applySceneState(world.id, w, u"screens"_s);
    for (const auto& scene : scenes) {
        store::SceneState st;
        st.scene = scene;
        // Only s-launch gets jobs. Without `withJobs` its state is applied with neither jobs nor
        // counts, like that of the other scenes.
        if (scene.id == u"s-launch"_s && withJobs) {
            // Jobs are keyed by id, so ids in the fixture have to differ.
            for (const auto& j : fixtureJobs())
                st.jobs.insert(j.id, j);
            // The counts are set by hand and not added up from the rows: the first is 12 while ten
            // jobs are inserted. A sheet that counted its own rows would show other numbers.
            st.jobCounts = store::JobCounts{12, 5, 3, 0, 2, 3};
        }
        s.store.applySceneState(scene.id, st, u"screens"_s);
    }
    s.store.setCurrentOrganization(world);
    return s;
}

// Makes the sheet for s-launch, owned by the BrowserStage. Both actions are empty functions, so
// opening a job from a screen leads nowhere.
AllJobsSheetModel& sheetOf(BrowserStage& s) {
    jobs::browser::AllJobsSheetActions actions{[](const QString&) {}, [](const model::Job&) {}};
    return s.keep(std::make_unique<AllJobsSheetModel>(s.store, s.app, u"s-launch"_s, std::move(actions)));
}

// Hands over a pointer to a sheet that the caller has usually put into its final state already.
void showSheet(ScreenStage& stage, AllJobsSheetModel& sheet) {
    stage.create(u"import Tarvik.Jobs\nAllJobsSheet {}"_s, {{u"sheet"_s, QVariant::fromValue(&sheet)}});
}

// Makes a page model in the form named by `kind`. Only "docked" and "card" are recognised; any
// other word, such as "page", leaves the host at its defaults, which is the full page without a
// close callback. `expanded` counts only when docked. `first` is an opening message for a job that
// does not exist yet.
JobPageModel& pageOf(BrowserStage& s, const QString& jobId, const QString& kind, bool expanded = false,
                     std::optional<model::WebViewMessage> first = std::nullopt) {
    JobPageHost host;
    if (kind == u"docked"_s) {
        host.isDocked = true;
        host.isExpanded = expanded;
        host.onToggleExpanded = [] {};
        host.onClose = [] {};
    } else if (kind == u"card"_s) {
        host.isCard = true;
        host.onClose = [] {};
    }
    return s.keep(std::make_unique<JobPageModel>(s.services(), u"s-launch"_s, jobId, std::move(host),
                                                 std::move(first)));
}

// Shows the page, with its actions menu already open when `menu` is true.
void showPage(ScreenStage& stage, JobPageModel& page, bool menu = false) {
    stage.load(pageScreen, {{u"page"_s, QVariant::fromValue(&page)}, {u"menuOpen"_s, menu}});
}

} // namespace

// Adds 23 screens: five in light and dark, which makes ten, then two filters and eleven single
// ones in light only.
void addJobBrowserScreens(ScreenRegistry& registry) {
    for (bool dark : {false, true}) {
        // Light screens keep the bare name and dark ones get the suffix, so the two never share a
        // name.
        const QString look = dark ? u"-dark"_s : u""_s;
        registry.add({u"jobs-sheet-open"_s + look,
                      u"All jobs under Open: server counts, the private notice"_s, QSize(760, 640),
                      [dark](ScreenStage& stage) {
                          // The functions capture `dark` by value, since they may run after the
                          // loop variable is gone.
                          auto& s = stageWith(stage, dark);
                          showSheet(stage, sheetOf(s));
                      }});
        registry.add({u"jobs-sheet-selected"_s + look, u"Three jobs selected with the bulk bar"_s,
                      QSize(760, 640), [dark](ScreenStage& stage) {
                          auto& s = stageWith(stage, dark);
                          auto& sheet = sheetOf(s);
                          // Selecting has to start before the taps, because a tap outside
                          // selection opens the job instead of picking it.
                          sheet.startSelecting();
                          sheet.tapCard(u"j-press"_s);
                          sheet.tapCard(u"j-faq"_s);
                          sheet.tapCard(u"j-tweets"_s);
                          showSheet(stage, sheet);
                      }});
        registry.add({u"job-page-docked"_s + look, u"A job docked beside the scene, collapsed"_s,
                      QSize(460, 700), [dark](ScreenStage& stage) {
                          auto& s = stageWith(stage, dark);
                          showPage(stage, pageOf(s, u"j-press"_s, u"docked"_s));
                      }});
        registry.add({u"job-page-menu"_s + look, u"The actions menu with both usage lines"_s, QSize(460, 760),
                      [dark](ScreenStage& stage) {
                          auto& s = stageWith(stage, dark);
                          auto& page = pageOf(s, u"j-press"_s, u"docked"_s);
                          // The third number is the sum of the first two, 10000 + 2345 = 12345.
                          page.onTokenUsageChange(10000, 2345, 12345, 0.5);
                          // Starts from the placeholder to have the other fields filled, then
                          // takes an id and a name of its own so that the page has a distinct
                          // agent to show.
                          model::Agent agent = jobs::browser::placeholderAgent();
                          agent.id = u"a-writer"_s;
                          agent.displayName = u"Writer"_s;
                          page.agentChanged(agent, true);
                          showPage(stage, page, true);
                      }});
        registry.add({u"job-move-picker"_s + look, u"The move picker with the world's other scenes"_s,
                      QSize(520, 560), [dark](ScreenStage& stage) {
                          auto& s = stageWith(stage, dark);
                          // The job is dereferenced without a check, so this needs a stage filled
                          // with jobs; the same holds for the other pickers below.
                          auto& picker = s.keep(std::make_unique<JobMovePickerModel>(
                              s.store, s.clock, *s.store.job(u"j-press"_s, u"s-launch"_s), [] {}));
                          stage.create(u"import Tarvik.Jobs\nJobMovePicker {}"_s,
                                       {{u"picker"_s, QVariant::fromValue(&picker)}});
                      }});
    }
    const std::vector<std::pair<QString, QString>> filters{{u"Done"_s, u"jobs-sheet-done"_s},
                                                           {u"Archived"_s, u"jobs-sheet-archived"_s}};
    // The filter's name serves both as the argument to selectFilter and as the end of the
    // description. It is copied into the function, as the pair belongs to a local list.
    for (const auto& [filter, name] : filters) {
        registry.add({name, u"All jobs under "_s + filter, QSize(760, 640), [filter](ScreenStage& stage) {
                          auto& s = stageWith(stage, false);
                          auto& sheet = sheetOf(s);
                          sheet.selectFilter(filter);
                          showSheet(stage, sheet);
                      }});
    }
    registry.add({u"jobs-sheet-sessions"_s, u"Sessions while selecting: the bar has no actions"_s,
                  QSize(760, 640), [](ScreenStage& stage) {
                      auto& s = stageWith(stage, false);
                      auto& sheet = sheetOf(s);
                      // The filter is chosen first, so that selecting all happens under Sessions.
                      sheet.selectFilter(u"Sessions"_s);
                      sheet.startSelecting();
                      sheet.toggleSelectAll();
                      showSheet(stage, sheet);
                  }});
    registry.add(
        {u"jobs-sheet-small"_s, u"The small grid of four columns"_s, QSize(760, 640), [](ScreenStage& stage) {
             auto& s = stageWith(stage, false);
             auto& sheet = sheetOf(s);
             sheet.setGridSize(u"small"_s);
             showSheet(stage, sheet);
         }});
    registry.add({u"jobs-sheet-empty"_s, u"A scene without jobs"_s, QSize(760, 640), [](ScreenStage& stage) {
                      // The last argument leaves out the jobs and their counts.
                      auto& s = stageWith(stage, false, false);
                      showSheet(stage, sheetOf(s));
                  }});
    registry.add({u"jobs-sheet-more"_s, u"The next page loading at the end of the grid"_s, QSize(760, 900),
                  [](ScreenStage& stage) {
                      auto& s = stageWith(stage, false);
                      auto gate = s.server.gate();
                      // The route is in place before loadNextPage() asks for the page. Its handler
                      // waits at the gate, so the request stays open and the loading state can be
                      // drawn. Once let through, it answers with no jobs and `hasMore` false,
                      // which ends the paging.
                      s.server.route("GET", u"/api/jobs"_s, [gate](const Request&) {
                          gate->wait();
                          return Response::json(
                              boost::json::object{{"jobs", boost::json::array{}}, {"hasMore", false}});
                      });
                      auto& sheet = sheetOf(s);
                      sheet.loadNextPage();
                      showSheet(stage, sheet);
                  }});
    registry.add({u"jobs-sheet-narrow"_s, u"The sheet at its narrowest, 520 wide"_s, QSize(520, 560),
                  [](ScreenStage& stage) {
                      auto& s = stageWith(stage, false);
                      // The same sheet as jobs-sheet-open; only the window is smaller, 520 by 560
                      // in place of 760 by 640.
                      showSheet(stage, sheetOf(s));
                  }});
    registry.add({u"job-page-card"_s, u"A job as a card (scene page, tray panel)"_s, QSize(380, 680),
                  [](ScreenStage& stage) {
                      auto& s = stageWith(stage, false);
                      showPage(stage, pageOf(s, u"j-metrics"_s, u"card"_s));
                  }});
    registry.add(
        {u"job-page-expanded"_s, u"A docked job, expanded"_s, QSize(1000, 700), [](ScreenStage& stage) {
             auto& s = stageWith(stage, false);
             // The same job as job-page-docked, with `expanded` set and a window 1000 wide instead
             // of 460.
             showPage(stage, pageOf(s, u"j-press"_s, u"docked"_s, true));
         }});
    registry.add({u"job-page-full"_s, u"A job as a page of the navigation stack"_s, QSize(800, 700),
                  [](ScreenStage& stage) {
                      auto& s = stageWith(stage, false);
                      // "page" matches neither branch in pageOf, so the host stays at its
                      // defaults. The job shown is a finished one.
                      showPage(stage, pageOf(s, u"j-bugs"_s, u"page"_s));
                  }});
    registry.add({u"job-page-new"_s, u"A docked page of a job about to be created"_s, QSize(460, 700),
                  [](ScreenStage& stage) {
                      auto& s = stageWith(stage, false);
                      // No fixture job has the id "new", so the page has only this message to
                      // start from.
                      model::WebViewMessage first;
                      first.id = u"m-1"_s;
                      first.text = u"Summarise the launch feedback"_s;
                      showPage(stage, pageOf(s, u"new"_s, u"docked"_s, false, first));
                  }});
    registry.add({u"job-move-picker-empty"_s, u"The move picker with nowhere to go"_s, QSize(520, 560),
                  [](ScreenStage& stage) {
                      auto& s = stageWith(stage, false);
                      // Only the copy is moved to the world; the store still has j-press in
                      // s-launch. A job placed in the world itself, which has no parent, gives the
                      // picker no scene to offer.
                      auto lone = *s.store.job(u"j-press"_s, u"s-launch"_s);
                      lone.sceneId = u"w-studio"_s;
                      auto& picker =
                          s.keep(std::make_unique<JobMovePickerModel>(s.store, s.clock, lone, [] {}));
                      stage.create(u"import Tarvik.Jobs\nJobMovePicker {}"_s,
                                   {{u"picker"_s, QVariant::fromValue(&picker)}});
                  }});
    registry.add({u"job-move-picker-error"_s, u"The move picker after a refused move"_s, QSize(520, 560),
                  [](ScreenStage& stage) {
                      auto& s = stageWith(stage, false);
                      // Patches must be set to fail before the move is sent, or it could go
                      // through.
                      s.board.setStatus("patch", 500);
                      auto& picker = s.keep(std::make_unique<JobMovePickerModel>(
                          s.store, s.clock, *s.store.job(u"j-press"_s, u"s-launch"_s), [] {}));
                      stage.create(u"import Tarvik.Jobs\nJobMovePicker {}"_s,
                                   {{u"picker"_s, QVariant::fromValue(&picker)}});
                      // The move comes after the QML is created, so the error arrives in a picker
                      // already on show. The longer settle of 1200 ms leaves time for the answer
                      // to come back and be drawn.
                      picker.move(u"s-site"_s);
                      stage.setSettle(std::chrono::milliseconds(1200));
                  }});
}

} // namespace tarvik::testing
