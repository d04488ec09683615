/*
 * Registers the New World sheet in two states, empty and filled in, both light and dark. A short
 * piece of script sets the form's fields through the sheet's model once the QML is running;
 * nothing is submitted.
 */
#include "support/screens/ScreenRegistry.h"

#include <QQuickItem>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QSize sheetSize(700, 520);

// The New World sheet over a plain window; `fill` sets the form once it shows.
void addCreate(ScreenRegistry& registry, const QString& name, const QString& summary, bool dark,
               const QString& fill) {
    // `fill` is script placed after `form` is declared, so it can set fields on `form` directly.
    // An empty `fill` leaves a valid handler that changes nothing. The Timer fires once, after the
    // sheet and its model have been created.
    registry.add(
        {name, summary, sheetSize, [=](ScreenStage& stage) {
             stage.setDark(dark);
             stage.create(
                 u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Settings\n"
                 "Rectangle { color: TKPalette.secondaryBackground\n"
                 "  CreateOrganizationSheet { id: sheet; shown: true }\n"
                 "  Timer { interval: 1; running: true; onTriggered: { const form = sheet.model; "_s +
                 fill + u" } } }"_s);
             stage.setSettle(400ms);
         }});
}

} // namespace

void addWorldSheetScreens(ScreenRegistry& registry) {
    // Sets the icon and tint along with the name, so the screen doesn't depend on a suggestion
    // being worked out.
    const QString suggested = u"form.name = \"Garden club\"; form.iconName = \"leaf.fill\"; "
                              "form.tint = \"#34A853\";"_s;
    for (const bool dark : {false, true}) {
        const QString tail = dark ? u"-dark"_s : QString();
        const QString shade = dark ? u", dark"_s : QString();
        addCreate(registry, u"settings-create-world"_s + tail, u"New World, empty"_s + shade, dark,
                  QString());
        addCreate(registry, u"settings-create-world-suggested"_s + tail,
                  u"New World with a name and its suggested icon"_s + shade, dark, suggested);
    }
}

} // namespace tarvik::testing
