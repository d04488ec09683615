// Composer drafts: stored per account and composer, removed when blank, merged back from the
// unsent-job draft, and saved a second after the last change.

#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"

#include "model/core/Settings.h"
#include "services/ServerConfig.h"

#include <QTemporaryDir>

#include <boost/json.hpp>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace tarvik;
using namespace tarvik::store;
using Context = ComposerDraftStore::Context;
using services::ServerConfig;

namespace {
QString q(const char* text) {
    return QString::fromUtf8(text);
}
} // namespace

// The members depend on the order of their declaration: the settings need the directory, and the
// store needs the settings and the clock. They are destroyed in reverse, so nothing outlives what
// it uses.
class ComposerDraftTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    model::Settings defaults{dir.path(), model::Settings::Kind::shared};
    model::ManualClock clock{model::TKDate::fromReference(800000000.5)};
    std::optional<QString> userId;
    // The function reads userId at the time of the call, so a test can sign a user in after the
    // store was built.
    ComposerDraftStore store{defaults, clock, [this] { return userId; }};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Tests start with u1 as the active account, and the keys of drafts depend on it until a
        // test changes or removes this setting.
        defaults.setText(ServerConfig::activeAccountKey, q("https://a.example|u1"));
    }
    // Gives the raw bytes under the key for the account active at the moment. Unlike load, it
    // tells a value that cannot be read from one that is not there.
    std::optional<QByteArray> stored(const Context& c) const { return defaults.data(store.key(c)); }
};

TEST_F(ComposerDraftTest, ContextTextsAndKeys) {
    const struct {
        Context context;
        const char* text;
    } cases[] = {
        {Context::scene(q("s1")), "scene:s1:job-composer"},
        {Context::job(q("s1"), q("j1")), "scene:s1:job:j1:follow-up"},
        {Context::unsentJob(q("s1")), "scene:s1:unsent-job"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.context.text(), q(c.text));
        const QString key = store.key(c.context);
        EXPECT_EQ(key, q("tarvik_composer_draft_") + ServerConfig::serverKey(q("https://a.example|u1")) +
                           q("_") + ServerConfig::serverKey(q(c.text)));
        // The prefix has 22 characters and the separator one, which leaves 24 for the two
        // serverKey parts. The length stays 47 although the context texts differ in length.
        EXPECT_EQ(key.size(), 47);
    }
}

TEST_F(ComposerDraftTest, TextIsStoredAsTypedAndBlankTextRemovesIt) {
    const auto c = Context::scene(q("s1"));
    store.save(q("  hello world \n"), c);
    // The spaces and the line break at the ends must survive; trimming is for deciding whether a
    // text is blank, not for changing it.
    EXPECT_EQ(store.load(c), q("  hello world \n"));
    // Keys as spelled, the time as seconds since 2001.
    const QByteArray bytes = *stored(c);
    // Both sides are parsed, so the order of the keys does not matter. The key stays updatedAt
    // here, unlike the snake_case keys of the cache files.
    EXPECT_EQ(boost::json::parse(bytes.toStdString()),
              boost::json::parse(R"({"text":"  hello world \n","updatedAt":800000000.5})"));

    // Saving blank text takes the key away altogether, so no empty draft is left behind to be
    // loaded.
    store.save(q(" \n\t "), c);
    EXPECT_FALSE(stored(c));
    EXPECT_EQ(store.load(c), std::nullopt);
}

TEST_F(ComposerDraftTest, UnreadableValuesLoadAsNothingAndStay) {
    const auto c = Context::job(q("s1"), q("j1"));
    // In turn: text that is not JSON, a missing updatedAt, a text of the wrong kind, and a
    // well-formed draft that holds nothing but spaces.
    const QByteArray cases[] = {"not json", R"({"text":"x"})", R"({"text":1,"updatedAt":0})",
                                R"({"text":"   ","updatedAt":0})"};
    for (const QByteArray& value : cases) {
        defaults.setData(store.key(c), value);
        EXPECT_EQ(store.load(c), std::nullopt) << value.constData();
        // Loading has no side effect on the settings: the bytes are unchanged even when they are
        // of no use.
        EXPECT_EQ(stored(c), value);
    }
    // A text under the key is not a draft either.
    defaults.setText(store.key(c), q(R"({"text":"x","updatedAt":0})"));
    EXPECT_EQ(store.load(c), std::nullopt);
}

// The order of preference is the active account, then the current server with the user id, then
// the current server with the word anonymous.
TEST_F(ComposerDraftTest, AccountTextPreference) {
    const QString server = ServerConfig::currentServerURL(defaults);
    EXPECT_EQ(store.accountText(), q("https://a.example|u1"));
    defaults.remove(ServerConfig::activeAccountKey);
    EXPECT_EQ(store.accountText(), server + q("|anonymous"));
    userId = q("u7");
    // The same store gives a new answer once userId is set, so the text is worked out per call and
    // not remembered.
    EXPECT_EQ(store.accountText(), server + q("|u7"));
}

// One store and one context are used throughout; only the active account setting changes. As the
// account is part of the key, switching back must find the earlier draft untouched.
TEST_F(ComposerDraftTest, AccountsKeepSeparateDrafts) {
    const auto c = Context::scene(q("s1"));
    store.save(q("from u1"), c);
    defaults.setText(ServerConfig::activeAccountKey, q("https://a.example|u2"));
    EXPECT_EQ(store.load(c), std::nullopt);
    store.save(q("from u2"), c);
    defaults.remove(ServerConfig::activeAccountKey);
    // Without an account the drafts of u1 and u2 are both out of reach, as the key now comes from
    // the anonymous text.
    EXPECT_EQ(store.load(c), std::nullopt);
    store.save(q("anonymous"), c);
    EXPECT_EQ(store.key(c),
              q("tarvik_composer_draft_") +
                  ServerConfig::serverKey(ServerConfig::currentServerURL(defaults) + q("|anonymous")) +
                  q("_") + ServerConfig::serverKey(c.text()));
    defaults.setText(ServerConfig::activeAccountKey, q("https://a.example|u1"));
    EXPECT_EQ(store.load(c), q("from u1"));
    defaults.setText(ServerConfig::activeAccountKey, q("https://a.example|u2"));
    EXPECT_EQ(store.load(c), q("from u2"));
}

TEST_F(ComposerDraftTest, RestoringTheUnsentJobDraft) {
    const auto unsent = Context::unsentJob(q("s1"));
    const auto composer = Context::scene(q("s1"));

    EXPECT_EQ(store.restoreUnsentJobDraft(q("s1")), std::nullopt);

    store.save(q("A"), unsent);
    store.save(q("B"), composer);
    // The unsent text goes first, then a blank line, then what was in the composer. The result is
    // both returned and stored as the composer's draft.
    EXPECT_EQ(store.restoreUnsentJobDraft(q("s1")), q("A\n\nB"));
    EXPECT_EQ(store.load(composer), q("A\n\nB"));
    // The unsent draft must go once it is merged, or a second restore would put A in front again.
    EXPECT_FALSE(stored(unsent));

    store.save(q("A"), unsent);
    // Saving an empty text removes the composer's draft, so the merge has one side only and must
    // not add a blank line.
    store.save(QString(), composer);
    EXPECT_EQ(store.restoreUnsentJobDraft(q("s1")), q("A"));
    EXPECT_EQ(store.load(composer), q("A"));
    EXPECT_FALSE(stored(unsent));
    // Another scene's drafts are untouched.
    store.save(q("other"), Context::unsentJob(q("s2")));
    // The composer still holds A at this point, so nullopt means there was nothing to restore, not
    // that the composer is empty.
    EXPECT_EQ(store.restoreUnsentJobDraft(q("s1")), std::nullopt);
    EXPECT_EQ(store.load(Context::unsentJob(q("s2"))), q("other"));
}

class ComposerDraftSaverTest : public ComposerDraftTest {
  protected:
    // Being a member of the derived class, the saver is built after the store and clock it uses
    // and destroyed before them.
    ComposerDraftSaver saver{store, clock};
};

// The changes come at 0, 400 and 800 ms, so the save is due at 1800 ms. At 1799 ms nothing may be
// stored, although more than a second has passed since the first change: each change starts the
// wait anew.
TEST_F(ComposerDraftSaverTest, SavesOnceASecondAfterTheLastChange) {
    const auto c = Context::scene(q("s1"));
    saver.schedule(q("h"), c);
    clock.advance(400ms);
    saver.schedule(q("he"), c);
    clock.advance(400ms);
    saver.schedule(q("hey"), c);
    clock.advance(999ms);
    EXPECT_FALSE(stored(c));
    EXPECT_TRUE(saver.hasPending());
    clock.advance(1ms);
    EXPECT_EQ(store.load(c), q("hey"));
    EXPECT_FALSE(saver.hasPending());

    // Nothing else is saved later: removing the draft by hand stays removed.
    defaults.remove(store.key(c));
    clock.advance(5s);
    EXPECT_FALSE(stored(c));
}

TEST_F(ComposerDraftSaverTest, FlushSavesAtOnceAndEndsTheWait) {
    const auto c = Context::job(q("s1"), q("j1"));
    saver.flush(); // nothing pending: nothing happens
    EXPECT_FALSE(stored(c));
    saver.schedule(q("draft"), c);
    saver.flush();
    EXPECT_EQ(store.load(c), q("draft"));
    // Removing the draft by hand makes a late write visible. If flush left the wait running, the
    // draft would be back after the two seconds.
    defaults.remove(store.key(c));
    clock.advance(2s);
    EXPECT_FALSE(stored(c));

    // A blank text pending removes the stored draft when it is saved.
    store.save(q("old"), c);
    saver.schedule(q("  "), c);
    clock.advance(1s);
    EXPECT_FALSE(stored(c));
}

TEST_F(ComposerDraftSaverTest, SwitchingComposersKeepsThePendingDraft) {
    const auto jobContext = Context::job(q("s1"), q("j1"));
    const auto sceneContext = Context::scene(q("s1"));
    saver.schedule(q("job text"), jobContext);
    clock.advance(300ms);
    // Scheduling for another composer first saves the pending text under its own context, at once
    // and without waiting for its second. The new text then waits a full second of its own, from
    // 300 ms to 1300 ms.
    saver.schedule(q("scene text"), sceneContext);
    EXPECT_EQ(store.load(jobContext), q("job text"));
    EXPECT_FALSE(stored(sceneContext));
    clock.advance(1s);
    EXPECT_EQ(store.load(sceneContext), q("scene text"));
}

TEST_F(ComposerDraftTest, SaverGoneBeforeItsWaitEnds) {
    const auto c = Context::scene(q("s1"));
    {
        // A saver in an inner scope is needed because the one of the other fixture lives until the
        // test ends, so the plain fixture is used here.
        ComposerDraftSaver saver{store, clock};
        saver.schedule(q("unsaved"), c);
    }
    clock.advance(2s); // the wait resumes and must not touch the saver
    // Destroying the saver drops the pending text and does not save it. An owner that wants to
    // keep it has to call flush first.
    EXPECT_FALSE(stored(c));
}
