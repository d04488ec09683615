/*
 * Checks the rules behind the list views without drawing anything: how many items show, how high a
 * row is, when it opens or has a toggle, what a badge says and what the context menu offers. Some
 * rules ask whether an optional field is present, others whether it also has text, so the tests
 * pass absent and empty values side by side. Small helpers build the items, leaving out the fields
 * that a rule does not need.
 */
#include "panewright/views/ListRules.h"

#include "panewright/data/ListDateText.h"

#include <gtest/gtest.h>

using namespace panewright;
using namespace panewright::rules;

namespace {

// Name and icon are fixed, so two actions with the same id are alike in every field and differ
// only by their place in the list.
ListItemAction action(const char* id) {
    return {QString::fromUtf8(id), QStringLiteral("Name"), QStringLiteral("circle"), std::nullopt,
            std::nullopt};
}

// The parameters stand in an order handy for these tests, not in that of ListItem's constructor,
// where the subtitle comes before the content; the call sorts them back. External id and url stay
// absent.
ListItem item(const char* title, std::optional<QString> content = std::nullopt,
              std::optional<std::vector<KeyValuePair>> details = std::nullopt,
              std::optional<std::vector<ListItemAction>> actions = std::nullopt,
              std::optional<QString> icon = std::nullopt, std::optional<QString> subtitle = std::nullopt,
              std::optional<ListBadge> badge = std::nullopt) {
    return ListItem(QString::fromUtf8(title), std::nullopt, std::move(subtitle), std::nullopt,
                    std::move(content), std::move(icon), std::nullopt, std::move(badge), std::move(details),
                    std::move(actions));
}

} // namespace

TEST(ListRules, VisibleItemsLeaveAPlaceForQuickAdd) {
    struct Case {
        qsizetype items;
        qint64 max;
        bool quickAdd;
        int visible;
    };
    // Quick add takes one of the places: a maximum of 5 leaves 5 - 1 = 4 items, a maximum of 1
    // leaves none. The count stops at zero, so -2 gives 0 with or without quick add, and it stays
    // within the items there are: 3 items under a maximum of 5 give 3.
    const Case cases[] = {
        {10, 5, false, 5}, {10, 5, true, 4}, {8, 1, true, 0},   {8, 0, false, 0},
        {0, 5, true, 0},   {3, 5, false, 3}, {3, -2, false, 0}, {3, -2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.items << " items, max " << c.max << ", quick add " << c.quickAdd);
        EXPECT_EQ(visibleCount(c.items, c.max, c.quickAdd), c.visible);
    }
}

TEST(ListRules, ContentDecidesTheRowStyleAndDetailsOrContentTheOpening) {
    ListData data;
    // The content of "b" is present but empty, and two rules read that differently: the row style
    // wants text, opening is content with presence.
    data.items = {item("a"), item("b", QString())};
    EXPECT_EQ(fullRowStyle(data), ListRowStyle::Single); // empty content does not make it full
    EXPECT_TRUE(canOpen(data.items[1], true));           // but it opens
    EXPECT_FALSE(canOpen(data.items[1], false));
    EXPECT_FALSE(canOpen(data.items[0], true));
    // A details list counts by being there, even with no pairs in it.
    EXPECT_TRUE(canOpen(item("c", std::nullopt, std::vector<KeyValuePair>{}), true));
    // An item past the visible ones still makes every row full.
    data.items.push_back(item("hidden", QStringLiteral("text")));
    EXPECT_EQ(fullRowStyle(data), ListRowStyle::Full);
    // The view tests measure drawn rows against 48 and 28 too, so a new height has to be entered
    // there as well.
    EXPECT_EQ(rowHeight(ListRowStyle::Full), 48);
    EXPECT_EQ(rowHeight(ListRowStyle::Single), 44);
    EXPECT_EQ(rowHeight(ListRowStyle::Compact), 28);
}

TEST(ListRules, TheToggleIsTheFirstExactTodoAction) {
    // The toggle's id comes twice, behind another action, so the search must pass index 0 and stop
    // at index 1.
    const std::vector<ListItemAction> two = {action("other"), action("todolist_toggle"),
                                             action("todolist_toggle")};
    const ListItem withIcon = item("a", std::nullopt, std::nullopt, two, QStringLiteral("circle"));
    ASSERT_TRUE(todoToggleAction(withIcon));
    // Addresses are compared because the two toggle actions have equal contents. The result points
    // into the item's own list, so it must not be used after the item is gone.
    EXPECT_EQ(todoToggleAction(withIcon), &(*withIcon.actions())[1]);
    EXPECT_TRUE(showsToggle(withIcon, true, true));
    EXPECT_FALSE(showsToggle(withIcon, false, true)); // no leading icon
    EXPECT_FALSE(showsToggle(withIcon, true, false)); // no callback

    const ListItem noIcon = item("a", std::nullopt, std::nullopt, two);
    // Both flags are on, but the item has no icon of its own, and that alone rules the toggle out.
    EXPECT_FALSE(showsToggle(noIcon, true, true));
    const ListItem caseDiffers = item("a", std::nullopt, std::nullopt, std::vector{action("TodoList_Toggle")},
                                      QStringLiteral("circle"));
    EXPECT_FALSE(todoToggleAction(caseDiffers));
    EXPECT_FALSE(todoToggleAction(item("a")));
}

TEST(ListRules, SubtitlesAndSecondLines) {
    const ListItem sub =
        item("a", std::nullopt, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("later"));
    const ListItem emptySub = item("a", std::nullopt, std::nullopt, std::nullopt, std::nullopt, QString());
    EXPECT_EQ(compactSubtitle(sub, ListRowStyle::Compact), QStringLiteral("later"));
    // An empty result means nothing to show: here because the row is single, below because the
    // subtitle itself is empty.
    EXPECT_EQ(compactSubtitle(sub, ListRowStyle::Single), QString());
    EXPECT_EQ(compactSubtitle(emptySub, ListRowStyle::Compact), QString());
    EXPECT_TRUE(hasSecondLine(emptySub, ListRowStyle::Full)); // an empty subtitle still makes the line
    EXPECT_FALSE(hasSecondLine(item("a"), ListRowStyle::Full));
    EXPECT_FALSE(hasSecondLine(sub, ListRowStyle::Single));
    // A badge brings the second line by itself, with no subtitle present.
    const ListItem badged = item("a", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 ListBadge{QStringLiteral("x"), {}, {}, {}, {}});
    EXPECT_TRUE(hasSecondLine(badged, ListRowStyle::Full));
    EXPECT_EQ(separatorInset(item("a", std::nullopt, std::nullopt, std::nullopt, QStringLiteral("i"))), 40);
    EXPECT_EQ(separatorInset(item("a")), 12);
}

TEST(ListRules, BadgeForms) {
    const QString date = QStringLiteral("2024-03-05T10:15:30Z");
    struct Case {
        const char* name;
        ListBadge badge;
        const char* capsule;
        const char* compact;
        bool tinted;
    };
    // In the compact form the small text wins, and a symbol without small text leaves the text
    // empty instead of falling back to "Open". The word "soon" is no date, so it is shown as it
    // stands, yet it still takes the place of the text in the capsule form.
    const Case cases[] = {
        {"text only", {QStringLiteral("Open"), {}, {}, {}, {}}, "Open", "Open", false},
        {"small text",
         {QStringLiteral("Open"), QStringLiteral("O"), QStringLiteral("F00"), {}, {}},
         "Open",
         "O",
         true},
        {"symbol without small text",
         {QStringLiteral("Open"), {}, {}, QStringLiteral("flag"), {}},
         "Open",
         "",
         false},
        {"symbol and small text",
         {QStringLiteral("Open"), QStringLiteral("O"), {}, QStringLiteral("flag"), {}},
         "Open",
         "O",
         false},
        {"word date", {QStringLiteral("Open"), {}, {}, {}, QStringLiteral("soon")}, "soon", "Open", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(badgeText(c.badge, false), QString::fromUtf8(c.capsule));
        EXPECT_EQ(badgeText(c.badge, true), QString::fromUtf8(c.compact));
        // Among these cases just the one with a color has a capsule. The compact form has none
        // even there, so the next check expects false for every case.
        EXPECT_EQ(badgeHasCapsule(c.badge, false), c.tinted);
        EXPECT_FALSE(badgeHasCapsule(c.badge, true));
    }
    // A date wins over the text in the capsule; the compact form ignores it.
    const ListBadge dated{QStringLiteral("Due"), {}, QStringLiteral("F00"), {}, date};
    // badgeText() takes no clock or zone, so the expected text comes from label() with its
    // defaults too. A date more than 30 days old gives a calendar day, not an age that could
    // change between the two calls.
    EXPECT_EQ(badgeText(dated, false), ListDateText::label(date));
    EXPECT_NE(badgeText(dated, false), QStringLiteral("Due"));
    EXPECT_EQ(badgeText(dated, true), QStringLiteral("Due"));
}

TEST(ListRules, ContextMenuOrder) {
    using K = MenuEntryKind;
    const std::vector<ListItemAction> actions = {action("a"), action("b")};
    const ListItem opens = item("a", QStringLiteral("c"), std::nullopt, actions);
    const ListItem plain = item("a", std::nullopt, std::nullopt, actions);
    const ListItem noActions = item("a", QStringLiteral("c"));
    using Menu = std::vector<MenuEntry>;
    // An action entry holds an index into the item's actions, 0 for "a" and 1 for "b", so a menu
    // fits only the list it was built from.
    EXPECT_EQ(contextMenu(opens, true, true),
              (Menu{{K::ViewDetail}, {K::Separator}, {K::Action, 0}, {K::Action, 1}}));
    // The separator follows the select callback, not "View Detail".
    EXPECT_EQ(contextMenu(plain, true, true), (Menu{{K::Separator}, {K::Action, 0}, {K::Action, 1}}));
    // Without the select callback both "View Detail" and the separator go, although the item has
    // content.
    EXPECT_EQ(contextMenu(opens, false, true), (Menu{{K::Action, 0}, {K::Action, 1}}));
    // Without the action callback the separator goes along with the actions, so no line is left at
    // the end of the menu.
    EXPECT_EQ(contextMenu(opens, true, false), (Menu{{K::ViewDetail}}));
    EXPECT_EQ(contextMenu(noActions, true, true), (Menu{{K::ViewDetail}}));
    EXPECT_TRUE(contextMenu(plain, false, false).empty());
    // An empty action list acts like an absent one: the separator does not appear on its own.
    EXPECT_TRUE(contextMenu(item("a", std::nullopt, std::nullopt, std::vector<ListItemAction>{}), true, true)
                    .size() == 0);
}
