/*
 * Registers pictures of the share sheet in many states, each in light and dark. A table row names
 * the attachments, the message and the state; when a screen is wanted, its row is used to start a
 * fake server, fill its lists, create the sheet's model and load the QML. The order matters:
 * routes and stored settings come before the model loads its data, and the state is set only after
 * the lists have arrived. Where a state must stand still, such as loading or transcribing, the
 * server holds its answer at a gate.
 */
#include "support/screens/ScreenRegistry.h"

#include "share-extension/ShareSheetWorld.h"
#include "sheet/ShareSheetModel.h"

#include "model/async/Launch.h"
#include "support/Gate.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using share::ShareAttachment;
using share::ShareSheetModel;
using share::test::ShareSheetWorld;

namespace {

// What is done to the sheet once its data is there: a menu opened, a job chosen, or an action
// started. plain leaves it as loaded.
enum class Look { plain, worldMenu, jobMenu, agents, followUp, transcribing, sending, failure, alert };

// One row of the table. The last three fields have defaults, so a row stops at the last one it
// changes. The attachments are a function, so pictures are painted when a screen is built and not
// when it is registered.
struct ShareScreen {
    const char* name;
    const char* summary;
    std::function<std::vector<ShareAttachment>()> attachments;
    QString message;
    Look look = Look::plain;
    bool signedIn = true;
    bool loading = false; // the world list never answers
};

// A painted landscape, so that the preview has something to show. The gradient runs over the full
// height of 420 and covers every pixel, which spares a first fill.
QImage photo() {
    QImage image(640, 420, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 420);
    sky.setColorAt(0, QColor(0x6C, 0xA6, 0xE0));
    sky.setColorAt(1, QColor(0xF2, 0xC1, 0x7D));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(0x3B, 0x6E, 0x3A));
    p.setPen(Qt::NoPen);
    // The ellipse reaches from -100 to 740 across and from 280 to 580 down, past three edges of
    // the picture, so only its top shows, as a hill.
    p.drawEllipse(QRectF(-100, 280, 840, 300));
    // Painting ends before the picture is returned, so no painter is still at work on it.
    p.end();
    return image;
}

// The server's lists: two worlds, scenes with and without icons and tints, jobs and agents.
void serve(ShareSheetWorld& world, bool loading) {
    // In this state the request for the worlds waits at the gate, so the sheet goes on loading.
    // The error is what the request gets should the gate open. No other route is added, as nothing
    // past the worlds is needed.
    if (loading) {
        auto gate = world.server.gate();
        world.server.route("GET", u"/api/orgs/summary"_s, [gate](const Request&) {
            gate->wait();
            return Response::error(503, u"late"_s);
        });
        return;
    }
    world.serveWorlds({{{"id", "w-studio"}, {"name", "Studio"}}, {{"id", "w-home"}, {"name", "Home"}}});
    // Operations has neither icon nor tint, and one name is long, so the list also shows how the
    // sheet copes with missing values and little room.
    world.serveScenes(
        u"w-studio"_s,
        {{{"id", "s-launch"}, {"name", "Launch plan"}, {"icon_name", "flag"}, {"tint", "#E5484D"}},
         {{"id", "s-research"}, {"name", "Research"}, {"icon_name", "book"}, {"tint", "#2D9CDB"}},
         {{"id", "s-design"},
          {"name", "Design reviews and critique"},
          {"icon_name", "paintbrush"},
          {"tint", "#8E4EC6"}},
         {{"id", "s-ops"}, {"name", "Operations"}},
         {{"id", "s-hiring"}, {"name", "Hiring"}, {"icon_name", "person.2"}, {"tint", "#30A46C"}},
         {{"id", "s-notes"}, {"name", "Notes"}, {"icon_name", "doc.text"}, {"tint", "#F76B15"}}});
    world.serveScenes(u"w-home"_s,
                      {{{"id", "s-garden"}, {"name", "Garden"}, {"icon_name", "leaf"}, {"tint", "#46A758"}}});
    // Jobs exist only for the scene s-launch. build chooses j-check and j-notes by these ids, so
    // they must stay the same in both places. The last job has no title, to show how such a job is
    // named.
    world.serveJobs({{u"s-launch"_s,
                      {ShareSheetWorld::job("j-notes", "Draft the release notes", "running"),
                       ShareSheetWorld::job("j-check", "Check the launch list", "completed"),
                       ShareSheetWorld::job("j-fail", "Translate the site", "failed"),
                       ShareSheetWorld::job("j-none", nullptr, "waiting")}}});
    world.serveAgents(u"s-launch"_s,
                      {ShareSheetWorld::agent("agent-writer", "Writer", "pencil", "#7C5CFF",
                                              "Drafts and edits text", "standard"),
                       ShareSheetWorld::agent("agent-researcher", "Researcher", "magnifyingglass", "#2D9CDB",
                                              "Finds sources and sums them up", "premium"),
                       ShareSheetWorld::agent("agent-planner", "Launch planner", "calendar", "#E5484D")},
                      "agent-writer");
    // The answer waits at its own gate, which keeps the sheet in the middle of a transcription
    // while the picture is taken. The handler holds the gate for as long as the route exists.
    world.server.route("POST", u"/api/transcribe/url"_s, [gate = world.server.gate()](const Request&) {
        gate->wait();
        return Response::json(boost::json::object{{"transcript", "hello"}});
    });
}

// Builds one screen from its row: server, sign-in and settings first, then the model and the QML,
// then the data, and last the state.
void build(ScreenStage& stage, const ShareScreen& screen) {
    // The stage takes the world over, because the model goes on using its store, loader and
    // uploader after this function has returned.
    auto* world = stage.keep(std::make_unique<ShareSheetWorld>());
    if (!world->start())
        throw std::runtime_error("the fake server did not start");
    // Signing in and storing the accent colour both come before the model is created, so it finds
    // them from its first read.
    if (screen.signedIn)
        world->signIn();
    world->shared->setText(u"tarvik_accent_hex"_s, u"34D058"_s);
    serve(*world, screen.loading);
    ShareSheetModel::Callbacks callbacks;
    // The finished choice is dropped, so no share is submitted through this callback.
    callbacks.onShare = [](share::ShareChoice) {};
    // Owned by the engine, so the sheet's bindings never see it go.
    auto* sheet = new ShareSheetModel(
        ShareSheetModel::Dependencies{world->store.get(), world->loader.get(), world->uploader.get()},
        screen.attachments ? screen.attachments() : std::vector<ShareAttachment>{}, std::move(callbacks),
        &stage.engine());
    // The model is handed over as the property sheet while the QML is being loaded, so its
    // bindings have it from the start.
    QQuickItem* item = stage.load(QUrl(u"qrc:/qt/qml/Tarvik/Share/ShareSheet.qml"_s),
                                  {{u"sheet"_s, QVariant::fromValue(sheet)}});
    // Loading starts after the QML is there, and the wait below lets it finish. The loading state
    // skips that wait, since its request never returns and the wait would only run out its five
    // seconds.
    sheet->loadInitialData();
    sheet->setMessage(screen.message);
    // The server's lists arrive before the picture is taken.
    if (!screen.loading)
        waitUntil([] { return model::runningLaunches() == 0; }, std::chrono::seconds(5));
    // Opens a QML popup by its object name. If the sheet failed to load or has no popup of that
    // name, nothing is opened and the picture shows the sheet without it.
    auto open = [item](const char* objectName) {
        if (QObject* popup = item ? item->findChild<QObject*>(QString::fromLatin1(objectName)) : nullptr)
            QMetaObject::invokeMethod(popup, "open");
    };
    switch (screen.look) {
    case Look::worldMenu:
        open("worldMenu");
        break;
    case Look::jobMenu:
        // Chosen before the menu opens, so that the menu shows it as the current job.
        sheet->selectJob(u"j-check"_s);
        open("jobMenu");
        break;
    case Look::agents:
        sheet->setShowingAgentPicker(true);
        break;
    case Look::followUp:
        sheet->selectJob(u"j-notes"_s);
        break;
    case Look::transcribing:
        // 0 is the position of the attachment to transcribe. It fits because the row for this
        // state shares the recording alone.
        sheet->startTranscription(0);
        break;
    case Look::sending:
        sheet->send();
        break;
    case Look::failure:
        // The failure is shown directly with a made-up text. No request is made for it.
        sheet->showFailure(
            u"Your share did not reach Tarvik: Request: Create job: 500 The server is busy."_s);
        break;
    case Look::alert:
        sheet->showAlert(u"Please sign in to Tarvik first"_s);
        break;
    case Look::plain:
        break;
    }
}

std::vector<ShareAttachment> onePhoto() {
    return {ShareAttachment::ofImage(photo())};
}
// The names do the work here: four suffixes, for a document, a recording, data and a text. The
// contents are only a few bytes.
std::vector<ShareAttachment> files() {
    return {ShareAttachment::ofFile("%PDF", u"Quarterly report.pdf"_s),
            ShareAttachment::ofFile("x", u"Standup memo.m4a"_s),
            ShareAttachment::ofFile("{}", u"data.json"_s), ShareAttachment::ofFile("notes", u"notes.txt"_s)};
}
std::vector<ShareAttachment> link() {
    return {ShareAttachment::ofURL(QUrl(u"https://news.example/articles/winter-release"_s))};
}
std::vector<ShareAttachment> text() {
    return {ShareAttachment::ofText(u"Remember to check the launch checklist before Friday"_s)};
}
// A single attachment, so that the recording is at position 0, where build starts the
// transcription.
std::vector<ShareAttachment> recording() {
    return {ShareAttachment::ofFile("x", u"Standup memo.m4a"_s)};
}

} // namespace

// Each of the 14 rows becomes two screens, 28 in all. Nothing is built here; the registry only
// receives a function for each.
void addShareScreens(ScreenRegistry& registry) {
    const ShareScreen screens[] = {
        {"image", "One shared picture", onePhoto, {}},
        {"files", "Several files, a recording among them, and a message", files,
         u"Here are the files from today"_s},
        {"link", "A shared link", link, {}},
        {"text", "A shared text", text, {}},
        {"worlds", "The world menu open", onePhoto, {}, Look::worldMenu},
        {"jobs", "The job menu open with a follow-up chosen", link, {}, Look::jobMenu},
        {"agents", "The agent picker", text, {}, Look::agents},
        {"followup", "A follow-up to a running job", text, u"Add a section on pricing"_s, Look::followUp},
        {"transcribing", "A recording being uploaded and transcribed", recording, u"Notes"_s,
         Look::transcribing},
        {"sending", "Sending", onePhoto, u"Look at this"_s, Look::sending},
        {"failure", "A failure after the sheet closed", onePhoto, {}, Look::failure},
        {"alert", "Sending without a sign-in", text, {}, Look::alert, false},
        {"loading", "The scenes loading, nothing cached", onePhoto, {}, Look::plain, true, true},
        {"signedout", "Signed out, nothing cached", onePhoto, {}, Look::plain, false},
    };
    // The row's name is part of the screen's name, as in share-sheet-image-dark, so renaming a row
    // renames both of its screens.
    for (const ShareScreen& screen : screens) {
        for (bool dark : {false, true}) {
            // The row is copied into the function, because the table is gone when this function
            // returns and the screen is built later.
            registry.add(
                {u"share-sheet-"_s + QString::fromLatin1(screen.name) + (dark ? u"-dark"_s : u"-light"_s),
                 QString::fromLatin1(screen.summary) + (dark ? u", dark"_s : u", light"_s), QSize(400, 500),
                 [screen, dark](ScreenStage& stage) {
                     // Set before the sheet is loaded, so that it appears in the right colours
                     // from the start.
                     stage.setDark(dark);
                     build(stage, screen);
                 }});
        }
    }
}

} // namespace tarvik::testing
