#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

// One popup written in a screen's QML: its type, where it stands, and the text of its own
// properties (what lies directly in its braces, without the objects nested in it).
struct WrittenPopup {
    QString type;
    QString file;
    int line = 0;
    QString ownText;
};

// Every Popup, Dialog, Drawer and Menu written in the given QML text.
QList<WrittenPopup> popupsIn(const QString& file, const QString& text) {
    static const QRegularExpression opening(u"(?m)^[ \\t]*(Popup|Dialog|Drawer|Menu)[ \\t]*\\{"_s);
    QList<WrittenPopup> found;
    auto match = opening.globalMatch(text);
    while (match.hasNext()) {
        const auto m = match.next();
        WrittenPopup popup{m.captured(1), file, int(text.left(m.capturedStart()).count(u'\n')) + 1, {}};
        int depth = 0;
        for (qsizetype i = m.capturedEnd() - 1; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'{') {
                ++depth;
            } else if (c == u'}') {
                if (--depth == 0)
                    break;
            } else if (depth == 1) {
                popup.ownText.append(c);
            }
        }
        found.append(popup);
    }
    return found;
}

// The screens' sheets and menus keep the window's pointer rule by being the kit's: a modal sheet,
// dialog or confirmation is a KitSheet or KitDialog (which carry the rule and cannot drop it), and
// the few popups that are not modal (the world switcher, the composer's agent picker, menus) carry
// their own pointer layer or press guard. A submenu is covered by its menu's guard. This holds
// every QML file of the program's screens to that, so a sheet written without the rule fails here
// before it lets clicks through in the window.
TEST(SheetFrameRule, EveryScreenPopupIsTheKitsSheetOrCarriesThePointerRule) {
    static const QRegularExpression modal(uR"(\bmodal\s*:\s*true\b)"_s);
    static const QRegularExpression guarded(uR"(\b(PointerLayer|MenuPressGuard)\b)"_s);
    const QString appFolder = QStringLiteral(TARVIK_APP_SOURCE_DIR);
    const QString kitFolder = appFolder + u"/kit/"_s;
    QStringList faults;
    int files = 0;
    QDirIterator it(appFolder, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(kitFolder))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        const auto popups = popupsIn(path.mid(appFolder.size() + 1), text);
        const bool guardedMenuFile =
            !popups.isEmpty() && popups.first().type == u"Menu"_s && popups.first().ownText.contains(guarded);
        for (qsizetype i = 0; i < popups.size(); ++i) {
            const WrittenPopup& popup = popups.at(i);
            const QString where = u"%1:%2 (%3)"_s.arg(popup.file).arg(popup.line).arg(popup.type);
            if (popup.ownText.contains(modal))
                faults << where + u": a modal sheet is the kit's KitSheet or KitDialog"_s;
            else if (!popup.ownText.contains(guarded) &&
                     !(i > 0 && popup.type == u"Menu"_s && guardedMenuFile))
                faults << where + u": carries no PointerLayer or MenuPressGuard"_s;
        }
    }
    EXPECT_GT(files, 0) << "no QML found under " << appFolder.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The reading above, on small texts: a bare modal sheet and an unguarded popup are found with their
// own properties, and what is nested in them is not taken for theirs.
TEST(SheetFrameRule, APopupsOwnPropertiesAreReadApartFromWhatItHolds) {
    const QString text = uR"(import QtQuick.Controls
Item {
    Popup {
        modal: true
        contentItem: Item { property bool modal: true }
    }
    Menu {
        property MenuPressGuard pressGuard: MenuPressGuard { menu: root }
        Popup { x: 1 }
    }
}
)"_s;
    const auto popups = popupsIn(u"t.qml"_s, text);
    ASSERT_EQ(popups.size(), 3);
    EXPECT_EQ(popups.at(0).type, u"Popup"_s);
    EXPECT_EQ(popups.at(0).line, 3);
    EXPECT_TRUE(popups.at(0).ownText.contains(u"modal: true"_s));
    EXPECT_FALSE(popups.at(0).ownText.contains(u"property bool"_s));
    EXPECT_TRUE(popups.at(1).ownText.contains(u"MenuPressGuard"_s));
    EXPECT_FALSE(popups.at(1).ownText.contains(u"x: 1"_s));
    EXPECT_FALSE(popups.at(2).ownText.contains(u"MenuPressGuard"_s));
}

} // namespace
} // namespace tarvik::kit
