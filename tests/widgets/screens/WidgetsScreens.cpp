/*
 * Fills the screen registry with the widget galleries and markdown pages. Each entry pairs a name,
 * a summary and a size with a function that loads a QML page into the stage it is given. The
 * structured widgets come from the shared fixtures, two entries for each, while the markdown
 * entries are spelled out here.
 */
#include "support/screens/ScreenRegistry.h"

#include "widgets/fixtures/WidgetFixtures.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

// Every structured widget kind at every size it draws, per fixture state, light and dark.
void addWidgetsScreens(ScreenRegistry& registry) {
    for (const auto& fixture : widgets::fixtures::payloads()) {
        const QString kind = QString::fromUtf8(fixture.kind);
        const QString state = QString::fromUtf8(fixture.state);
        const QString json = QString::fromUtf8(fixture.json);
        for (bool dark : {false, true}) {
            const QString look = dark ? u"dark"_s : u"light"_s;
            // The name joins kind, state and look, so two fixtures of one kind need different
            // states to keep their names apart.
            const QString name = u"widgets-"_s + kind + u'-' + state + u'-' + look;
            const QString summary = u"The "_s + kind + u" view at every size, "_s + state + u", "_s + look;
            // The function captures copies of the strings and the flag, so it does not depend on
            // the loop variables still being there when it runs.
            registry.add({name, summary, QSize(1140, 1110), [kind, json, state, dark](ScreenStage& stage) {
                              stage.setDark(dark);
                              // The grid draws jobs as a section of its own, not in a tile.
                              if (kind == u"jobs"_s)
                                  stage.load(QUrl(u"qrc:/qt/qml/Tarvik/WidgetsScreens/JobsGallery.qml"_s),
                                             {{u"payloadJson"_s, json}});
                              else
                                  stage.load(QUrl(u"qrc:/qt/qml/Tarvik/WidgetsScreens/WidgetGallery.qml"_s),
                                             {{u"kind"_s, kind},
                                              {u"payloadJson"_s, json},
                                              {u"fixtureState"_s, state}});
                          }});
        }
    }
    // Markdown drawn natively: every kind of block in each style, a table cut off, the zoom sheet.
    for (bool dark : {false, true}) {
        const QString look = dark ? u"dark"_s : u"light"_s;
        for (const auto* style : {"regular", "compact", "noteTile"}) {
            const QString name = QString::fromLatin1(style);
            // Only the screen's name is lowercased: noteTile gives
            // widgets-markdown-notetile-light, while the page still receives the style as
            // noteTile.
            registry.add({u"widgets-markdown-"_s + name.toLower() + u"-"_s + look,
                          u"Every kind of markdown block in the "_s + name + u" style"_s, QSize(760, 1500),
                          [=](ScreenStage& stage) {
                              stage.setDark(dark);
                              stage.load(QUrl(u"qrc:/qt/qml/Tarvik/WidgetsScreens/MarkdownScreen.qml"_s),
                                         {{u"style"_s, name}});
                          }});
        }
    }
    // This entry and the next exist in one look and do not call setDark, so they draw in whatever
    // look the stage already has.
    registry.add({u"widgets-markdown-table-cut-light"_s,
                  u"A wide table cut off at the edge (not full content)"_s, QSize(520, 1500),
                  [](ScreenStage& stage) {
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/WidgetsScreens/MarkdownScreen.qml"_s),
                                 {{u"style"_s, u"regular"_s}, {u"fullContent"_s, false}});
                  }});
    registry.add(
        {u"widgets-markdown-zoom-light"_s, u"The zoom sheet of a picture that does not load"_s,
         QSize(1000, 680), [](ScreenStage& stage) {
             // Only zoom is passed, which leaves the style to the page's own default.
             stage.load(QUrl(u"qrc:/qt/qml/Tarvik/WidgetsScreens/MarkdownScreen.qml"_s), {{u"zoom"_s, true}});
         }});
}

} // namespace tarvik::testing
