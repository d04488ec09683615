/*
 * Registers the pictures of the composer's input controls, each as a light and a dark screen.
 * addInputsScreens() passes a build function per screen to addBoth(), and that function runs
 * later, when the registry hands it a stage. A build function makes its models, gives them to the
 * stage with keep(), brings them into the wanted state and then loads a QML file with the models
 * as properties. QML receives plain pointers, so a model must be kept by the stage and not live in
 * the build function. The location screens run on a manual clock and a scripted position source,
 * so their content does not depend on the machine.
 */
#include "InputsStage.h"
#include "support/screens/ScreenRegistry.h"

#include "device/location/LocationService.h"
#include "jobs/inputs/AnchorChips.h"
#include "jobs/inputs/ComposerTextInputModel.h"
#include "jobs/inputs/LocationPickerModel.h"
#include "jobs/inputs/MentionSuggestions.h"
#include "model/assets/WidgetData.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
namespace inputs = jobs::inputs;

namespace {

QUrl screen(const QString& file) {
    return QUrl(u"qrc:/qt/qml/Tarvik/InputsScreens/"_s + file);
}

// Registers the screen light and, with "-dark", dark.
void addBoth(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size,
             std::function<void(ScreenStage&)> build) {
    // One call gives two entries, for example anchor-chips and anchor-chips-dark. They share the
    // same build function, so the two pictures can differ only by theme.
    for (bool dark : {false, true})
        registry.add({dark ? name + u"-dark"_s : name, dark ? summary + u", dark"_s : summary, size,
                      [=](ScreenStage& stage) {
                          // The theme is set first, so the QML is already loaded under it. The
                          // lambda holds copies of build and dark because it runs after addBoth()
                          // has returned.
                          stage.setDark(dark);
                          build(stage);
                      }});
}

// Each of the 14 lines ends in a line break, so the text closes with an empty fifteenth line.
QString longText() {
    QString text;
    for (int i = 1; i <= 14; ++i)
        text += u"Line %1 of a long brief that keeps going past the cap of the field.\n"_s.arg(i);
    return text;
}

// The window height is handed to QML as a property and not taken from the real window. The capped
// screen passes 200 where the others pass 600, so the cap can be shown in a small picture.
void inputScreen(ScreenStage& stage, const QString& text, bool fullWidth, double windowHeight) {
    auto* input = stage.keep(std::make_unique<inputs::ComposerTextInputModel>());
    input->setPlaceholder(u"Describe a new job…"_s);
    input->setText(text);
    stage.load(screen(u"InputScreen.qml"_s), {{u"input"_s, QVariant::fromValue(input)},
                                              {u"fullWidth"_s, fullWidth},
                                              {u"fakeWindowHeight"_s, windowHeight}});
}

model::ListWidgetItem listItem(const QString& title, const QString& externalId, const QString& icon) {
    model::ListWidgetItem i;
    i.setTitle(title);
    i.setExternalId(externalId);
    i.setIcon(icon);
    return i;
}

// Shows the chips for each kind of anchor and the step from one letter to two. The first three
// anchors take A to C, the loop adds 23 more for D to Z, and the last one is therefore AA.
void anchorScreen(ScreenStage& stage) {
    auto* row = stage.keep(std::make_unique<inputs::AnchorChipRowModel>());
    model::Asset tasks;
    tasks.id = u"tasks"_s;
    tasks.name = u"Launch tasks"_s;
    tasks.icon = u"checklist"_s;
    tasks.color = u"E5A00D"_s;
    model::ListWidgetData data;
    // The external id t1 is what the anchor path item[t1] below refers to, so that chip can show
    // the item's title.
    data.items = {listItem(u"Write the press release"_s, u"t1"_s, u"doc.text"_s)};
    tasks.widgetData = model::WidgetData(data);
    model::Asset notes;
    notes.id = u"notes"_s;
    notes.name = u"Meeting notes with a name long enough to be cut"_s;
    notes.icon = u"note.text"_s;
    notes.color = u"4285F4"_s;
    row->setAssets(std::vector{tasks, notes});
    // In order: a whole cell with a name too long for its chip, an item inside a cell, and a cell
    // that is not among the assets given to the row.
    std::vector<model::AnchorRef> anchors{{u"notes"_s, std::nullopt, std::nullopt, std::nullopt},
                                          {u"tasks"_s, u"item[t1]"_s, std::nullopt, std::nullopt},
                                          {u"gone"_s, std::nullopt, std::nullopt, std::nullopt}};
    for (int i = 0; i < 23; ++i)
        anchors.push_back({u"notes"_s, u"row[%1]"_s.arg(i), std::nullopt, std::nullopt});
    anchors.push_back({u"tasks"_s, std::nullopt, std::nullopt, std::nullopt}); // the 27th: "AA"
    row->setAnchors(anchors);
    stage.load(screen(u"AnchorScreen.qml"_s), {{u"chips"_s, QVariant::fromValue(row)}});
}

// The rows include one with an avatar text that is not a URL and one without a display name, so
// the picture also shows how the list copes with those. The empty query keeps all five in the
// given order, as the limit is 6.
void mentionScreen(ScreenStage& stage) {
    auto* rows = stage.keep(std::make_unique<inputs::MentionSuggestionsModel>());
    const std::vector<inputs::MentionCandidate> all{{u"Tarvik"_s, u"Tarvik"_s, std::nullopt, true},
                                                    {u"ana-k"_s, u"Ana Kovač"_s, std::nullopt, false},
                                                    {u"bmorgan"_s, u"Ben Morgan"_s, u"not a url"_s, false},
                                                    {u"chen.li"_s, u"Chen Li"_s, std::nullopt, false},
                                                    {u"empty"_s, QString(), std::nullopt, false}};
    rows->setRows(inputs::filterMentionCandidates(all, QString(), 6));
    stage.load(screen(u"MentionScreen.qml"_s), {{u"rows"_s, QVariant::fromValue(rows)}});
}

// The sheet with its position source answered as `answer` says.
void locationScreen(ScreenStage& stage, std::function<void(ScriptedPositionSource&)> answer,
                    const QString& search = {}) {
    auto* backend = stage.keep(std::make_unique<InputsBackend>());
    // The answer is captured by copy, because the service is kept by the stage and outlives this
    // call. An empty answer leaves the request open, which is how the locating screen is made.
    auto* location = stage.keep(std::make_unique<device::LocationService>([answer](QObject* parent) {
        auto* source = new ScriptedPositionSource(parent);
        source->onRequest = answer;
        return source;
    }));
    auto* picker =
        stage.keep(std::make_unique<inputs::LocationPickerModel>(*location, *backend->api, backend->clock));
    if (!search.isEmpty()) {
        picker->setSelectedTab(1);
        picker->setSearchText(search);
        // The search waits for typing to pause, and the location tests show that 300 ms are
        // enough. Advancing the manual clock by 400 ms sends it without any real delay.
        backend->clock.advance(400ms);
    }
    stage.load(screen(u"LocationScreen.qml"_s), {{u"picker"_s, QVariant::fromValue(picker)}});
}

} // namespace

void addInputsScreens(ScreenRegistry& registry) {
    addBoth(registry, u"composer-input-empty"_s, u"The composer's text field, empty, in its row"_s,
            QSize(640, 120), [](ScreenStage& stage) { inputScreen(stage, QString(), false, 600); });
    addBoth(registry, u"composer-input-multiline-capped"_s, u"A long text at the height cap, scrolling"_s,
            QSize(640, 260), [](ScreenStage& stage) { inputScreen(stage, longText(), true, 200); });
    addBoth(registry, u"composer-input-full-width-row"_s, u"Two lines: the input on its own row"_s,
            QSize(640, 160), [](ScreenStage& stage) {
                // The line break makes this two lines, and the flag after it puts the input on its
                // own row; the layout is chosen here and not worked out from the text.
                inputScreen(stage, u"Summarise the launch plan\nand list the open risks"_s, true, 600);
            });
    addBoth(registry, u"attachment-chips"_s, u"Attachment chips in every upload state"_s, QSize(760, 260),
            [](ScreenStage& stage) {
                auto* backend = stage.keep(std::make_unique<InputsBackend>());
                auto* manager = stage.keep(std::make_unique<inputs::ComposerAttachmentManager>(
                    *backend->api, *backend->uploads, backend->clock));
                // The attachments are set directly in their final states, so no upload has to run
                // to show a failed or half-finished chip.
                manager->setAttachments(chipFixtureAttachments());
                stage.load(screen(u"ChipsScreen.qml"_s), {{u"manager"_s, QVariant::fromValue(manager)}});
            });
    addBoth(registry, u"anchor-chips"_s, u"Anchors on a cell, an item, an unknown cell, and AA"_s,
            QSize(900, 80), anchorScreen);
    addBoth(registry, u"mention-list"_s, u"Mention suggestions with the agent first"_s, QSize(420, 240),
            mentionScreen);
    // No answer is given, so the position request stays open and the sheet remains in its locating
    // state for as long as the picture needs.
    addBoth(registry, u"location-picker-locating"_s, u"The location sheet while locating"_s, QSize(520, 560),
            [](ScreenStage& stage) { locationScreen(stage, {}); });
    addBoth(registry, u"location-picker-located"_s, u"A fix on the map"_s, QSize(520, 560),
            [](ScreenStage& stage) {
                locationScreen(stage, [](ScriptedPositionSource& s) { s.fix(55.953251, -3.188267, 35.9); });
            });
    addBoth(registry, u"location-picker-denied"_s, u"Location access refused"_s, QSize(520, 560),
            [](ScreenStage& stage) {
                // AccessError is the one error that leads to the denied state. The timeout in the
                // next screen leads to failed, so the two need separate pictures.
                locationScreen(
                    stage, [](ScriptedPositionSource& s) { s.fail(QGeoPositionInfoSource::AccessError); });
            });
    addBoth(registry, u"location-picker-failed"_s, u"No fix came"_s, QSize(520, 560), [](ScreenStage& stage) {
        locationScreen(stage,
                       [](ScriptedPositionSource& s) { s.fail(QGeoPositionInfoSource::UpdateTimeoutError); });
    });
    // The position request is left unanswered here too: the search tab works without a fix. The
    // text alone decides between this screen and the next, where zzzz finds nothing.
    addBoth(registry, u"location-picker-search-results"_s, u"Places found"_s, QSize(520, 560),
            [](ScreenStage& stage) { locationScreen(stage, {}, u"coffee"_s); });
    addBoth(registry, u"location-picker-nothing-found"_s, u"A search that found nothing"_s, QSize(520, 560),
            [](ScreenStage& stage) { locationScreen(stage, {}, u"zzzz"_s); });
    // The notice needs no model, so the QML file is loaded without properties.
    addBoth(registry, u"drawing-notice"_s, u"The drawing sheet's notice"_s, QSize(520, 420),
            [](ScreenStage& stage) { stage.load(screen(u"DrawingScreen.qml"_s)); });
}

} // namespace tarvik::testing
