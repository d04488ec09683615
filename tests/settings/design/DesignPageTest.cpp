// The design page against the fake server: loading, the debounced check, editing and saving,
// Start from, and the preview's settling.
#include "DesignSupport.h"

#include "settings/design/DesignPreviewModel.h"
#include "settings/design/StartFromModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// gtest builds a new stage for each test, so brands and prepared answers do not carry over. They
// must be set before stage.open, which has finished loading the page when it returns.
class DesignPageTest : public ::testing::Test {
  protected:
    DesignStage stage;
};

TEST_F(DesignPageTest, AWorldWithoutABrandEditsAnEmptyDraftAndASceneInheritsTheWorlds) {
    auto& world = stage.open("w1", true);
    EXPECT_TRUE(world.loaded());
    EXPECT_TRUE(world.hasDraft());
    EXPECT_FALSE(world.dirty());
    EXPECT_EQ(world.accent(), q("#315fc5"));
    EXPECT_TRUE(world.checks().isEmpty());
    EXPECT_EQ(world.clearLabel(), q("Reset to Tarvik"));

    stage.brands.setBrand(
        q("w1"), json::object{{"name", "Studio"}, {"accent", "#a84638"}, {"display", "'Fraunces', serif"}});
    auto& scene = stage.open("s1", false);
    EXPECT_FALSE(scene.hasDraft());
    const auto inherited = scene.inherited();
    EXPECT_TRUE(inherited.value(q("has")).toBool());
    EXPECT_EQ(inherited.value(q("name")).toString(), q("Studio"));
    // The family is the first name in the font list without its quotes: "'Fraunces', serif" gives
    // Fraunces.
    EXPECT_EQ(inherited.value(q("family")).toString(), q("Fraunces"));
    EXPECT_EQ(scene.clearLabel(), q("Use the world's design"));

    // The scene's own design starts as a copy of the inherited one. It is dirty at once because
    // the scene has nothing saved yet.
    scene.startOwnDesign();
    EXPECT_TRUE(scene.hasDraft());
    EXPECT_TRUE(scene.dirty());
    EXPECT_EQ(scene.name(), q("Studio"));
}

TEST_F(DesignPageTest, ShowingThePageAgainKeepsUnsavedEdits) {
    auto& page = stage.open();
    page.setName(q("Acme"));
    QSignalSpy loaded(&page, &DesignPageModel::loadEnded);
    // Appearing again loads again, and the server still has no name for this world. A load that
    // replaced a dirty draft would lose "Acme".
    page.appear();
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(page.name(), q("Acme"));
    EXPECT_TRUE(page.dirty());
}

TEST_F(DesignPageTest, ALoadFailureShowsTheServersText) {
    // The text comes from the "error" field of the answer. An answer without that field gives the
    // general sentence with the status instead.
    stage.brands.setAnswer(q("get"), std::pair(404, json::value(json::object{{"error", "No such scene"}})));
    auto& page = stage.open();
    EXPECT_FALSE(page.loaded());
    EXPECT_EQ(page.error(), q("No such scene"));
}

TEST_F(DesignPageTest, TheCheckRunsOnceAfterTheLastKeyChangeAndNeverForAName) {
    auto& page = stage.open();
    // Drops what opening the page has sent, so that the counts below cover the edits alone.
    stage.server.clearRequests();
    page.setName(q("Acme"));
    page.setWebsite(q("acme.test"));
    stage.advance(1000);
    EXPECT_TRUE(stage.server.requestsTo("POST", q("/api/scenes/:id/brand/check")).isEmpty());

    QSignalSpy checked(&page, &DesignPageModel::checkEnded);
    // On the stage's clock the accent changes at 0, the ground at 200 and the name at 400. Nothing
    // has been sent at 600. By 750, which is 550 after the ground, the single check is due.
    page.pickAccent(q("#f0e68c"));
    stage.advance(200);
    page.pickGround(q("white"));
    stage.advance(200);
    page.setName(q("Acme Co"));
    stage.advance(200);
    EXPECT_TRUE(stage.server.requestsTo("POST", q("/api/scenes/:id/brand/check")).isEmpty());
    stage.advance(150);
    ASSERT_TRUE(waitUntil([&] { return checked.count() == 1; }));
    const auto sent = stage.server.requestsTo("POST", q("/api/scenes/:id/brand/check"));
    ASSERT_EQ(sent.size(), 1);
    // The one request already holds the ground picked after the accent, so it is built from the
    // draft as it stands when the wait ends.
    EXPECT_EQ(stage.sentBrand(sent[0]).at("base"), "white");
    ASSERT_EQ(page.checkList().size(), 1u);
    EXPECT_EQ(page.checkList()[0].level, q("alert"));

    // Removing the accent empties the checks without asking.
    page.pickAccent(QString());
    EXPECT_TRUE(page.checkList().empty());
    stage.advance(1000);
    // The count is still the one from before: without an accent there is nothing to check, and no
    // request is made.
    EXPECT_EQ(stage.server.requestsTo("POST", q("/api/scenes/:id/brand/check")).size(), 1);
}

TEST_F(DesignPageTest, SaveSendsTheWholeDraftAndKeepsUnknownKeys) {
    // The page has no control for "serverOnly". Saving must send it back unchanged, because the
    // PUT carries the whole brand and leaving the key out would lose it.
    stage.brands.setBrand(q("w1"), json::object{{"accent", "#a84638"}, {"serverOnly", {{"k", 1}}}});
    auto& page = stage.open();
    page.setName(q("Acme"));
    page.setLogoOnShare(true);
    EXPECT_TRUE(page.dirty());
    QSignalSpy saved(&page, &DesignPageModel::saveEnded);
    page.save();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    const auto put = stage.server.requestsTo("PUT", q("/api/scenes/:id/brand"));
    ASSERT_EQ(put.size(), 1);
    // The extra parentheses around the object keep the preprocessor from splitting the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(
        stage.sentBrand(put[0]),
        (json::object{
            {"accent", "#a84638"}, {"logoOnShare", true}, {"name", "Acme"}, {"serverOnly", {{"k", 1}}}}));
    EXPECT_FALSE(page.dirty());
    EXPECT_EQ(page.savedNote(), q("Saved. Views pick it up the next time they open."));
    // Any edit after a save removes the note, which would otherwise claim that the new state is
    // saved.
    page.setLogoOnShare(false);
    EXPECT_TRUE(page.savedNote().isEmpty());
    // Switching the option off removes the key from the draft and does not store false.
    EXPECT_FALSE(page.draft()->fields.contains(q("logoOnShare")));
}

TEST_F(DesignPageTest, ClearSendsAnEmptyBrandAndASceneGoesBackToTheWorlds) {
    stage.brands.setBrand(q("s1"), json::object{{"accent", "#a84638"}});
    auto& page = stage.open("s1", false);
    ASSERT_TRUE(page.hasDraft());
    QSignalSpy saved(&page, &DesignPageModel::saveEnded);
    page.clear();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    const auto put = stage.server.requestsTo("PUT", q("/api/scenes/:id/brand"));
    ASSERT_EQ(put.size(), 1);
    // Clearing is an ordinary save with an empty object as the brand.
    EXPECT_EQ(put[0].json(), (json::value(json::object{{"brand", json::object{}}})));
    // A scene without a brand falls back to its world's, so it has no draft. The world below keeps
    // one, because it has nothing to inherit from.
    EXPECT_FALSE(page.hasDraft());
    EXPECT_EQ(page.savedNote(), q("Cleared."));

    auto& world = stage.open("w1", true);
    world.clear();
    // The spy above listens to the scene's page, so the world's save is followed through its own
    // state.
    ASSERT_TRUE(waitUntil([&] { return !world.saving() && !world.savedNote().isEmpty(); }));
    EXPECT_TRUE(world.hasDraft());
    EXPECT_EQ(world.savedNote(), q("Cleared."));
}

TEST_F(DesignPageTest, AFailedSaveKeepsTheEditsAndAnEditDuringASaveIsKept) {
    auto& page = stage.open();
    page.setName(q("Acme"));
    // The body is a plain string with no "error" field, so the page shows its own sentence and
    // none of the HTML.
    stage.brands.setAnswer(q("save"), std::pair(500, json::value("<html>oops</html>")));
    QSignalSpy saved(&page, &DesignPageModel::saveEnded);
    page.save();
    // The signal also ends a failed save, which is why the later, successful one is awaited as the
    // second.
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    EXPECT_EQ(page.error(), q("The server answered 500."));
    EXPECT_TRUE(page.dirty());
    EXPECT_EQ(page.name(), q("Acme"));
    page.setName(q("Acme 2"));
    EXPECT_EQ(page.error(), q("The server answered 500.")); // an edit leaves it

    // Removes the prepared failure, so the fake server stores brands again.
    stage.brands.setAnswer(q("save"), std::nullopt);
    auto gate = stage.server.gate();
    stage.brands.holdSaves(gate);
    page.save();
    EXPECT_TRUE(page.error().isEmpty()); // the next save removes it when it starts
    // The save with "Acme 2" must have reached the server before the next edit; otherwise it could
    // not be told which name was sent.
    ASSERT_TRUE(gate->waitForWaiters(1));
    page.setName(q("Acme 3"));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 2; }));
    EXPECT_EQ(page.name(), q("Acme 3"));
    // The stored name is "Acme 2" while the draft says "Acme 3". The finished save must neither
    // mark the page as saved nor put the older name back.
    EXPECT_TRUE(page.dirty());
    EXPECT_TRUE(page.savedNote().isEmpty());
    EXPECT_EQ(stage.brands.brand(q("w1"))->at("name"), "Acme 2");
}

TEST_F(DesignPageTest, SectionsWriteTheirFields) {
    stage.brands.setBrand(q("w1"), json::object{{"display", "'Archivo', sans-serif"},
                                                {"fonts", {{"a", 1}}},
                                                {"text", "Lora"},
                                                {"radius", 7.9}});
    auto& page = stage.open();
    EXPECT_TRUE(page.offersUseInterNow());
    page.pickHeading(q("Fraunces"));
    EXPECT_EQ(page.draft()->brandString(q("display")), q("Fraunces"));
    // Picking a heading font writes the plain family name and drops the whole "fonts" entry.
    EXPECT_FALSE(page.draft()->fields.contains(q("fonts")));
    page.useInter();
    EXPECT_FALSE(page.draft()->fields.contains(q("text")));
    EXPECT_FALSE(page.offersUseInterNow());
    page.pickCorner(14);
    // The radius was loaded as the fraction 7.9; a picked corner is stored as a whole number.
    EXPECT_TRUE(page.draft()->fields.find(q("radius"))->json().is_int64());
    page.setLinkStyle(q("cell"), q("closer"));
    // Link styles are kept in a nested "preview" object with one key per kind of link.
    EXPECT_EQ(page.draft()->canonicalText().contains("\"preview\":{\"cell\":\"closer\"}"), true);
    page.setLogo(q("light"), q("https://x.test/l.png"));
    page.setLogo(q("light"), std::nullopt);
    // Removing the last logo removes the map too, so no empty object is left behind to be saved.
    EXPECT_FALSE(page.draft()->fields.contains(q("logo")));
}

TEST_F(DesignPageTest, StartFromDraftsAndMergesOverTheDraft) {
    auto& page = stage.open();
    auto* block = page.startFrom();
    EXPECT_FALSE(block->canDraft());
    page.setWebsite(q("   "));
    // Spaces alone do not count as a website, so there is still no source to draft from.
    EXPECT_FALSE(block->canDraft());
    page.setWebsite(q("  https://www.acme.test  "));
    page.setLogo(q("dark"), q("https://x.test/d.png"));
    block->setLinks(q(" https://social.test/acme \n\n"));

    QTemporaryDir dir;
    QList<QUrl> picked;
    for (int i = 0; i < 8; ++i) {
        const QString path = dir.filePath(QString::number(i) + (i == 1 ? q(".pdf") : q(".png")));
        // The file is closed at the end of each pass, which writes out its buffered bytes before
        // readPicked opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
        picked << QUrl::fromLocalFile(path);
    }
    // Nine files are now picked with the missing one first. The limit of six applies before
    // reading, which leaves 0.png, 1.pdf, 2.png, 3.png and 4.png.
    picked.insert(0, QUrl::fromLocalFile(dir.filePath(q("missing.png"))));
    block->readPicked(picked);
    EXPECT_EQ(block->fileCount(), 5); // the first six, one of them unreadable
    EXPECT_EQ(block->files()[1].contentType, q("application/pdf"));
    EXPECT_EQ(block->filesLabelText(), q("5 files to read"));

    stage.brands.setAnswer(
        q("draft"),
        std::pair(200, json::value(json::object{{"draft",
                                                 {{"name", "Acme"},
                                                  {"accent", "#0f7c86"},
                                                  {"logo", {{"light", "https://x.test/l.png"}}}}}})));
    QSignalSpy drafted(block, &design::StartFromModel::draftEnded);
    page.showError(q("old"));
    block->draft();
    // One website, one link and five files make seven. The blank lines after the link are not
    // counted.
    EXPECT_EQ(block->status(), q("Reading 7 sources\u2026"));
    EXPECT_TRUE(page.error().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return drafted.count() == 1; }));
    const auto sent = stage.server.requestsTo("POST", q("/api/scenes/:id/brand/draft"));
    ASSERT_EQ(sent.size(), 1);
    const auto& parts = sent[0].parts;
    ASSERT_EQ(parts.size(), 7);
    EXPECT_EQ(parts[0].name, "website");
    // The website is trimmed before it is sent, while the links go out just as they were typed.
    EXPECT_EQ(parts[0].body, "https://www.acme.test");
    EXPECT_EQ(parts[1].name, "links");
    EXPECT_EQ(parts[1].body, " https://social.test/acme \n\n");
    EXPECT_EQ(parts[2].name, "files");
    EXPECT_EQ(block->status(), q("Drafted. Look it over in the preview, then save."));
    EXPECT_EQ(page.name(), q("Acme"));
    // The drafted light logo joins the dark one set earlier, so a draft adds to the logo map and
    // does not replace it.
    EXPECT_EQ(page.logoMap().size(), 2u);
    EXPECT_TRUE(page.dirty());

    stage.brands.setAnswer(q("draft"),
                           std::pair(422, json::value(json::object{{"error", "Nothing readable there"}})));
    block->draft();
    ASSERT_TRUE(waitUntil([&] { return drafted.count() == 2; }));
    // After a failure the status returns to its hint and the reason appears as the page's error.
    EXPECT_EQ(block->status(), q("Reads its logo, colour and type, and fills in everything below."));
    EXPECT_EQ(page.error(), q("Nothing readable there"));
}

TEST_F(DesignPageTest, ThePreviewSettlesAfterTheLastChange) {
    auto& page = stage.open();
    auto* preview = page.preview();
    // The b parameter holds the draft as encoded JSON, and %7B%7D is the empty object.
    const QUrl first = preview->exampleAddress(q("list"), true);
    EXPECT_EQ(first.toString(QUrl::FullyEncoded),
              stage.server.baseUrl().toString() +
                  q("/design/example?theme=light&kind=list&cell=tile&b=%7B%7D"));
    QSignalSpy shown(preview, &design::DesignPreviewModel::shownChanged);
    page.setName(q("A"));
    stage.advance(200);
    page.setName(q("AB"));
    stage.advance(200);
    // The second edit came at 200 and the clock is at 400. The first edit's wait would be over by
    // now, so each edit must start the wait afresh. At 500, which is 300 after the last edit, the
    // change shows once.
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(preview->exampleAddress(q("list"), true), first);
    stage.advance(100);
    ASSERT_TRUE(waitUntil([&] { return shown.count() == 1; }));
    EXPECT_TRUE(preview->exampleAddress(q("list"), true).toString().contains(q("AB")));
    preview->setTheme(q("dark"));
    // The theme takes effect in the address at once, without the wait that edits of the draft go
    // through.
    EXPECT_TRUE(
        preview->exampleAddress(q("review"), false).query().startsWith(q("theme=dark&kind=review&b=")));
    EXPECT_EQ(preview->linkAddress(q("cell")).path(), q("/design/link-preview"));
    EXPECT_EQ(preview->cellStyle(), q("closer"));
    preview->pickLinkStyle(q("cell"), q("signature"));
    // The picked style goes through the draft, so the preview shows it only after settling.
    stage.advance(300);
    ASSERT_TRUE(waitUntil([&] { return preview->cellStyle() == q("signature"); }));
    EXPECT_TRUE(preview->isServerPage(stage.server.url(q("/design/example"))));
    EXPECT_FALSE(preview->isServerPage(QUrl(q("https://elsewhere.test/"))));
}

} // namespace
} // namespace tarvik::settings::testing
