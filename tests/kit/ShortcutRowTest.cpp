/*
 * Pins the shortcut table from several sides: the whole list, a row found by id, the rows of a
 * menu or overlay group, and the key text a row yields. The queries hand out pointers to rows,
 * which the tests reduce to ids so that membership and order are compared together. The expected
 * lists are written out by hand, so a row added, moved or rebound in the table has to be matched
 * here.
 */
#include "kit/keys/ShortcutRow.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

// Keeps order and duplicates, so comparing the result checks both. Each pointer is dereferenced
// unchecked and must not be null.
QStringList ids(const std::vector<const ShortcutRow*>& rows) {
    QStringList out;
    for (const ShortcutRow* s : rows) {
        out << s->id;
    }
    return out;
}

TEST(ShortcutRowTest, TableHasUniqueIdsAndUniqueBindings) {
    const auto& all = ShortcutRow::all();
    ASSERT_EQ(all.size(), 25u);
    std::set<QString> seenIds;
    std::set<QString> seenKeys;
    for (const ShortcutRow& s : all) {
        EXPECT_TRUE(seenIds.insert(s.id).second) << s.id.toStdString();
        // One key can only reach one row: a clash would make Qt's shortcut map ambiguous.
        EXPECT_TRUE(seenKeys.insert(s.portableSequence()).second) << s.portableSequence().toStdString();
    }
}

// A family's id is carried in its rows' `familyId` but is no row's own id: "scene.goto" finds
// nothing, while "scene.goto.7" finds the seventh row.
TEST(ShortcutRowTest, LookupFindsRowsNotFamilies) {
    EXPECT_EQ(ShortcutRow::lookup(u"scene.goto"_s), nullptr);
    EXPECT_EQ(ShortcutRow::lookup(u"compose.photos"_s), nullptr);
    const ShortcutRow* seven = ShortcutRow::lookup(u"scene.goto.7"_s);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->title, u"Go to Scene 7"_s);
    EXPECT_EQ(seven->familyId, u"scene.goto"_s);
    EXPECT_EQ(seven->intent, ShortcutIntent::goToScene(7));
    // Intents of the same kind must still differ by their scene number.
    EXPECT_NE(seven->intent, ShortcutIntent::goToScene(3));
}

TEST(ShortcutRowTest, MenusAndOverlayGroupsKeepTableOrder) {
    EXPECT_EQ(ids(ShortcutRow::forMenu(ShortcutMenu::file)),
              (QStringList{u"job.new"_s, u"scene.new"_s, u"job.close"_s}));
    EXPECT_EQ(ids(ShortcutRow::forMenu(ShortcutMenu::view)),
              (QStringList{u"job.expand"_s, u"scene.focus"_s, u"scene.select"_s, u"scene.add"_s,
                           u"app.refresh"_s}));
    const auto go = ShortcutRow::forMenu(ShortcutMenu::go);
    // Stops the test on a wrong count, since `front()` and `end() - 3` below need enough rows.
    ASSERT_EQ(go.size(), 12u);
    EXPECT_EQ(go.front()->title, u"Go to Scene 1\u20139"_s);
    EXPECT_EQ(go.front()->portableSequence(), u"Ctrl+1"_s);
    // The braces build a vector from the iterator pair, here the last three rows.
    EXPECT_EQ(ids({go.end() - 3, go.end()}),
              (QStringList{u"palette"_s, u"scene.next"_s, u"scene.previous"_s}));
    EXPECT_EQ(
        ids(ShortcutRow::forOverlayGroup(ShortcutGroup::navigate)),
        (QStringList{u"scene.new"_s, u"scene.goto.1"_s, u"palette"_s, u"scene.next"_s, u"scene.previous"_s}));
    EXPECT_EQ(ids(ShortcutRow::forMenu(ShortcutMenu::help)), QStringList{u"app.shortcuts"_s});
}

// Caps are what is displayed and may differ from the binding: "scene.goto.1" shows the range 1 to
// 9 but is bound to Ctrl+1 alone, while "scene.goto.4" shows its own digit.
TEST(ShortcutRowTest, KeyCapsAndBindings) {
    struct Case {
        const char* id;
        QStringList caps;
        const char* sequence;
    };
    const Case cases[] = {
        {"job.new", {u"Ctrl"_s, u"N"_s}, "Ctrl+N"},
        {"scene.new", {u"Ctrl"_s, u"Shift"_s, u"N"_s}, "Ctrl+Shift+N"},
        {"scene.goto.1", {u"Ctrl"_s, u"1\u20269"_s}, "Ctrl+1"},
        {"scene.goto.4", {u"Ctrl"_s, u"4"_s}, "Ctrl+4"},
        {"scene.next", {u"Ctrl"_s, u"Tab"_s}, "Ctrl+Tab"},
        {"scene.previous", {u"Ctrl"_s, u"Shift"_s, u"Tab"_s}, "Ctrl+Shift+Tab"},
        {"app.shortcuts", {u"Ctrl"_s, u"/"_s}, "Ctrl+/"},
        {"compose.record", {u"Ctrl"_s, u"Shift"_s, u"R"_s}, "Ctrl+Shift+R"},
        {"app.refresh", {u"Ctrl"_s, u"R"_s}, "Ctrl+R"},
    };
    for (const Case& c : cases) {
        const ShortcutRow* s = ShortcutRow::lookup(QString::fromUtf8(c.id));
        ASSERT_NE(s, nullptr) << c.id;
        EXPECT_EQ(s->keyCaps(), c.caps) << c.id;
        EXPECT_EQ(s->portableSequence(), QString::fromUtf8(c.sequence)) << c.id;
    }
}

// Matching is case-sensitive, and text that names no group gives `nullopt` instead of a default
// group.
TEST(ShortcutRowTest, GroupRawValuesAreExact) {
    EXPECT_EQ(shortcutGroupFromRaw(u"Jobs"_s), ShortcutGroup::jobs);
    EXPECT_EQ(shortcutGroupFromRaw(u"jobs"_s), std::nullopt);
    EXPECT_EQ(shortcutGroupFromRaw(u""_s), std::nullopt);
}

} // namespace
} // namespace tarvik::kit
