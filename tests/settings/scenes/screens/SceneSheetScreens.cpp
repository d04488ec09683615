/*
 * Registers four pictures of the New Scene sheet, empty and filled in, each light and dark. An
 * entry joins a small piece of QML with the statements that fill the form, loads it and lets the
 * stage settle. The statements run from a one-shot timer of 1 ms, after the sheet has been built;
 * with an empty text the handler changes nothing.
 */
#include "support/screens/ScreenRegistry.h"

#include <QQuickItem>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QSize sheetSize(760, 720);

// The sheet over a plain window; `fill` sets the form once it shows (a fresh showing clears it).
void addCreate(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
               const QString& fill) {
    // The lambda copies its arguments, because the registry may run it after this function has
    // returned.
    registry.add(
        {name, summary, sheetSize, [=](ScreenStage& stage) {
             stage.setDark(dark);
             stage.create(
                 u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Settings\n"
                 "Rectangle { color: TKPalette.secondaryBackground\n"
                 "  CreateSceneSheet { id: sheet; organizationId: \"w1\"; shown: true }\n"
                 "  Timer { interval: 1; running: true; onTriggered: { const form = sheet.model; "_s +
                 fill + u" } } }"_s);
             stage.setSettle(400ms);
         }});
}

} // namespace

void addSceneSheetScreens(ScreenRegistry& registry) {
    // Runs inside the timer's handler, where form is the sheet's model, so each statement ends
    // with its own semicolon.
    const QString filled =
        u"form.name = \"Garden notes\"; form.description = \"Beds, seeds and the watering "
        "rota for the allotment.\"; form.iconName = \"leaf.fill\"; form.tint = \"#34A853\";"_s;
    addCreate(registry, u"settings-create-scene"_s, u"New Scene, empty"_s, false, QString());
    addCreate(registry, u"settings-create-scene-dark"_s, u"New Scene, empty, dark"_s, true, QString());
    addCreate(registry, u"settings-create-scene-filled"_s, u"New Scene with a name, context and tint"_s,
              false, filled);
    addCreate(registry, u"settings-create-scene-filled-dark"_s,
              u"New Scene with a name, context and tint, dark"_s, true, filled);
}

} // namespace tarvik::testing
