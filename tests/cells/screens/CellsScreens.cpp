/*
 * Registers the detail and edit sheets of cells as named screens, each with a summary, a size and
 * a callback. The sample cells are JSON fragments that cell() completes and parses into widget
 * assets; these travel to the QML pages in property maps. Nothing is shown while registering: a
 * callback sets the look and loads its page when it is given a stage. Edit screens also install
 * the services their ownership section reads.
 */
#include "support/screens/ScreenRegistry.h"

#include "cells/detail/CellSheets.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// The fragment goes in behind a trailing comma, so it must hold at least one member and have no
// braces of its own. The view points into the local string, which lives until the parser returns.
widgets::WidgetAsset cell(const std::string& members) {
    const std::string json =
        R"({"id": "a-shot", "name": "Staging deploys", "createdAt": "2026-10-01T09:00:00.000Z",
            "updatedAt": "2026-12-20T09:00:00.000Z", )" +
        members + "}";
    return widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
}

// The ids restart and wipe are tapped by screens further down. Just wipe has a confirm text, so
// one action asks first and the other runs at once.
const std::string tableCell = R"("type": "tarvik/table", "widgetData": {"type": "table",
    "headers": ["Service", "Region", "State"],
    "rows": [["api", "eu-west", "healthy"], ["worker", "eu-west", "degraded"], ["web", "us-east", "healthy"]],
    "toolbar": [{"id": "restart", "title": "Restart", "icon": "arrow.clockwise"},
                {"id": "wipe", "title": "Roll back", "icon": "arrow.uturn.backward",
                 "confirm": "Roll back to the last release?", "destructive": true}]})";

// In a raw string \n stays two characters; the JSON parser turns them into line feeds. A real line
// break inside a JSON string would not be valid.
const std::string documentCell = R"("type": "tarvik/document", "widgetData": {"type": "document",
    "title": "Launch notes", "subtitle": "Field notes from the winter release", "wordCount": 1234,
    "readingTimeMinutes": 6, "sourceUrl": "https://docs.example.org/winter",
    "content": "# Winter release\n\nThe new grid is here. Cells open in full.\n\n- Drag tiles to reorder\n- Share a cell by link"})";

// The first item fills each part of an item's page, including a value long enough to wrap, and is
// opened by its externalId inc-1. The second has just a title and an id.
const std::string listCell =
    R"("type": "tarvik/list", "widgetData": {"type": "list", "title": "Incidents", "items": [
    {"title": "Worker queue backing up", "externalId": "inc-1", "url": "https://status.example.org/inc-1",
     "badge": {"text": "Open", "color": "F85149", "icon": "exclamationmark.triangle"},
     "details": [{"key": "Owner", "value": "Grace Hopper"}, {"key": "Region", "value": "eu-west"},
                 {"key": "A rather long key that wraps", "value": "A value that is long enough to need more than one line in the detail row of a narrow sheet, and then some more words to reach three lines."}],
     "content": "The worker queue grew past 10,000 jobs at 09:12.\nScaling up the pool brought it back down.",
     "actions": [{"id": "ack", "name": "Acknowledge", "icon": "checkmark"},
                 {"id": "close", "name": "Close incident", "icon": "xmark.circle", "destructive": true}]},
    {"title": "Slow sign-ins", "externalId": "inc-2"}]})";

const std::string sceneCell = R"("type": "tarvik/model", "widgetData": {"type": "scene_3d",
    "url": "https://127.0.0.1:1/chair.glb", "title": "Chair",
    "toolbar": [{"id": "spin", "title": "Spin", "icon": "arrow.clockwise"}]})";

// The text appears twice, as the widget's document and as the note's own content field. The longer
// note below carries the field alone.
const std::string noteCell = R"("type": "tarvik/note", "widgetData": {"type": "document", "title": "Standup",
    "content": "Ship the grid."}, "fields": {"content": "Ship the grid."})";

// Without an item id the key is left out rather than set to an empty string. The list cell with
// inc-1 opens that item's page; without it the context names the cell alone.
QVariantMap context(const std::string& members, std::optional<QString> itemId = {}) {
    QVariantMap c{
        {u"id"_s, u"ctx-shot"_s}, {u"asset"_s, QVariant::fromValue(cell(members))}, {u"autoFocus"_s, false}};
    if (itemId)
        c.insert(u"itemId"_s, *itemId);
    return c;
}

void addDetail(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size,
               QVariantMap properties, bool dark = false) {
    // The callback runs after this function has returned, so it captures everything by value;
    // references to the parameters would dangle.
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/CellsScreens/DetailScreen.qml"_s), properties);
                  }});
}

const std::string longNote =
    R"("type": "tarvik/note", "fields": {"content": "# Launch plan\n\nShip the winter release on **Monday**. The grid, the detail sheet and the note editor go out together.\n\n- Freeze the branch on Friday\n- Write the release notes\n- Tell the support team\n\n> Keep the changelog short.\n\nOpen questions are in [the tracker](https://tracker.example.org/launch)."}, "updatedAt": "2026-12-20T09:00:00.000Z")";

// The owner id w-home matches the first world that addEdit offers, so the issue has a known owner
// on the ownership screens.
const std::string issueCell =
    R"("type": "github/issue", "icon": "exclamationmark.circle", "color": "F85149", "sceneOwnerId": "w-home")";

// The parts are joined without escaping, so they must not contain quotes or backslashes. extra is
// pasted behind the last member and has to start with its own comma, as the icon and color of i3
// do.
widgets::WidgetAsset other(const std::string& id, const std::string& name, const std::string& type,
                           const std::string& extra = {}) {
    const std::string json = R"({"id": ")" + id + R"(", "name": ")" + name + R"(", "type": ")" + type +
                             R"(", "createdAt": "2026-10-01T09:00:00.000Z")" + extra + "}";
    return widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
}

// Works like addDetail, but installs the sheet services first. They live in one shared instance,
// so each callback sets them again before its page loads, and they stay set afterwards.
void addEdit(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size,
             QVariantMap properties, bool dark = false) {
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      // The worlds the ownership section offers.
                      cells::CellSheetServices services;
                      services.heldScenes = [] {
                          model::TKScene home;
                          home.id = u"w-home"_s;
                          home.name = u"Home"_s;
                          home.iconName = u"house"_s;
                          home.tint = u"3FB950"_s;
                          // Starts as a copy of home, so each field that should differ must be
                          // overwritten.
                          model::TKScene side = home;
                          side.id = u"w-side"_s;
                          side.name = u"Side projects"_s;
                          side.iconName = u"hammer"_s;
                          // Without the reset the copy would keep home's tint; this way the list
                          // also shows a world that has none.
                          side.tint.reset();
                          return std::vector<model::TKScene>{home, side};
                      };
                      cells::CellSheets::instance().install(services);
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/CellsScreens/EditScreen.qml"_s), properties);
                  }});
}

} // namespace

// The history, facts, share and code sheets (SheetScreens.cpp).
void addCellSheetScreens(ScreenRegistry& registry);

void addCellsScreens(ScreenRegistry& registry) {
    addCellSheetScreens(registry);
    const QSize wide(1000, 680);
    const QSize narrow(420, 720);
    // Each screen in this loop exists in both looks, told apart by the end of its name:
    // cells-detail-table-light and cells-detail-table-dark.
    for (bool dark : {false, true}) {
        const QString look = dark ? u"dark"_s : u"light"_s;
        addDetail(registry, u"cells-detail-table-"_s + look, u"A table with two toolbar actions, framed"_s,
                  wide, {{u"context"_s, context(tableCell)}}, dark);
        addDetail(registry, u"cells-detail-list-item-"_s + look,
                  u"A list item's page: badge, details, body and actions"_s, wide,
                  {{u"context"_s, context(listCell, u"inc-1"_s)}}, dark);
        addDetail(registry, u"cells-detail-scene3d-"_s + look,
                  u"A 3-D cell full-bleed with the chrome cluster"_s, wide,
                  {{u"context"_s, context(sceneCell)}}, dark);
        addDetail(registry, u"cells-detail-menu-"_s + look, u"The cell menu on the sheet"_s, wide,
                  {{u"context"_s, context(tableCell)}, {u"openMenu"_s, true}}, dark);
        addDetail(registry, u"cells-detail-document-"_s + look,
                  u"A titled document: subtitle, length, markdown and its source"_s, wide,
                  {{u"context"_s, context(documentCell)}}, dark);
    }
    addDetail(registry, u"cells-detail-note-light"_s, u"A note full-bleed in its editor"_s, wide,
              {{u"context"_s, context(noteCell)}});
    const QVariant note = QVariant::fromValue(cell(longNote));
    const QVariant issue = QVariant::fromValue(cell(issueCell));
    // The edited issue is itself in the list, beside another issue, a pull request and a note, so
    // the candidates are of mixed types.
    const QVariantList scene{
        issue, QVariant::fromValue(other("i2", "Flaky login test", "github/issue")),
        QVariant::fromValue(other("i3", "Release 4.2", "github/pull_request",
                                  R"(, "icon": "arrow.triangle.branch", "color": "A371F7")")),
        QVariant::fromValue(other("n9", "Standup", "tarvik/note"))};
    for (bool dark : {false, true}) {
        const QString look = dark ? u"dark"_s : u"light"_s;
        addEdit(registry, u"cells-note-editor-sheet-"_s + look, u"A note's editor as the edit sheet"_s, wide,
                {{u"asset"_s, note}}, dark);
        addEdit(registry, u"cells-edit-swap-"_s + look, u"Edit Widget: candidates and the owner"_s, wide,
                {{u"asset"_s, issue}, {u"allAssets"_s, scene}}, dark);
    }
    addEdit(registry, u"cells-note-editor-embedded-light"_s, u"A note's editor embedded in a detail sheet"_s,
            wide, {{u"asset"_s, note}, {u"embedded"_s, true}});
    // state_ names the situation in which the page is shown; here the upload's placeholder is in
    // the text. The screens below use it in the same way for the alert, the menu, the picker and
    // the failed move.
    addEdit(registry, u"cells-note-editor-placeholder-light"_s, u"An upload on its way into the note"_s, wide,
            {{u"asset"_s, note}, {u"state_"_s, u"placeholder"_s}});
    addEdit(registry, u"cells-note-editor-upload-failed-light"_s, u"The Upload Failed alert"_s, wide,
            {{u"asset"_s, note}, {u"state_"_s, u"uploadFailed"_s}});
    addEdit(registry, u"cells-note-editor-menu-light"_s, u"The note editor's menu"_s, wide,
            {{u"asset"_s, note}, {u"state_"_s, u"menu"_s}});
    addEdit(registry, u"cells-edit-owner-picker-light"_s, u"The world picker of the ownership section"_s,
            wide, {{u"asset"_s, issue}, {u"allAssets"_s, scene}, {u"state_"_s, u"picker"_s}});
    // The list holds just the issue itself, so no other asset is there to swap with and the failed
    // move is what the screen is about.
    addEdit(registry, u"cells-edit-move-error-light"_s, u"A move of the ownership that failed"_s, wide,
            {{u"asset"_s, issue}, {u"allAssets"_s, QVariantList{issue}}, {u"state_"_s, u"moveError"_s}});
    addDetail(registry, u"cells-detail-docked-light"_s, u"The table's sheet docked at the trailing edge"_s,
              wide, {{u"context"_s, context(tableCell)}, {u"docked"_s, true}});
    // The window is 420 wide instead of 1000, which makes the long key and value of the first item
    // wrap.
    addDetail(registry, u"cells-detail-narrow-light"_s, u"The list item's page in a narrow window"_s, narrow,
              {{u"context"_s, context(listCell, u"inc-1"_s)}});
    // The part after "cell:" is the id of a toolbar item. wipe has a confirm text, so the tap
    // stops at the question.
    addDetail(registry, u"cells-detail-confirm-light"_s, u"A destructive action asking first"_s, wide,
              {{u"context"_s, context(tableCell)}, {u"tapItem"_s, u"cell:wipe"_s}});
    // restart has no confirm text, so the tap runs the action directly and the screen shows its
    // failure.
    addDetail(registry, u"cells-detail-failed-light"_s, u"An action that failed (no server here)"_s, wide,
              {{u"context"_s, context(tableCell)}, {u"tapItem"_s, u"cell:restart"_s}});
}

} // namespace tarvik::testing
