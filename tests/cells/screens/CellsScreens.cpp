#include "support/screens/ScreenRegistry.h"

#include "widgets/renderer/WidgetAsset.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

widgets::WidgetAsset cell(const std::string& members) {
    const std::string json =
        R"({"id": "a-shot", "name": "Staging deploys", "createdAt": "2026-10-01T09:00:00.000Z",
            "updatedAt": "2026-12-20T09:00:00.000Z", )" +
        members + "}";
    return widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
}

const std::string tableCell = R"("type": "tarvik/table", "widgetData": {"type": "table",
    "headers": ["Service", "Region", "State"],
    "rows": [["api", "eu-west", "healthy"], ["worker", "eu-west", "degraded"], ["web", "us-east", "healthy"]],
    "toolbar": [{"id": "restart", "title": "Restart", "icon": "arrow.clockwise"},
                {"id": "wipe", "title": "Roll back", "icon": "arrow.uturn.backward",
                 "confirm": "Roll back to the last release?", "destructive": true}]})";

const std::string documentCell = R"("type": "tarvik/document", "widgetData": {"type": "document",
    "title": "Launch notes", "content": "# Winter release\n\nThe new grid is here. Cells open in full."})";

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

const std::string noteCell = R"("type": "tarvik/note", "widgetData": {"type": "document", "title": "Standup",
    "content": "Ship the grid."}, "fields": {"content": "Ship the grid."})";

QVariantMap context(const std::string& members, std::optional<QString> itemId = {}) {
    QVariantMap c{
        {u"id"_s, u"ctx-shot"_s}, {u"asset"_s, QVariant::fromValue(cell(members))}, {u"autoFocus"_s, false}};
    if (itemId)
        c.insert(u"itemId"_s, *itemId);
    return c;
}

void addDetail(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size,
               QVariantMap properties, bool dark = false) {
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/CellsScreens/DetailScreen.qml"_s), properties);
                  }});
}

} // namespace

void addCellsScreens(ScreenRegistry& registry) {
    const QSize wide(1000, 680);
    const QSize narrow(420, 720);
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
    }
    addDetail(registry, u"cells-detail-document-light"_s, u"A titled document"_s, wide,
              {{u"context"_s, context(documentCell)}});
    addDetail(registry, u"cells-detail-note-light"_s, u"A note full-bleed (the editor comes later)"_s, wide,
              {{u"context"_s, context(noteCell)}});
    addDetail(registry, u"cells-detail-docked-light"_s, u"The table's sheet docked at the trailing edge"_s,
              wide, {{u"context"_s, context(tableCell)}, {u"docked"_s, true}});
    addDetail(registry, u"cells-detail-narrow-light"_s, u"The list item's page in a narrow window"_s, narrow,
              {{u"context"_s, context(listCell, u"inc-1"_s)}});
    addDetail(registry, u"cells-detail-confirm-light"_s, u"A destructive action asking first"_s, wide,
              {{u"context"_s, context(tableCell)}, {u"tapItem"_s, u"cell:wipe"_s}});
    addDetail(registry, u"cells-detail-failed-light"_s, u"An action that failed (no server here)"_s, wide,
              {{u"context"_s, context(tableCell)}, {u"tapItem"_s, u"cell:restart"_s}});
}

} // namespace tarvik::testing
