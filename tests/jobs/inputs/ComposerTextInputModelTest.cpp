// The composer's text field model: publishing typed text, the composer's own changes, the caret,
// the height and the overflow report, all on a manual clock.

#include "jobs/inputs/ComposerTextInputModel.h"

#include "model/core/Clock.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// Runs work the model has put off to the event loop. Several passes let something queued by one
// handler be delivered in the next pass.
void nextTurn() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Time stands still unless a test advances the clock, so a wait ends exactly where the test says
// and never because the machine is slow.
class TextInputTest : public ::testing::Test {
  protected:
    model::ManualClock clock;
    // Declared after the clock it is built on, so that the clock exists first and is destroyed
    // last.
    std::unique_ptr<ComposerTextInputModel> input = std::make_unique<ComposerTextInputModel>(clock);

    void TearDown() override {
        input.reset();
        // Any wait still on the clock falls due here, with the model already gone. A timer that
        // outlived its model would run now and not in some later test.
        clock.advance(1h);
    }
    // Types the text a character at a time, as the field reports it.
    void type(const QString& text) {
        // Starting from the text in the field makes repeated calls append. Each character is
        // reported with the whole text so far, not on its own.
        QString sofar = input->editorText();
        for (QChar c : text) {
            sofar += c;
            input->textEdited(sofar);
        }
    }
};

TEST_F(TextInputTest, TypingReachesTheComposerAfterAQuarterSecondOfQuiet) {
    type(u"hello"_s);
    EXPECT_EQ(input->text(), QString());
    clock.advance(200ms);
    type(u"!"_s); // restarts the wait
    // The first wait would have ended at 250 ms, but the "!" at 200 ms moves the end to 450. At
    // 400 nothing is published yet; the 60 ms below pass the mark.
    clock.advance(200ms);
    EXPECT_EQ(input->text(), QString());
    QSignalSpy changes(input.get(), &ComposerTextInputModel::textChanged);
    clock.advance(60ms);
    EXPECT_EQ(input->text(), u"hello!"_s);
    // Six reported edits lead to a single change for the composer.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(TextInputTest, ReturnWithinTheDelayHandsTheWholeTextBeforeSubmit) {
    QString seen;
    input->onSubmit = [&] { seen = input->text(); };
    type(u"ship it"_s);
    // The field hands over its text with the call, so the clock need not move before onSubmit sees
    // all of it.
    input->submit(input->editorText());
    EXPECT_TRUE(seen.isEmpty()); // submit runs on the next turn
    nextTurn();
    EXPECT_EQ(seen, u"ship it"_s);
    // The publish that was waiting is gone: it brings nothing back later.
    input->setText(QString());
    clock.advance(1s);
    EXPECT_EQ(input->text(), QString());
    EXPECT_EQ(input->editorText(), QString());
}

TEST_F(TextInputTest, AComposerChangeBeatsALatePublish) {
    type(u"draft"_s);
    clock.advance(300ms); // published
    type(u" more"_s);     // waiting
    QSignalSpy replaced(input.get(), &ComposerTextInputModel::editorTextReplaced);
    // The empty text differs from the published "draft", so it counts as a real change: it
    // replaces the field's text and cancels the waiting publish.
    input->setText(QString()); // the composer clears after a send
    EXPECT_EQ(input->editorText(), QString());
    ASSERT_EQ(replaced.count(), 1);
    // Well past the delay. A publish that had survived would bring "draft more" back into the
    // cleared composer.
    clock.advance(1s);
    EXPECT_EQ(input->text(), QString());
    EXPECT_EQ(input->editorText(), QString());
}

TEST_F(TextInputTest, AnEchoOfTheLastPublishedTextKeepsTheTyping) {
    type(u"ab"_s);
    clock.advance(300ms);
    type(u"c"_s);
    QSignalSpy replaced(input.get(), &ComposerTextInputModel::editorTextReplaced);
    // The field already shows "abc", but "ab" is what was last published. Taking this for a change
    // would lose the "c".
    input->setText(u"ab"_s); // nothing new from the composer
    EXPECT_EQ(replaced.count(), 0);
    // The echo must not cancel the waiting publish either.
    clock.advance(300ms);
    EXPECT_EQ(input->text(), u"abc"_s);
}

TEST_F(TextInputTest, LeavingTheFieldPublishesAtOnce) {
    input->editingBegan();
    EXPECT_TRUE(input->focused());
    type(u"note"_s);
    // The clock is not advanced: ending the edit publishes without the delay.
    input->editingEnded(input->editorText());
    EXPECT_EQ(input->text(), u"note"_s);
    EXPECT_FALSE(input->focused());
}

TEST(ClampedRanges, CutsEachRangeToTheNewLength) {
    const std::vector<TextRange> ranges{{2, 3}, {8, 4}, {12, 0}, {0, 20}};
    // A range is a start and a length. With 10 characters, {8, 4} keeps its start and has 2 left,
    // {12, 0} moves back to 10, and {0, 20} is cut to 10.
    EXPECT_EQ(clampedRanges(ranges, 10), (std::vector<TextRange>{{2, 3}, {8, 2}, {10, 0}, {0, 10}}));
    // Ranges that shrink to nothing are kept, so there is one result for each range given, in the
    // same order.
    EXPECT_EQ(clampedRanges(ranges, 0), (std::vector<TextRange>{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}

TEST_F(TextInputTest, TheCaretFollowsAProgrammaticChange) {
    struct Case {
        const char* name;
        int start, end;
        QString next;
        int wantStart, wantEnd;
    };
    // "hello world" has 11 characters. A caret at 11 is remembered as being at the end, not at
    // position 11, so it moves to 18 in the longer text. Other positions stay where they are and
    // are only cut: 6 to 11 becomes 6 to 8 in the 8 characters of "hello wo".
    const std::vector<Case> cases{
        {"caret at the end stays at the end", 11, 11, u"a much longer text"_s, 18, 18},
        {"selection inside stays", 2, 5, u"hello there, again"_s, 2, 5},
        {"selection cut to the new length", 6, 11, u"hello wo"_s, 6, 8},
        {"caret past a shorter text", 4, 4, u"hi"_s, 2, 2},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so that no selection or published text carries over from
        // the one before.
        ComposerTextInputModel model(clock);
        model.setText(u"hello world"_s);
        model.selectionMoved(c.start, c.end, c.end);
        QSignalSpy replaced(&model, &ComposerTextInputModel::editorTextReplaced);
        model.setText(c.next);
        ASSERT_EQ(replaced.count(), 1) << c.name;
        // Arguments 1 and 2 of the signal are the start and end of the selection to set along with
        // the new text.
        EXPECT_EQ(replaced.at(0).at(1).toInt(), c.wantStart) << c.name;
        EXPECT_EQ(replaced.at(0).at(2).toInt(), c.wantEnd) << c.name;
    }
}

TEST_F(TextInputTest, HeightCapIsTheLargerOf124AndSixTenthsOfTheWindow) {
    struct Case {
        double window, cap;
    };
    // Six tenths of 150 is 90, so 124 wins; of 300 it is 180. For 1001 it is 600.6, and the cap
    // drops the fraction.
    for (const Case& c : {Case{0, 124}, Case{150, 124}, Case{300, 180}, Case{1001, 600}}) {
        input->setWindowHeight(c.window);
        EXPECT_EQ(input->heightCap(), c.cap) << c.window;
    }
}

TEST_F(TextInputTest, HeightGrowsWithTheTextUpToTheCapThenScrolls) {
    // Line height depends on the font the machine has, so the expectations below are multiples of
    // it and not fixed numbers.
    const double line = input->singleLineHeight();
    EXPECT_EQ(input->editorHeight(), line);
    EXPECT_TRUE(input->placeholderVisible());
    EXPECT_FALSE(input->scrollerVisible());

    // Sets the cap to 0.6 × 300 = 180 for the rest of the test.
    input->setWindowHeight(300);
    type(u"one"_s);
    // The extra 0.2 shows the rounding: the height goes up to the next whole point, so the last
    // line is not cut off.
    input->contentMeasured(3 * line + 0.2, 400);
    nextTurn();
    EXPECT_EQ(input->editorHeight(), std::ceil(3 * line + 0.2));
    EXPECT_FALSE(input->scrollerVisible());

    input->contentMeasured(900, 400);
    nextTurn();
    EXPECT_EQ(input->editorHeight(), 180);
    EXPECT_TRUE(input->scrollerVisible());

    // A wider field lets the text take fewer lines.
    input->contentMeasured(2 * line, 800);
    nextTurn();
    EXPECT_EQ(input->editorHeight(), 2 * line);

    // Changes within half a point are never written.
    QSignalSpy heights(input.get(), &ComposerTextInputModel::editorHeightChanged);
    // The height is 0.3 less and the width 0.3 more; neither may cause a write.
    input->contentMeasured(2 * line - 0.3, 800.3);
    nextTurn();
    EXPECT_EQ(heights.count(), 0);
}

TEST_F(TextInputTest, SeveralMeasurementsInOneTurnWriteOnce) {
    type(u"x"_s);
    QSignalSpy heights(input.get(), &ComposerTextInputModel::editorHeightChanged);
    input->contentMeasured(60, 400);
    input->contentMeasured(80, 400);
    input->contentMeasured(70, 400);
    // All three measurements fall into the same turn. The last one counts, so the result is 70 and
    // not the larger 80.
    nextTurn();
    EXPECT_EQ(heights.count(), 1);
    EXPECT_EQ(input->editorHeight(), 70);
}

TEST_F(TextInputTest, LongTextGoesStraightToTheCap) {
    // 8001 user-perceived characters, each two code points: measured as 8001, not 16002.
    QString longText;
    for (int i = 0; i < 8001; ++i)
        longText += u"e\u0301"_s;
    input->textEdited(longText);
    input->contentMeasured(10, 400); // whatever the layout says
    nextTurn();
    // No window height has been set, so the cap is its minimum of 124, whatever small height was
    // measured.
    EXPECT_EQ(input->editorHeight(), 124);
    EXPECT_TRUE(input->scrollerVisible());

    // 8000 of them are measured as usual.
    input->textEdited(longText.left(16000));
    input->contentMeasured(40, 400);
    nextTurn();
    EXPECT_EQ(input->editorHeight(), 40);
}

TEST_F(TextInputTest, EmptinessAndHasText) {
    std::vector<bool> reports;
    input->onHasTextChange = [&](bool has) { reports.push_back(has); };
    input->textEdited(u"   "_s);
    EXPECT_FALSE(input->placeholderVisible()); // not empty
    EXPECT_FALSE(input->hasText());            // but nothing but blanks
    // Line breaks count as blanks too; it is the "a" that makes the difference.
    input->textEdited(u"  \n a"_s);
    EXPECT_TRUE(input->hasText());
    input->textEdited(QString());
    EXPECT_TRUE(input->placeholderVisible());
    // One report for each of the three edits, the first being false although the field was not
    // empty.
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false}));
}

// A text the composer gives a field that never reported (a restored draft) hides the placeholder,
// and says so to whoever draws it.
TEST_F(TextInputTest, TheComposersFirstTextHidesThePlaceholder) {
    ASSERT_TRUE(input->placeholderVisible());
    QSignalSpy placeholder(input.get(), &ComposerTextInputModel::placeholderVisibleChanged);
    // Nothing has been typed, so the signal has to come from setText alone.
    input->setText(u"Restored draft"_s);
    EXPECT_FALSE(input->placeholderVisible());
    EXPECT_EQ(placeholder.count(), 1);
    input->setText(QString());
    EXPECT_TRUE(input->placeholderVisible());
    EXPECT_EQ(placeholder.count(), 2);
}

TEST_F(TextInputTest, OverflowRules) {
    QFont font = input->font();
    // Rounding up keeps `wide` at or above the real width of the text, while `wide - 1` is certain
    // to fall below it.
    const double wide = std::ceil(QFontMetricsF(font).horizontalAdvance(u"a fairly long line of text"_s));
    struct Case {
        const char* name;
        QString text;
        std::optional<double> width;
        bool overflows;
    };
    // A line break decides before the width is looked at. Without a usable width, missing or zero,
    // a single line is never said to overflow.
    const std::vector<Case> cases{
        {"a line break always", u"a\nb"_s, std::nullopt, true},
        {"no width", u"a fairly long line of text"_s, std::nullopt, false},
        {"zero width", u"a fairly long line of text"_s, 0.0, false},
        {"fits exactly", u"a fairly long line of text"_s, wide, false},
        {"a point too narrow", u"a fairly long line of text"_s, wide - 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overflowsSingleLine(c.text, c.width, font), c.overflows) << c.name;
}

TEST_F(TextInputTest, OverflowIsReportedOnTypingAndAfterAWidthChange) {
    std::vector<bool> reports;
    input->onOverflowChange = [&](bool o) { reports.push_back(o); };
    input->setSingleLineWidth(1000.0);
    nextTurn();
    type(u"ab"_s);
    // The first report comes from setting the width and needed the turn; the other two come from
    // typing "a" and "ab", which report at once.
    EXPECT_EQ(reports, (std::vector<bool>{false, false, false}));
    reports.clear();
    input->setSingleLineWidth(5.0); // only the width changes: reported on the next turn
    EXPECT_TRUE(reports.empty());
    nextTurn();
    EXPECT_EQ(reports, (std::vector<bool>{true}));
}

TEST_F(TextInputTest, ImagePasteIsAskedFirst) {
    int asked = 0;
    bool takes = true;
    input->onImagePaste = [&] {
        ++asked;
        return takes;
    };
    QSignalSpy textPaste(input.get(), &ComposerTextInputModel::imagePasteRequested);
    // The caller gets the handler's own answer, true and then false. The signal goes out for just
    // one of the two calls.
    EXPECT_TRUE(input->requestImagePaste());
    takes = false;
    EXPECT_FALSE(input->requestImagePaste());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(textPaste.count(), 1);
}

TEST_F(TextInputTest, FocusIsRequestedOnlyWhileEnabled) {
    QSignalSpy requests(input.get(), &ComposerTextInputModel::focusRequested);
    input->setDisabled(true);
    input->setFocused(true);
    nextTurn();
    EXPECT_EQ(requests.count(), 0);
    input->setDisabled(false);
    input->setFocused(true);
    nextTurn();
    // The total is 1: the request refused while disabled is not added to the new one.
    EXPECT_EQ(requests.count(), 1);
}

} // namespace
} // namespace tarvik::jobs::inputs::test
