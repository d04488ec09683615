/*
 * Checks the menu that sceneRowMenuItems builds from a RowMenuActions: which items it holds, their
 * order, what each one runs and the symbol it carries. The parameterised test turns a string of
 * slot letters into set and unset actions, builds the items, runs them and compares the titles and
 * the recorded letters with the case. The last test fills the action slots with a function that
 * does nothing and compares the symbols alone.
 */
#include "shell/sidebar/SceneRowMenuItems.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;

// The actions a case gives, by slot letter: p(rimary), s(hare), m(ove), c(opy), u(narchive), a(rchive).
struct MenuCase {
    const char* name;
    // The letters must stand in the menu's order, because what the items record is compared with
    // this string as it is: "spmcua" would set the same actions as "psmcua" and still fail.
    const char* given;
    QStringList titles;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing parameter with
// it, instead of dumping the struct's bytes.
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

class RowMenu : public ::testing::TestWithParam<MenuCase> {};

// Items come in the fixed order, each only when its action is given; pressing one runs its own
// action; only "Archive" is destructive.
TEST_P(RowMenu, HoldsTheGivenActionsInOrder) {
    const MenuCase& c = GetParam();
    const QString given = QString::fromUtf8(c.given);
    QString ran;
    // Each action holds `ran` by reference and appends its letter when run, so the items must run
    // while this scope lives.
    const auto action = [&ran](QChar slot) { return [&ran, slot] { ran += slot; }; };
    RowMenuActions actions;
    // Title and icon are set even when 'p' is not given, which is how the empty case shows that a
    // title alone makes no item.
    actions.primaryTitle = u"Settings"_s;
    actions.primaryIcon = u"gearshape"_s;
    if (given.contains(u'p'))
        actions.primary = action(u'p');
    if (given.contains(u's'))
        actions.share = action(u's');
    if (given.contains(u'm'))
        actions.move = action(u'm');
    if (given.contains(u'c'))
        actions.copy = action(u'c');
    if (given.contains(u'u'))
        actions.unarchive = action(u'u');
    if (given.contains(u'a'))
        actions.archive = action(u'a');

    const std::vector<RowMenuItem> items = sceneRowMenuItems(actions);
    QStringList titles;
    for (const RowMenuItem& item : items) {
        titles.append(item.title);
        EXPECT_EQ(item.destructive, item.title == u"Archive"_s) << item.title.toStdString();
        item.run();
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(ran, given); // each item ran its own action, in the order of the slots
}

INSTANTIATE_TEST_SUITE_P(Cases, RowMenu,
                         ::testing::Values(MenuCase{"NoActionIsAnEmptyMenuThoughATitleIsGiven", "", {}},
                                           MenuCase{"OnlyArchive", "a", {u"Archive"_s}},
                                           MenuCase{"ASceneRow",
                                                    "psmca",
                                                    {u"Settings"_s, u"Share"_s, u"Move to World"_s,
                                                     u"Copy to World"_s, u"Archive"_s}},
                                           MenuCase{"EverySlot",
                                                    "psmcua",
                                                    {u"Settings"_s, u"Share"_s, u"Move to World"_s,
                                                     u"Copy to World"_s, u"Unarchive"_s, u"Archive"_s}},
                                           MenuCase{"OnlyUnarchive", "u", {u"Unarchive"_s}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowMenuSymbols, EachSlotHasItsSymbol) {
    const auto none = [] {};
    // Values go to the members by position, so a member added or moved in RowMenuActions shifts
    // the ones after it.
    RowMenuActions actions{none, u"World Settings"_s, u"gearshape"_s, none, none, none, none, none};
    QStringList symbols;
    for (const RowMenuItem& item : sceneRowMenuItems(actions))
        symbols.append(item.symbol);
    EXPECT_EQ(symbols, (QStringList{u"gearshape"_s, u"link"_s, u"arrowshape.turn.up.right"_s, u"doc.on.doc"_s,
                                    u"arrow.uturn.backward"_s, u"archivebox"_s}));
}

} // namespace
} // namespace tarvik::shell
