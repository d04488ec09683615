// The member card's rows on screen: their places by line count, the window following the view, and
// what a changed or moved member tells the rows already made.
#include "settings/members/MemberRowWindow.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {
namespace {

// Rows of one line are 60 high, two 80, three 100; 1 between rows.
const QList<qreal> kHeights{60, 80, 100};

// The same n gives the same data, so two lists built here differ only where a test edits them. The
// line count is steered through what the card has to show: 1 leaves the email out, 2 adds it, 3
// also marks a guest. joinedAt is set because a member who has not joined gets a line about the
// invitation, and row(n, 1) would then be two lines high.
MemberRowData row(int n, int lines = 2) {
    MemberRowData r;
    r.member.id = u"m%1"_s.arg(n);
    r.member.userId = u"u%1"_s.arg(n);
    r.member.name = u"Person %1"_s.arg(n);
    r.member.joinedAt = model::TKDate::fromReference(700000000.0);
    if (lines >= 2)
        r.member.email = u"p%1@x.test"_s.arg(n);
    r.isGuest = lines >= 3;
    return r;
}

std::vector<MemberRowData> rows(int count) {
    std::vector<MemberRowData> all;
    for (int n = 0; n < count; ++n)
        all.push_back(row(n));
    return all;
}

// The window reads the list through a pointer and the tester watches the window, so the members
// are declared in that order: they are destroyed in reverse, and each goes before what it looks
// at. In Fatal mode the tester aborts the run when the window's signals and rows disagree, so the
// tests check that bookkeeping too.
struct Window {
    MemberListModel list;
    MemberRowWindow window;
    QAbstractItemModelTester tester{&window, QAbstractItemModelTester::FailureReportingMode::Fatal};
    // No view is set here, so the window holds no rows until a test calls setView. Later calls to
    // list.setRows reach the window by themselves.
    explicit Window(std::vector<MemberRowData> all) {
        list.setRows(std::move(all));
        window.setRowHeights(kHeights);
        window.setSeparator(1);
        window.setRows(&list);
    }
    // The ids are asked of the window, not of the list, so this also checks the mapping from
    // window row to member: after a scroll, row 0 may be member 2.
    QStringList shown() const {
        QStringList ids;
        for (int i = 0; i < window.rowCount(); ++i)
            ids.push_back(window.data(window.index(i), MemberListModel::IdRole).toString());
        return ids;
    }
    qreal y(int i) const { return window.data(window.index(i), MemberRowWindow::RowYRole).toReal(); }
};

TEST(MemberRowWindow, PlacesRowsByTheirLinesWithSeparatorsBetween) {
    Window w({row(0, 1), row(1, 2), row(2, 3), row(3, 2)});
    EXPECT_EQ(MemberRowWindow::lineCount(row(0, 1)), 1);
    EXPECT_EQ(MemberRowWindow::lineCount(row(2, 3)), 3);
    MemberRowData invitation;
    invitation.member.email = u"new@x.test"_s; // no account, not joined: "Invite sent" is its second line
    EXPECT_EQ(MemberRowWindow::lineCount(invitation), 2);

    EXPECT_EQ(w.window.rowCount(), 0) << "rows were made before the card told what it shows";
    // A view far taller than the card makes a row for every member, so window rows and list rows
    // have the same numbers below.
    w.window.setView(0, 1e9);
    EXPECT_EQ(w.shown(), (QStringList{u"m0"_s, u"m1"_s, u"m2"_s, u"m3"_s}));
    EXPECT_EQ(w.y(0), 0);
    EXPECT_EQ(w.y(1), 60);
    // A separator belongs to the row under it. Row 1 starts at 60, where row 0 ends, and is 1 + 80
    // high, so row 2 starts at 141 and is itself 101 high. The first row has no separator.
    EXPECT_EQ(w.y(2), 60 + 1 + 80);
    EXPECT_EQ(w.y(3), 60 + 1 + 80 + 1 + 100);
    EXPECT_EQ(w.window.contentHeight(), 60 + 1 + 80 + 1 + 100 + 1 + 80);
    EXPECT_EQ(w.window.data(w.window.index(2), MemberRowWindow::RowHeightRole).toReal(), 101);
}

TEST(MemberRowWindow, HoldsOnlyTheRowsThatMeetTheView) {
    Window w(rows(2000)); // every row 80 high, 81 after the first
    struct Case {
        qreal top, bottom;
        int first, count;
    };
    // The bottom edge is exclusive, and row n after the first starts at 81n - 1. For 161..242, row
    // 1 ends at 161 and row 3 starts at 242, so both stay out. In the last case row 1987 covers
    // 160946..161027 and row 1988 covers 161027..161108, so both meet the view.
    const Case cases[] = {
        {0, 300, 0, 4},       // 0..80, 80..161, 161..242, 242..323
        {161, 242, 2, 1},     // exactly one row
        {162, 243, 2, 2},     // the next row's first point
        {-500, -10, 0, 0},    // above the card
        {1e7, 2e7, 0, 0},     // below it
        {-100, 1e9, 0, 2000}, // everything
        {161000, 161100, 1987, 2},
    };
    // One window goes through the cases in turn, so each also tests the jump from the view before
    // it, including from an empty window to a full one.
    for (const auto& c : cases) {
        w.window.setView(c.top, c.bottom);
        EXPECT_EQ(w.window.rowCount(), c.count) << c.top << ".." << c.bottom;
        if (c.count > 0) {
            EXPECT_EQ(w.window.data(w.window.index(0), MemberRowWindow::SourceRowRole).toInt(), c.first)
                << c.top << ".." << c.bottom;
        }
    }
}

TEST(MemberRowWindow, ScrollingAddsAndDropsRowsAtTheEndsOnly) {
    Window w(rows(2000));
    w.window.setView(0, 800);
    const QStringList before = w.shown();
    QSignalSpy inserted(&w.window, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&w.window, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&w.window, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&w.window, &QAbstractItemModel::dataChanged);
    // The view 0..800 held rows 0..9, as row 10 starts at 809. Row 1 ends at 161 and row 12 starts
    // at 971, so 162..962 holds rows 2..11: 0 and 1 go, 10 and 11 come, and eight stay.
    w.window.setView(162, 962); // two rows further down
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), 0) << "rows kept through a scroll were told to read their data again";
    ASSERT_EQ(removed.count(), 1);
    // The arguments of rowsRemoved are parent, first and last, so this reads as window rows 0 to
    // 1.
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(removed[0][2].toInt(), 1);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(w.shown().mid(0, before.size() - 2), before.mid(2));
}

TEST(MemberRowWindow, AChangedMemberChangesItsOwnRowAndAMovedOneTheRowsItPassed) {
    auto all = rows(2000);
    Window w(all);
    w.window.setView(0, 800); // rows 0..9
    QSignalSpy changed(&w.window, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&w.window, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&w.window, &QAbstractItemModel::rowsInserted);

    // The same members, one with another role: one row.
    all[3].member.role = model::MemberRole::admin;
    w.list.setRows(all);
    // A role does not alter the line count, so no place below moves and one row is enough to
    // report.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);

    // Member 3 sorts far down (a role change re-sorts the card): rows 3..9 on screen now show the
    // members that moved up; nothing is made again.
    changed.clear();
    auto moved = all;
    // The rotation puts member 3 at index 1499 and shifts members 4..1499 up by one. Rows past 9
    // change too, but they are outside the window and are not reported.
    std::rotate(moved.begin() + 3, moved.begin() + 4, moved.begin() + 1500);
    w.list.setRows(moved);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 9);
    EXPECT_EQ(w.shown(), (QStringList{u"m0"_s, u"m1"_s, u"m2"_s, u"m4"_s, u"m5"_s, u"m6"_s, u"m7"_s, u"m8"_s,
                                      u"m9"_s, u"m10"_s}));
}

TEST(MemberRowWindow, ARowGainingALineMovesTheRowsBelowIt) {
    auto all = rows(20);
    Window w(all);
    w.window.setView(0, 1e9);
    const qreal height = w.window.contentHeight();
    QSignalSpy changed(&w.window, &QAbstractItemModel::dataChanged);
    all[5].isGuest = true; // "Guest · not in the world" under it
    w.list.setRows(all);
    EXPECT_EQ(w.window.contentHeight(), height + 20);
    // Going from two lines to three makes row 5 100 high instead of 80. Row 6 started at 485 and
    // now starts at 505, and since every row below shifts in the same way, the signal has to run
    // to row 19.
    EXPECT_EQ(w.y(6), 81 * 6 - 1 + 20);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 5);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 19) << "the rows below kept their old places";
}

TEST(MemberRowWindow, FewerMembersShrinkTheWindowAndGoneRowsEmptyIt) {
    Window w(rows(50));
    w.window.setView(0, 1e9);
    w.list.setRows(rows(3));
    EXPECT_EQ(w.shown(), (QStringList{u"m0"_s, u"m1"_s, u"m2"_s}));
    EXPECT_EQ(w.window.contentHeight(), 80 * 3 + 2);
    w.list.setRows({});
    EXPECT_EQ(w.window.rowCount(), 0);
    // With no rows there is no separator to subtract either, so the height is 0 and not the -1
    // that 81n - 1 would give.
    EXPECT_EQ(w.window.contentHeight(), 0);
}

} // namespace
} // namespace tarvik::settings
