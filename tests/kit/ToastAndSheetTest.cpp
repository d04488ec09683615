/*
 * Tests the timing rules of ToastState and FloatingSheetController. Both take a ManualClock, so
 * time moves only when a test advances it and the limits can be checked to the millisecond without
 * waiting. The toast tests follow one pending clear across replacements and taps. The sheet tests
 * follow the presentation number, which tells a kept sheet from a new one, and the cleared signal
 * that ends a closing.
 */
#include "kit/sheet/FloatingSheetController.h"
#include "kit/toast/ToastState.h"
#include "model/core/Clock.h"

#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

class Toasts : public ::testing::Test {
  protected:
    // Runs what is still scheduled while toasts is alive; TearDown comes before the members are
    // destroyed.
    void TearDown() override { clock.advance(1h); }
    // Declared before toasts, which is built with it: members are constructed in this order and
    // destroyed in reverse, so the clock outlives its user.
    model::ManualClock clock;
    ToastState toasts{clock};
};

TEST_F(Toasts, AToastIsClearedThreeSecondsAfterItArrives) {
    toasts.show(u"Saved"_s, ToastState::Style::Success);
    EXPECT_TRUE(toasts.shown());
    EXPECT_EQ(toasts.symbol(), u"checkmark.circle.fill"_s);
    // 2999 ms and then 1 ms hit both sides of the 3000 ms limit.
    clock.advance(2999ms);
    EXPECT_TRUE(toasts.shown());
    clock.advance(1ms);
    EXPECT_FALSE(toasts.shown());
}

TEST_F(Toasts, AReplacementKeepsTheFirstClear) {
    toasts.show(u"First"_s, ToastState::Style::Info);
    clock.advance(2s);
    toasts.show(u"Second"_s, ToastState::Style::Error);
    EXPECT_EQ(toasts.message(), u"Second"_s);
    EXPECT_EQ(toasts.symbol(), u"exclamationmark.triangle.fill"_s);
    // 2 s + 1 s is three seconds for the first toast, though the second has been up for just one.
    clock.advance(1s);
    EXPECT_FALSE(toasts.shown()) << "the first toast's clear removes the second";
}

TEST_F(Toasts, ATapClearsAtOnceAndTheEarlierClearStillFires) {
    toasts.show(u"First"_s, ToastState::Style::Info);
    clock.advance(1s);
    toasts.tap();
    EXPECT_FALSE(toasts.shown());
    clock.advance(1s);
    toasts.show(u"Second"_s, ToastState::Style::Info);
    // The second toast came at 2 s and goes at 3 s, because the tap removed the first toast but
    // not its scheduled clear.
    clock.advance(1s); // three seconds after the first came on screen
    EXPECT_FALSE(toasts.shown());
}

TEST_F(Toasts, TheSameTextAgainIsANewToast) {
    toasts.show(u"Copied"_s, ToastState::Style::Info);
    const QString first = toasts.toastId();
    // Attached after the first show, so the one signal counted belongs to the repeat.
    QSignalSpy spy(&toasts, &ToastState::toastChanged);
    toasts.show(u"Copied"_s, ToastState::Style::Info);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_NE(toasts.toastId(), first);
}

class Sheets : public ::testing::Test {
  protected:
    void TearDown() override { clock.advance(1h); }
    // Builds the map a sheet is given. Without an asset the focusAssetId key is left out
    // altogether rather than set to an empty text.
    static QVariant item(const QString& id, const QString& title = {}, const QString& asset = {}) {
        QVariantMap m{{u"id"_s, id}, {u"title"_s, title}};
        if (!asset.isEmpty())
            m.insert(u"focusAssetId"_s, asset);
        return m;
    }
    model::ManualClock clock;
    FloatingSheetController sheet{clock};
};

TEST_F(Sheets, TheSameIdKeepsThePresentationAnotherReplacesIt) {
    sheet.setItem(item(u"a"_s, u"one"_s));
    ASSERT_TRUE(sheet.presented());
    const int first = sheet.presentation();
    sheet.setItem(item(u"a"_s, u"changed"_s));
    EXPECT_EQ(sheet.presentation(), first);
    // With the same id the sheet keeps the item it was opened with, so the title stays "one" and
    // "changed" is not taken over.
    EXPECT_EQ(sheet.presentedItem().toMap().value(u"title"_s), u"one"_s);
    sheet.setItem(item(u"b"_s));
    EXPECT_GT(sheet.presentation(), first);
    EXPECT_FALSE(sheet.docked());
    // An invalid QVariant means no item. The sheet goes at once, with no clock step in between.
    sheet.setItem(QVariant());
    EXPECT_FALSE(sheet.presented());
}

TEST_F(Sheets, ClosingFromInsideClearsAfterTheAnimation) {
    sheet.setItem(item(u"a"_s));
    QSignalSpy cleared(&sheet, &FloatingSheetController::cleared);
    sheet.close();
    EXPECT_TRUE(sheet.closing());
    // 259 ms + 1 ms puts the end of the animation at 260 ms. Until then the sheet is closing but
    // still presented, so its content has something to show.
    clock.advance(259ms);
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_TRUE(sheet.presented());
    clock.advance(1ms);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(sheet.presented());
}

TEST_F(Sheets, EscapeClearsAfterTheFade) {
    sheet.setItem(item(u"a"_s));
    QSignalSpy cleared(&sheet, &FloatingSheetController::cleared);
    sheet.escape();
    clock.advance(200ms);
    EXPECT_EQ(cleared.count(), 1);
}

TEST_F(Sheets, AClearPendingForAReplacedSheetDoesNotCloseTheNewOne) {
    sheet.setItem(item(u"a"_s));
    sheet.close();
    sheet.setItem(item(u"b"_s));
    QSignalSpy cleared(&sheet, &FloatingSheetController::cleared);
    // One second is well past the 260 ms after which the close of "a" would have fired, so a clear
    // still tied to "a" would show up here.
    clock.advance(1s);
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_TRUE(sheet.presented());
    EXPECT_FALSE(sheet.closing());
}

TEST_F(Sheets, DockingTwiceReturnsToTheCardWithANewPresentationEachTime) {
    sheet.setItem(item(u"a"_s));
    const int p = sheet.presentation();
    sheet.toggleDock();
    EXPECT_TRUE(sheet.docked());
    sheet.toggleDock();
    EXPECT_FALSE(sheet.docked());
    // Each toggle adds one: p as a card, p + 1 docked, p + 2 as a card again.
    EXPECT_EQ(sheet.presentation(), p + 2);
}

TEST_F(Sheets, FocusClaimIsReleasedOnlyWhileStillOurs) {
    QObject coordinator;
    // A plain QObject is enough, since setProperty with an undeclared name creates a dynamic
    // property that can be read and written by name.
    coordinator.setProperty("focusedAssetId", QString());
    sheet.setFocusTarget(&coordinator);
    sheet.setItem(item(u"a"_s, {}, u"asset-1"_s));
    EXPECT_EQ(coordinator.property("focusedAssetId").toString(), u"asset-1"_s);
    sheet.setItem(QVariant());
    EXPECT_TRUE(coordinator.property("focusedAssetId").toString().isEmpty());

    sheet.setItem(item(u"b"_s, {}, u"asset-2"_s));
    // The sheet claimed "asset-2". The property now differs from that claim, so closing must leave
    // it alone instead of emptying it.
    coordinator.setProperty("focusedAssetId", u"other"_s); // another screen moved the focus
    sheet.setItem(QVariant());
    EXPECT_EQ(coordinator.property("focusedAssetId").toString(), u"other"_s);

    sheet.setItem(item(u"c"_s)); // no asset: no claim
    EXPECT_EQ(coordinator.property("focusedAssetId").toString(), u"other"_s);
}

} // namespace
} // namespace tarvik::kit
