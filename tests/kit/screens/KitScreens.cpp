#include "support/screens/ScreenRegistry.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

QUrl gallery(const QString& file) {
    return QUrl(u"qrc:/qt/qml/Tarvik/KitScreens/"_s + file);
}

void addInBothAppearances(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size,
                          const QString& file, QVariantMap properties = {}) {
    for (bool dark : {false, true}) {
        registry.add({name + (dark ? u"-dark"_s : u"-light"_s), summary + (dark ? u", dark"_s : u", light"_s),
                      size, [file, properties, dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          stage.load(gallery(file), properties);
                      }});
    }
}

} // namespace

void addKitScreens(ScreenRegistry& registry) {
    addInBothAppearances(registry, u"kit-palette"_s, u"The palette, the accent themes and symbols"_s,
                         QSize(900, 640), u"PaletteScreen.qml"_s);
}

} // namespace tarvik::testing
