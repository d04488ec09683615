/*
 * Registers the screens of the list module, each board once light and once dark, under names such
 * as panewright-row-dark. Each entry carries a callback that sets the look on a stage and then
 * loads one QML board shared by all the screens. That board is told which screen to show by the
 * name without its look, and gets the look as a separate flag.
 */
#include "support/screens/ScreenRegistry.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

// The list module's views by size and state, light and dark.
void addPanewrightScreens(ScreenRegistry& registry) {
    struct Board {
        const char16_t* name;
        const char16_t* summary;
        QSize size;
    };
    const Board boards[] = {
        {u"panewright-row", u"The row size: none, one, several items", QSize(420, 260)},
        {u"panewright-small", u"The small size: 10 items at most 5, with and without quick add, empty",
         QSize(900, 380)},
        {u"panewright-medium", u"Badges, a date badge, unread dots, to-do toggles, dates, chevrons",
         QSize(480, 340)},
        {u"panewright-full-style", u"A list with content: every row 48 high", QSize(480, 320)},
        {u"panewright-large-long-titles", u"Long titles and subtitles cut at the end", QSize(480, 360)},
        {u"panewright-quick-add-failed", u"A quick add whose save failed keeps its text", QSize(480, 220)},
        {u"panewright-context-menu", u"A row's context menu: View Detail, separator, a destructive action",
         QSize(480, 320)},
    };
    for (const Board& board : boards) {
        for (bool dark : {false, true}) {
            const QString screen = QString::fromUtf16(board.name);
            const QString look = dark ? u"dark"_s : u"light"_s;
            // The callback holds its own copies of screen and dark. Both are gone when the loop
            // moves on, so references would dangle in a callback that runs later.
            registry.add({screen + u'-' + look, QString::fromUtf16(board.summary) + u", "_s + look,
                          board.size, [screen, dark](ScreenStage& stage) {
                              stage.setDark(dark);
                              stage.load(QUrl(u"qrc:/qt/qml/Panewright/Screens/PanewrightBoard.qml"_s),
                                         {{u"screen"_s, screen}, {u"dark"_s, dark}});
                          }});
        }
    }
}

} // namespace tarvik::testing
