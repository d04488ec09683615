// Logo slots, the logo editor and the accent picker against the fake server.
#include "DesignSupport.h"

#include "settings/design/AccentPickerModel.h"
#include "settings/design/LogoEditorModel.h"
#include "settings/design/LogoSlotsModel.h"

#include "kit/logo/LogoImage.h"
#include "model/async/Launch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using design::AccentPickerModel;
using design::LogoEditorModel;
using design::LogoSlotsModel;

// GoogleTest builds a new fixture for each test, so stored logos, set answers and recorded
// requests don't carry over from one test to the next.
class LogoSlotsTest : public ::testing::Test {
  protected:
    DesignStage stage;
    // One ink on white is what lets a dark logo be made from the light one; the red and green
    // blocks of the second picture rule that out.
    const QByteArray singleColour = logoPNG(Qt::white, QColor(0x20, 0x40, 0xa0));
    const QByteArray twoColours = logoPNG(Qt::white, QColor(0xd0, 0x20, 0x20), QColor(0x20, 0xb0, 0x30));

    void waitForOpen(LogoSlotsModel& slots, int count) {
        QSignalSpy spy(&slots, &LogoSlotsModel::openEnded);
        ASSERT_TRUE(waitUntil([&] { return spy.count() >= count; }));
    }
};

TEST_F(LogoSlotsTest, SVGUploadsAsPickedAndOtherImagesOpenTheEditor) {
    auto& page = stage.open();
    auto* slots = page.logoSlots();
    QSignalSpy uploaded(slots, &LogoSlotsModel::uploadEnded);
    QSignalSpy asked(slots, &LogoSlotsModel::pickRequested);
    // Picking only remembers the slot and asks for a file. The file arrives through importData,
    // which names no slot and so uses the remembered one.
    slots->pick(q("mark"));
    EXPECT_EQ(asked.count(), 1);
    slots->importData(q("mark.svg"), "<svg/>", q("image/svg+xml"));
    // An SVG goes straight to the server: no editor is opened, and uploading names the slot before
    // the call returns.
    EXPECT_EQ(slots->editor(), nullptr);
    EXPECT_EQ(slots->uploading(), q("mark"));
    ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 1; }));
    const auto sent = stage.server.requestsTo("POST", q("/api/scenes/:id/brand/logo"));
    ASSERT_EQ(sent.size(), 1);
    ASSERT_EQ(sent[0].parts.size(), 1);
    EXPECT_EQ(sent[0].parts[0].name, "file");
    EXPECT_EQ(sent[0].parts[0].filename, QByteArray("mark.svg"));
    EXPECT_EQ(sent[0].parts[0].contentType, "image/svg+xml");
    EXPECT_TRUE(page.logoMap().at(q("mark")).endsWith(q("/brand-logos/1-mark.svg")));
    // The upload puts the new address into the page's draft, which leaves the page with a change
    // still to be saved.
    EXPECT_TRUE(page.dirty());
    EXPECT_TRUE(slots->uploading().isEmpty());

    slots->pick(q("light"));
    slots->importData(q("logo.png"), singleColour, q("image/png"));
    ASSERT_NE(slots->editor(), nullptr);
    EXPECT_EQ(slots->editor()->title(), q("On light"));
}

// The three slots take the three ways an open can end: an error on the page, a request for a new
// file, or the editor. Each one emits openEnded, so the waits count on from one step to the next.
TEST_F(LogoSlotsTest, OpeningAStoredLogo) {
    stage.brands.storeLogo(q("light.png"), singleColour, "image/png");
    stage.brands.storeLogo(q("Mark.SVG"), "<svg/>", "image/svg+xml");
    stage.brands.setBrand(q("w1"), json::object{{"logo",
                                                 {{"light", stage.logoAddress("light.png").toStdString()},
                                                  {"mark", stage.logoAddress("Mark.SVG").toStdString()},
                                                  {"dark", "not an address"}}}});
    auto& page = stage.open();
    auto* slots = page.logoSlots();
    QSignalSpy opened(slots, &LogoSlotsModel::openEnded);
    QSignalSpy asked(slots, &LogoSlotsModel::pickRequested);

    // The text is no address, so nothing can be fetched and the page explains it in its error
    // line.
    slots->edit(q("dark"));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    EXPECT_EQ(page.error(), q("That logo can't be opened here. Pick the file again to replace it."));

    // An SVG can't be edited, so the user is asked for a new file, and the slot is remembered for
    // it. The ending is matched without regard to case: Mark.SVG counts.
    slots->edit(q("mark"));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 2; }));
    EXPECT_EQ(slots->editor(), nullptr);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(slots->importSlot(), q("mark"));

    slots->edit(q("light"));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 3; }));
    ASSERT_NE(slots->editor(), nullptr);
    EXPECT_EQ(slots->editor()->editing().name, q("light.png"));
    EXPECT_EQ(slots->editor()->editing().data, singleColour);
    // The stored logo was fetched without the token.
    const auto fetches = stage.server.requestsTo("GET", q("/brand-logos/:name"));
    // Without this check an empty list would let the loop below pass with nothing tested.
    ASSERT_FALSE(fetches.isEmpty());
    for (const auto& r : fetches)
        EXPECT_FALSE(r.hasHeader("Authorization"));
}

TEST_F(LogoSlotsTest, MakeFromLightIsOfferedForASingleColourLightLogo) {
    stage.brands.storeLogo(q("one.png"), singleColour, "image/png");
    stage.brands.storeLogo(q("two.png"), twoColours, "image/png");
    stage.brands.setBrand(q("w1"),
                          json::object{{"logo", {{"light", stage.logoAddress("one.png").toStdString()}}}});
    auto& page = stage.open();
    auto* slots = page.logoSlots();
    // The offer can't be there at once: the light logo has to be downloaded and its colours read
    // first.
    ASSERT_TRUE(waitUntil([&] { return slots->darkFromLight(); }));
    EXPECT_TRUE(slots->offersMake(q("dark")));
    EXPECT_FALSE(slots->offersMake(q("mark")));

    QSignalSpy opened(slots, &LogoSlotsModel::openEnded);
    // The editor opens for the dark slot with the light logo's picture, already tinted, and under
    // a name made from the slot.
    slots->makeFromLight();
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    auto* editor = slots->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->slot(), q("dark"));
    EXPECT_EQ(editor->editing().name, q("dark.png"));
    EXPECT_TRUE(editor->tinted());

    // This spy starts from zero, so the wait below is for the check that setLogo starts. Without
    // it, darkFromLight could still hold the answer for one.png.
    QSignalSpy checked(slots, &LogoSlotsModel::darkCheckEnded);
    page.setLogo(q("light"), stage.logoAddress("two.png"));
    ASSERT_TRUE(waitUntil([&] { return checked.count() == 1; }));
    EXPECT_FALSE(slots->darkFromLight());
}

TEST_F(LogoSlotsTest, ASuccessfulUploadClosesTheEditorAndAFailedOneKeepsIt) {
    auto& page = stage.open();
    auto* slots = page.logoSlots();
    slots->pick(q("mark"));
    slots->importData(q("mark.png"), singleColour, q("image/png"));
    auto* editor = slots->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isMark());
    // Calling use without a finished picture does nothing, so the first render has to end before
    // the upload can be tried.
    ASSERT_TRUE(waitUntil([&] { return editor->hasResult(); }));

    QSignalSpy uploaded(slots, &LogoSlotsModel::uploadEnded);
    // The set answer holds for each upload until nullopt brings back the normal one.
    stage.brands.setAnswer(q("logo"),
                           std::pair(413, json::value(json::object{{"error", "That file is too large."}})));
    editor->use();
    EXPECT_TRUE(editor->saving());
    ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 1; }));
    // The same editor must still be there, so the user's settings survive the failure and use can
    // be called again.
    EXPECT_EQ(slots->editor(), editor);
    EXPECT_FALSE(editor->saving());
    EXPECT_EQ(page.error(), q("That file is too large."));
    EXPECT_TRUE(page.logoMap().empty());

    stage.brands.setAnswer(q("logo"), std::nullopt);
    editor->use();
    ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 2; }));
    EXPECT_EQ(slots->editor(), nullptr);
    const auto sent = stage.server.requestsTo("POST", q("/api/scenes/:id/brand/logo"));
    // The refused upload was recorded as well, so the one that succeeded is at index 1.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].parts[0].filename, QByteArray("mark.png"));
    EXPECT_EQ(sent[1].parts[0].contentType, "image/png");
    const auto decoded = kit::LogoImage::decodeRGBA(sent[1].parts[0].body, 4000);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, decoded->height); // a mark is square
}

TEST_F(LogoSlotsTest, TheEditorKeepsOnlyTheNewestRender) {
    auto& page = stage.open();
    auto* slots = page.logoSlots();
    // The picture is much larger than its block, so a trimmed result and an untrimmed one can be
    // told apart by size alone.
    slots->importData(q("logo.png"), logoPNG(Qt::white, Qt::black, std::nullopt, QSize(400, 200)),
                      q("image/png"));
    auto* editor = slots->editor();
    ASSERT_NE(editor, nullptr);
    QSignalSpy ended(editor, &LogoEditorModel::renderEnded);
    ASSERT_TRUE(waitUntil([&] { return !editor->rendering(); }));
    // Trimmed to the 20 × 14 block, with 8 % of its longer side around it.
    auto first = kit::LogoImage::decodeRGBA(*editor->result(), 4000);
    ASSERT_TRUE(first);
    // 8 % of 20 is 1.6, which rounds to 2 on each side, so the result is 24 × 18.
    EXPECT_EQ(first->width, 20 + 2 * 2);
    EXPECT_EQ(first->height, 14 + 2 * 2);

    // The three changes follow each other without a wait, so renders overlap. The last settings,
    // no padding and no trimming, must give the full 400 × 200; any other size would come from an
    // older render.
    editor->setPadding(0.3);
    editor->setTrim(false);
    editor->setPadding(0);
    // Overtaken renders emit renderEnded too. The count is a lower bound, because the spy may also
    // have seen the render of the import.
    ASSERT_TRUE(waitUntil([&] { return ended.count() >= 3 && !editor->rendering(); }));
    auto last = kit::LogoImage::decodeRGBA(*editor->result(), 4000);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->width, 400);
    EXPECT_EQ(last->height, 200);

    // A file that is no image still opens the editor; the failure shows only when its render ends
    // without a result.
    slots->importData(q("notes.txt"), "not an image", q("text/plain"));
    auto* broken = slots->editor();
    ASSERT_TRUE(waitUntil([&] { return !broken->rendering(); }));
    EXPECT_FALSE(broken->hasResult());
    broken->use(); // nothing to use
    EXPECT_FALSE(broken->saving());
}

TEST_F(LogoSlotsTest, TheAccentPickerMarksWholeTextsAndReadsTheLogosColours) {
    stage.brands.storeLogo(q("two.png"), twoColours, "image/png");
    stage.brands.storeLogo(q("blue.png"), logoPNG(Qt::white, QColor(0x31, 0x5f, 0xc5)), "image/png");
    stage.brands.setBrand(q("w1"), json::object{{"accent", "#315FC5"},
                                                {"logo",
                                                 {{"dark", stage.logoAddress("blue.png").toStdString()},
                                                  {"light", stage.logoAddress("two.png").toStdString()}}}});
    auto& page = stage.open();
    auto* picker = page.accentPicker();
    // Letter case is ignored, so the stored #315FC5 marks the preset. The next value lacks its #
    // and marks nothing, yet the colour well can still read it.
    EXPECT_TRUE(picker->isOn(q("#315fc5")));
    page.pickAccent(q("315fc5"));
    EXPECT_FALSE(picker->isOn(q("#315fc5")));
    EXPECT_EQ(picker->wellColor(), QColor(0x31, 0x5f, 0xc5));

    // The light logo is read before the dark one. Its red and green count, and its white ground
    // does not.
    ASSERT_TRUE(waitUntil([&] { return picker->fromLogo().size() == 2; }));
    EXPECT_EQ(picker->fromLogo()[0].left(1), q("#"));

    // Only the dark logo, drawn in the first preset's blue: no colours of its own.
    QSignalSpy read(picker, &AccentPickerModel::logoColoursEnded);
    page.setLogo(q("light"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return read.count() == 1; }));
    EXPECT_TRUE(picker->fromLogo().isEmpty());

    // 0.5 gives 127.5, rounded to 128 or 80 in hex, and 0.25 gives 63.75, rounded to 64 or 40. A
    // text passed to pick is kept as written, capitals included.
    picker->pickColor(QColor::fromRgbF(0.5f, 0.25f, 0.0f));
    EXPECT_EQ(page.accent(), q("#804000"));
    picker->pick(q("#1F6FEB"));
    EXPECT_EQ(page.accent(), q("#1F6FEB"));
}

TEST_F(LogoSlotsTest, LogoReadsStillDownloadingEndWithTheirPage) {
    stage.brands.storeLogo(q("one.png"), singleColour, "image/png");
    stage.brands.setBrand(q("w1"),
                          json::object{{"logo", {{"light", stage.logoAddress("one.png").toStdString()}}}});
    // While the gate is shut the handler holds back its answer, so a read can end only by being
    // cancelled.
    auto gate = stage.server.gate();
    stage.server.route("GET", q("/brand-logos/:name"), [gate](const tarvik::testing::Request&) {
        gate->wait();
        return tarvik::testing::Response::error(404, q("No such logo."));
    });
    // Taken before the page opens, so the comparison at the end covers the page's own launches and
    // not others that may be running.
    const auto running = model::runningLaunches();
    auto& page = stage.open();
    // The accent picker's colours, the dark slot's single-colour test and the editor's open.
    page.logoSlots()->edit(q("light"));
    // All three reads must have reached the server before the page goes; otherwise the test could
    // pass without any download to cancel.
    ASSERT_TRUE(gate->waitForWaiters(3));
    // From here on the reference page points to a destroyed object and must not be used.
    stage.page.reset();
    EXPECT_TRUE(waitUntil([&] { return model::runningLaunches() == running; }));
    // Opened only after the wait, since an answer would have ended the reads by itself. The held
    // handlers can then finish.
    gate->open();
}

} // namespace
} // namespace tarvik::settings::testing
