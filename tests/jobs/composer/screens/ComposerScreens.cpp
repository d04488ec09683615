/*
 * Registers the pictures of the composer bar: a table of named states is multiplied by light and
 * dark and by wide and compact, giving four screens for each state. Each screen is a function that
 * builds its own composer on a stage, brings it into the state through the model's own calls and
 * then loads one shared QML screen with it. The order matters: theme, layout and scene data come
 * first, then the state, and the QML last, so it starts from a finished model. The helpers above
 * the table make the sample agents, people and attachments, and dialogs are opened either by a
 * flag on the model or by a word passed to the QML.
 */
#include "support/screens/ScreenRegistry.h"

#include "ComposerStage.h"

#include "model/assets/Agent.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using jobs::composer::JobComposerModel;
using jobs::composer::testing::ComposerStage;

namespace {

// One QML file shows all the states; they differ by the composer and the picker word passed to it.
// It lives at namespace scope, so the registered functions can use it without capturing it.
const QUrl screen(u"qrc:/qt/qml/Tarvik/ComposerScreens/ComposerScreen.qml"_s);

// The bytes are a placeholder, as the chips need a name and a status but no real file. An address
// is set for an uploaded file alone, made from a fixed base and the file name; one still uploading
// has none, as in real use.
jobs::inputs::ChatAttachment attachment(const char* name, jobs::inputs::UploadStatus status) {
    jobs::inputs::ChatAttachment a;
    a.filename = QString::fromUtf8(name);
    a.data = QByteArray("bytes");
    a.uploadStatus = status;
    if (status.kind == jobs::inputs::UploadStatus::Kind::uploaded)
        a.uploadedUrl = u"https://files.example/"_s + *a.filename;
    return a;
}

// Here id and agentId differ, "a1" and "writer". The agent picker's state names its default by the
// second, so changing it means changing that state too.
model::Agent writer() {
    model::Agent a;
    a.id = u"a1"_s;
    a.agentId = u"writer"_s;
    a.displayName = u"Writer"_s;
    a.icon = u"pencil"_s;
    a.color = u"#E0803A"_s;
    return a;
}

// One row of the table below. Rows are filled by position and may stop early, leaving the
// defaults; to set a later field the earlier ones must be written out, so a private run ends in
// "", 0, true.
struct State {
    const char* name;
    const char* summary;
    std::function<void(JobComposerModel&)> prepare;
    // "agent" or "schedule": that picker is open (the screen is then taller).
    const char* picker = "";
    // The screen's height when not the default (200, or 640 with a picker).
    int height = 0;
    // The scene has a layer of the person's own, so a run can be private.
    bool privateLayer = false;
};

// Uses one string for both id and agentId, unlike writer(). The section is tested by its first
// character, so it must not be null; an empty one leaves the field unset, which is how "Coder"
// differs from "Analyst" in "Team".
model::Agent agentNamed(const char* id, const char* name, const char* icon, const char* color,
                        const char* section) {
    model::Agent a;
    a.id = QString::fromUtf8(id);
    a.agentId = QString::fromUtf8(id);
    a.displayName = QString::fromUtf8(name);
    a.icon = QString::fromUtf8(icon);
    a.color = QString::fromUtf8(color);
    if (*section)
        a.section = QString::fromUtf8(section);
    return a;
}

// The membership has an id of its own, made from the user's: "u1" becomes "m-u1". The joining date
// is a default value, so the pictures don't depend on the day they are made.
model::SceneMember member(const char* userId, const char* name, const char* github) {
    model::SceneMember m;
    m.id = u"m-"_s + QString::fromUtf8(userId);
    m.userId = QString::fromUtf8(userId);
    m.name = QString::fromUtf8(name);
    m.githubUsername = QString::fromUtf8(github);
    m.joinedAt = model::TKDate{};
    return m;
}

// Two of the names begin with "G" and one doesn't, so a typed "@g" has something to tell apart.
void withPeople(JobComposerModel& c) {
    c.setMentionRoster({member("u1", "Grace Hopper", "grace"), member("u2", "Gus Grissom", "gus"),
                        member("u3", "Margaret Hamilton", "mhamilton")});
}

} // namespace

void addComposerScreens(ScreenRegistry& registry) {
    // The functions capture nothing and make their data when called. Each runs for four screens,
    // on a new composer every time, so they must not rely on what another run left behind.
    const std::vector<State> states = {
        {"composer-empty", "The empty composer under a scene", [](JobComposerModel&) {}},
        {"composer-agent-placeholder", "The placeholder agent before agents load, with text",
         [](JobComposerModel& c) { c.setInputText(u"Summarise the week"_s); }},
        {"composer-with-text", "Text typed, a real agent chosen",
         [](JobComposerModel& c) {
             // Replaces the placeholder agent, which the state before this one shows.
             c.selectAgent(writer());
             c.setInputText(u"Draft the launch announcement for Friday"_s);
         }},
        {"composer-uploading", "One file uploaded, one still uploading: send waits",
         [](JobComposerModel& c) {
             c.setInputText(u"Compare these"_s);
             // One finished and one unfinished upload side by side: the second alone is what keeps
             // the send button waiting.
             c.attachments()->setAttachments(
                 {attachment("report.pdf", jobs::inputs::UploadStatus::uploaded()),
                  attachment("data.csv", jobs::inputs::UploadStatus::uploading(0.4))});
         }},
        {"composer-scheduled", "A weekly schedule waits for the next job",
         [](JobComposerModel& c) {
             c.setInputText(u"Send the weekly digest"_s);
             services::SchedulePayload weekly;
             // Mondays at 09:00, read in the time zone given in front: minute 0, hour 9, weekday
             // 1. A fixed zone keeps the expression itself the same on every machine.
             weekly.cron = u"TZ=Europe/Berlin 0 9 * * 1"_s;
             c.setPendingSchedule(weekly);
         }},
        {"composer-editing-schedule", "A scheduled job being edited: banner and checkmark",
         [](JobComposerModel& c) {
             model::Asset cell;
             cell.id = u"cell-j1"_s;
             cell.name = u"Morning digest of the launch channel"_s;
             cell.type = u"tarvik/schedule"_s;
             // Ties the asset to the job: editScheduledJob("j1") below uses this value and not the
             // asset's id, "cell-j1".
             cell.externalId = u"j1"_s;
             cell.fields = model::AnyCodableMap{
                 {u"cron"_s, model::AnyCodable(u"0 9 * * *"_s)},
                 {u"prompt"_s, model::AnyCodable(u"Summarise yesterday's launch threads"_s)}};
             // Comes before the edit, which takes the job's name, schedule and prompt from these
             // assets.
             c.setEnrichedAssets({cell});
             c.editScheduledJob(u"j1"_s);
         }},
        {"composer-agent-picker", "The agent picker open above the agent chip",
         [](JobComposerModel& c) {
             // The default is named by handle, "writer", which matches the agentId from writer().
             // The other two agents show the list without a section and with one.
             c.setAgentLists(
                 {writer(),
                  agentNamed("coder", "Coder", "chevron.left.forwardslash.chevron.right", "#3A7BE0", ""),
                  agentNamed("analyst", "Analyst", "chart.bar", "#2FA36B", "Team")},
                 u"writer"_s, {});
             c.setInputText(u"Review the pull request"_s);
         },
         "agent"},
        {"composer-plus-menu", "The plus menu",
         [](JobComposerModel& c) { c.setInputText(u"Look at this"_s); }, "plus"},
        {"composer-schedule-picker", "The schedule picker from the schedule chip",
         [](JobComposerModel& c) { c.setInputText(u"Send the weekly digest"_s); }, "schedule"},
        {"composer-mentions", "An @-mention typed: the agent and the scene's people, the first highlighted",
         [](JobComposerModel& c) {
             withPeople(c);
             // The text ends in a bare "@", so no letters narrow the suggestions yet.
             c.setInputText(u"Ask @"_s);
         },
         "", 360},
        {"composer-stacked", "Attachments, anchor chips and mention suggestions above the input",
         [](JobComposerModel& c) {
             // Fills each of the rows that can sit above the input at once, which is why this
             // state asks for a height of 420.
             withPeople(c);
             c.attachments()->setAttachments(
                 {attachment("report.pdf", jobs::inputs::UploadStatus::uploaded()),
                  attachment("notes.txt", jobs::inputs::UploadStatus::uploaded())});
             // The first anchor points to a row inside its asset, and the second names the asset
             // alone, so both kinds of chip are drawn.
             model::AnchorRef a;
             a.assetId = u"cell-1"_s;
             a.anchor = u"row-3"_s;
             model::AnchorRef b;
             b.assetId = u"cell-2"_s;
             model::Asset sheet;
             sheet.id = u"cell-1"_s;
             sheet.name = u"Launch tasks"_s;
             sheet.type = u"tarvik/table"_s;
             model::Asset budget;
             budget.id = u"cell-2"_s;
             budget.name = u"Budget"_s;
             budget.type = u"tarvik/metric"_s;
             // The ids "cell-1" and "cell-2" match the anchors', and the assets go in before them,
             // so the names are known by the time the anchors are set.
             c.setEnrichedAssets({sheet, budget});
             c.setAnchors({a, b});
             c.setInputText(u"Compare with @g"_s);
         },
         "", 420},
        {"composer-dictating", "Dictation running: the microphone alone with the elapsed time in red",
         [](JobComposerModel& c) {
             c.setInputText(u"Plan the"_s);
             // Blocks until the coroutine has finished, so the recording has started before the
             // QML is loaded. The text already typed is handed over with it.
             QCoro::waitFor(c.voice()->startRecording(std::nullopt, u"Plan the"_s, {}));
         }},
        {"composer-transcribing", "A dictation being transcribed: the waveform symbol over the upload",
         [](JobComposerModel& c) {
             c.setInputText(u"Plan the"_s);
             // Sets the flag directly; no recording is made and nothing is sent, so the state
             // holds still for the picture.
             c.voice()->setIsTranscribing(true);
         }},
        {"composer-private", "A private run: the stripes and its placeholder",
         [](JobComposerModel& c) { c.setPrivateRun(true); }, "", 0, true},
        {"composer-private-with-text", "A private run with text typed",
         [](JobComposerModel& c) {
             // Relies on the private layer added to the scene before this function runs, which the
             // last value of the row asks for.
             c.setPrivateRun(true);
             c.setInputText(u"Draft my review notes"_s);
         },
         "", 0, true},
        {"composer-alert-delete-schedule", "Deleting the scheduled job being edited asks first",
         [](JobComposerModel& c) {
             model::Asset cell;
             cell.id = u"cell-j1"_s;
             cell.name = u"Morning digest"_s;
             cell.type = u"tarvik/schedule"_s;
             cell.externalId = u"j1"_s;
             cell.fields = model::AnyCodableMap{{u"cron"_s, model::AnyCodable(u"0 9 * * *"_s)},
                                                {u"prompt"_s, model::AnyCodable(u"Summarise the threads"_s)}};
             // As when editing, the asset has to be known before the job can be opened by its id.
             // The word "delete" at the end of the row then reaches the QML in the picker's place.
             c.setEnrichedAssets({cell});
             c.editScheduledJob(u"j1"_s);
         },
         "delete", 420},
        {"composer-alert-cancel-transcription", "A tap on the microphone while it transcribes asks first",
         [](JobComposerModel& c) {
             c.setInputText(u"Plan the"_s);
             // Both flags are needed: the question is about a transcription that is under way.
             c.voice()->setIsTranscribing(true);
             c.voice()->setShowCancelTranscriptionAlert(true);
         },
         "", 420},
        {"composer-alert-transcription-failed", "A transcription that failed, with the reason",
         [](JobComposerModel& c) {
             // No server here: sending a file for transcription fails with the client's own text.
             QCoro::waitFor(
                 c.voice()->transcribeAttachment(u"https://files.example/talk.mp3"_s, std::nullopt, {}));
         },
         "", 420},
        {"composer-chip-actions",
         "Chips that offer their actions: transcribe an uploaded recording, annotate a picture",
         [](JobComposerModel& c) {
             // Two chips with different actions: the audio file is known by its name, while the
             // picture also gets a type and a thumbnail.
             auto picture = attachment("Photo.jpg", jobs::inputs::UploadStatus::uploaded());
             picture.type = jobs::inputs::AttachmentType::camera;
             picture.thumbnail = QImage(64, 48, QImage::Format_RGB32);
             // Gives the thumbnail one plain colour, since a new QImage starts with undefined
             // pixels that could differ from run to run.
             picture.thumbnail.fill(QColor(40, 120, 170));
             c.attachments()->setAttachments(
                 {attachment("standup.m4a", jobs::inputs::UploadStatus::uploaded()), picture});
             c.setInputText(u"Summarise the recording"_s);
         },
         "", 260},
        {"composer-drop-target", "A drag over the composer",
         [](JobComposerModel& c) { c.setDropTargeted(true); }},
        {"composer-follow-up-streaming", "A job page's composer while the answer streams: stop",
         [](JobComposerModel& c) {
             jobs::composer::ComposerFollowUp followUp;
             // No stop callback is set, as the screen is drawn and not clicked.
             followUp.isStreaming = true;
             c.setFollowUp(followUp);
         }},
        {"composer-follow-up-loading", "A job page's composer while its messages load",
         [](JobComposerModel& c) {
             jobs::composer::ComposerFollowUp followUp;
             followUp.isLoading = true;
             c.setFollowUp(followUp);
         }},
    };
    for (const auto& state : states) {
        for (const bool dark : {false, true}) {
            for (const bool compact : {false, true}) {
                // The suffixes have a fixed order, compact before dark: "composer-empty" gives
                // composer-empty, composer-empty-compact, composer-empty-dark and
                // composer-empty-compact-dark. State names must therefore be unique.
                const QString name = QString::fromUtf8(state.name) + (compact ? u"-compact"_s : QString()) +
                                     (dark ? u"-dark"_s : QString());
                // The values are copied into locals so that the function below captures them by
                // value; it can then run after the table is gone.
                const auto prepare = state.prepare;
                const bool privateLayer = state.privateLayer;
                const QString picker = QString::fromUtf8(state.picker);
                // A height in the row wins; otherwise it is 200, or 640 when a picker word is set.
                // So "agent" with no height gives 640, while "delete" with 420 stays at 420.
                const int height = state.height > 0 ? state.height : picker.isEmpty() ? 200 : 640;
                registry.add({name, QString::fromUtf8(state.summary),
                              compact ? QSize(390, height) : QSize(760, height), [=](ScreenStage& stage) {
                                  stage.setDark(dark);
                                  // Ownership passes to the stage and a plain pointer comes back,
                                  // so the composer is still there after this function has
                                  // returned and the QML goes on using it.
                                  auto* fixture = stage.keep(std::make_unique<ComposerStage>());
                                  fixture->composer->setCompact(compact);
                                  // The scene gets its layers before prepare() runs, because that
                                  // is where the private run is switched on.
                                  if (privateLayer) {
                                      store::SceneState scene;
                                      // One destination is the person's own and private, the other
                                      // is shared with everyone and has no id.
                                      scene.layerDestinations = {
                                          {u"mine"_s, u"Me"_s, u"private"_s, u"personal"_s},
                                          {std::nullopt, u"Team"_s, u"everyone"_s, u"shared"_s}};
                                      fixture->store.applySceneState(u"s1"_s, std::move(scene), u"screen"_s);
                                  }
                                  // Runs after the layout and the scene are set, so a state's own
                                  // calls have the last word on the model.
                                  prepare(*fixture->composer);
                                  // Loaded last, so the first picture already shows the state and
                                  // no change into it. The picker word is passed even when empty.
                                  stage.load(screen,
                                             {{u"composer"_s, QVariant::fromValue(fixture->composer.get())},
                                              {u"picker"_s, picker}});
                              }});
            }
        }
    }
}

} // namespace tarvik::testing
