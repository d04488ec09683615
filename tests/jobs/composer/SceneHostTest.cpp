// The scene page's composer shares the page's cells, anchor chips and selection, and takes the
// page's requests to edit or schedule a job.
#include "ComposerFixture.h"

#include "jobs/composer/ComposerHost.h"
#include "jobs/composer/ComposerPages.h"

#include <QObject>

namespace tarvik::jobs::composer::test {

// A page that hosts a new-job composer, reduced to what it shares with it.

class FakeComposerHost : public QObject, public ComposerHost {
    Q_OBJECT

  public:
    // Shared with the composer, as the page's own list is; the page edits it in place.
    QString sceneId = u"s1"_s;
    store::SharedValue<std::vector<model::Asset>> assets;
    QString text;
    std::vector<model::AnchorRef> anchors;
    QSet<QString> selection;
    std::optional<QString> editRequest;
    std::optional<QString> sourceRequest;
    QStringList selectedJobs;

    QString composerSceneId() const override { return sceneId; }
    store::SharedValue<std::vector<model::Asset>> composerAssets() const override { return assets; }
    QString composerText() const override { return text; }
    void setComposerText(const QString& value) override {
        if (text == value)
            return;
        text = value;
        Q_EMIT composerTextChanged();
    }
    std::vector<model::AnchorRef> composerAnchors() const override { return anchors; }
    void setComposerAnchors(std::vector<model::AnchorRef> value) override {
        anchors = std::move(value);
        Q_EMIT anchorsChanged();
    }
    QSet<QString> composerSelection() const override { return selection; }
    void setComposerSelection(QSet<QString> ids) override {
        selection = std::move(ids);
        Q_EMIT selectionChanged();
    }
    std::optional<QString> takeEditScheduleJob() override { return std::exchange(editRequest, std::nullopt); }
    std::optional<QString> takeScheduleSourceJob() override {
        return std::exchange(sourceRequest, std::nullopt);
    }

    Q_INVOKABLE void selectJob(const QString& jobId) { selectedJobs << jobId; }
    void startNewJob(const model::WebViewMessage& first) override {
        selectedJobs << u"new"_s;
        firstMessage = first;
    }
    std::optional<model::WebViewMessage> firstMessage;

  Q_SIGNALS:
    void enrichedAssetsChanged();
    void composerTextChanged();
    void anchorsChanged();
    void selectionChanged();
    void scheduleRequestsChanged();
};

namespace {

using tarvik::testing::Response;

class SceneHostTest : public ComposerTest {
  protected:
    void SetUp() override {
        ComposerTest::SetUp();
        make();
        consentGiven();
        ComposerPages::instance().install([this](std::function<void(const QString&)> open) {
            return JobComposerServices{*store, *api, *cache, *auth, *drafts, app,        clock,
                                       {},     open, {},     {},    {},      jobs.get(), {}};
        });
    }
    void TearDown() override {
        ComposerPages::instance().install({});
        ComposerTest::TearDown();
    }
};

model::Asset scheduleCellFor(const char* jobId) {
    model::Asset a;
    a.id = u"cell-"_s + QString::fromUtf8(jobId);
    a.name = u"Digest"_s;
    a.type = u"tarvik/schedule"_s;
    a.externalId = QString::fromUtf8(jobId);
    a.fields = model::AnyCodableMap{{u"cron"_s, model::AnyCodable(u"0 9 * * 1"_s)},
                                    {u"prompt"_s, model::AnyCodable(u"Weekly digest"_s)}};
    return a;
}

TEST_F(SceneHostTest, ThePagesChipsSelectionAndRequestsReachTheComposer) {
    FakeComposerHost page;
    model::AnchorRef anchor;
    anchor.assetId = u"c1"_s;
    page.anchors = {anchor};
    page.selection = {u"c1"_s};
    page.assets = std::vector{scheduleCellFor("j1")};
    std::unique_ptr<JobComposerModel> c(ComposerPages::instance().makeSceneComposer(nullptr, &page, u"s1"_s));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->anchorCount(), 1);

    // A new job takes the page's chips and selection and clears them in the page.
    c->setInputText(u"Go"_s);
    c->submit();
    ASSERT_TRUE(page.firstMessage);
    EXPECT_EQ(page.firstMessage->assetIds, std::vector<QString>{u"c1"_s});
    EXPECT_TRUE(page.anchors.empty());
    EXPECT_TRUE(page.selection.isEmpty());
    EXPECT_EQ(page.selectedJobs, QStringList{u"new"_s});

    // The page asks to edit a scheduled job: the composer takes the request once.
    page.editRequest = u"j1"_s;
    Q_EMIT page.scheduleRequestsChanged();
    EXPECT_FALSE(page.editRequest);
    ASSERT_TRUE(c->isEditingSchedule());
    EXPECT_EQ(c->editingTitle(), u"Digest"_s);
    EXPECT_EQ(c->inputText(), u"Weekly digest"_s);

    // Its cell leaving the page ends the edit, though the page changes the list the composer shares.
    page.assets.edit().clear();
    Q_EMIT page.enrichedAssetsChanged();
    EXPECT_FALSE(c->isEditingSchedule());

    // The page asks to schedule an existing job: its prompt fills the input.
    server.respond(
        "GET", u"/api/jobs/j2"_s,
        Response::json(boost::json::object{
            {"job", boost::json::object{{"id", "j2"},
                                        {"user_id", "u1"},
                                        {"status", "active"},
                                        {"created_at", "2025-03-04T10:20:30Z"}}},
            {"messages",
             boost::json::array{boost::json::object{
                 {"id", "m1"}, {"role", "user"}, {"content", "Tidy the inbox"}, {"created_at", "t"}}}}}));
    page.sourceRequest = u"j2"_s;
    Q_EMIT page.scheduleRequestsChanged();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c->inputText() == u"Tidy the inbox"_s; }));
}

TEST_F(SceneHostTest, TheTextIsThePagesDraftOfItsSceneOnly) {
    FakeComposerHost page;
    page.text = u"Saved draft"_s;
    std::unique_ptr<JobComposerModel> c(ComposerPages::instance().makeSceneComposer(nullptr, &page, u"s1"_s));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->inputText(), u"Saved draft"_s) << "the page's draft is not in the composer";

    // Typing is the page's text; the page's own change (a restored draft, a suggestion) is the
    // composer's.
    c->setInputText(u"Typed"_s);
    EXPECT_EQ(page.text, u"Typed"_s);
    page.setComposerText(u"Plan it"_s);
    EXPECT_EQ(c->inputText(), u"Plan it"_s);

    // Once the page shows another scene, neither reaches the other: the last keys of this scene are
    // still saved as this scene's draft.
    page.sceneId = u"s2"_s;
    page.setComposerText(u"Other scene"_s);
    EXPECT_EQ(c->inputText(), u"Plan it"_s);
    c->setInputText(u"Late keys"_s);
    EXPECT_EQ(page.text, u"Other scene"_s);
    EXPECT_EQ(drafts->load(store::ComposerDraftStore::Context::scene(u"s1"_s)), u"Late keys"_s);
}

} // namespace
} // namespace tarvik::jobs::composer::test

#include "SceneHostTest.moc"
