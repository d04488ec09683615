/*
 * Registers two screens for one sample to-do cell, a light one and a dark one, with a
 * ScreenRegistry. Registration hands over only a name, a description, a size and a lambda; parsing
 * the cell and loading the QML board happen inside that lambda, whenever it is run with a stage.
 * Both screens draw the same JSON constant, so they differ in theme alone.
 */
#include "support/screens/ScreenRegistry.h"

#include "widgets/renderer/WidgetAsset.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// A to-do list as the grid gets it: toggles, a badge with a colour, a date badge, unread, details.
constexpr auto kTodoCell = uR"({"id": "a-chores", "name": "Chores", "type": "tarvik/todolist",
  "createdAt": "2026-01-01T00:00:00.000Z",
  "widgetData": {"type": "list", "title": "Chores", "totalItems": 7, "items": [
    {"title": "Water the plants", "externalId": "t1", "icon": "circle", "subtitle": "Kitchen and hall",
     "badge": {"text": "Home", "color": "#3FB950"},
     "actions": [{"id": "todolist_toggle", "name": "Done", "icon": "checkmark"}]},
    {"title": "Book the dentist", "externalId": "t2", "icon": "circle", "unread": true,
     "badge": {"text": "Due", "date": "2026-12-30T09:00:00Z", "color": "#D1242F"},
     "actions": [{"id": "todolist_toggle", "name": "Done", "icon": "checkmark"}]},
    {"title": "Renew the car insurance before the end of the month", "externalId": "t3", "icon": "checkmark.circle.fill",
     "detail": "3 quotes", "details": [{"key": "Broker", "value": "Grace"}],
     "actions": [{"id": "todolist_toggle", "name": "Undo", "icon": "circle"}]},
    {"title": "Take out the bins", "externalId": "t4", "icon": "circle",
     "actions": [{"id": "todolist_toggle", "name": "Done", "icon": "checkmark"}]},
    {"title": "Call grandma", "externalId": "t5", "icon": "circle"}]}})";

} // namespace

void addModuleListScreens(ScreenRegistry& registry) {
    for (bool dark : {false, true}) {
        const QString look = dark ? u"dark"_s : u"light"_s;
        // The look is part of the name, giving panewright-cells-light and panewright-cells-dark,
        // so the two entries stay distinct. The lambda captures dark by value because a reference
        // to the loop variable would not outlive its turn of the loop.
        registry.add({u"panewright-cells-"_s + look,
                      u"A to-do cell at the row, small, medium and large sizes, drawn by the application's "
                      u"list view and by the list module, "_s +
                          look,
                      QSize(900, 1080), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          // The constant is a UTF-16 literal while fromJson is given UTF-8 bytes,
                          // hence the conversion.
                          const auto asset =
                              widgets::WidgetAsset::fromJson(QString::fromUtf16(kTodoCell).toUtf8());
                          // The parsed cell travels in a QVariant as the board's asset property,
                          // so the QML needs no JSON of its own.
                          stage.load(QUrl(u"qrc:/qt/qml/Tarvik/ModuleListScreens/ModuleListBoard.qml"_s),
                                     {{u"asset"_s, QVariant::fromValue(asset)}});
                      }});
    }
}

} // namespace tarvik::testing
