// Writing rules: the row's summary, the draft's limit and ideas, and the saves.
#include "ProfileFixture.h"

#include "settings/personal/PersonRules.h"
#include "settings/personal/PersonRulesModel.h"

namespace tarvik::settings::personal {
namespace {

using namespace Qt::Literals::StringLiterals;
using profile::testing::run;

// Empty pieces are dropped before the rest are trimmed. "a\n \nb" splits into "a", " " and "b";
// the middle piece is not empty yet, so it survives, is trimmed to nothing and leaves two dots
// side by side.
TEST(RulesSummary, EveryLineBreakSplitsAndEmptyLinesGo) {
    const QString dot = u"  \u00B7  "_s;
    struct Case {
        const char* name;
        std::optional<QString> rules;
        QString summary;
    };
    // Absent and empty rules both read as not set, while text made only of spaces or line breaks
    // counts as set and gives an empty summary.
    const Case cases[] = {
        {"absent", std::nullopt, u"Not set. Teach Tarvik how you write."_s},
        {"empty", QString(), u"Not set. Teach Tarvik how you write."_s},
        {"the example", u"Be brief.\n\n  Use lists  \r\nNo jargon"_s,
         u"Be brief."_s + dot + u"Use lists"_s + dot + u"No jargon"_s},
        {"vertical tab, form feed, NEL, LS, PS", u"a\u000Bb\u000Cc\u0085d\u2028e\u2029f"_s,
         QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s}.join(dot)},
        {"a lone CR", u"a\rb"_s, u"a"_s + dot + u"b"_s},
        {"only spaces", u"   "_s, QString()},
        {"only line breaks", u"\n\r\n\n"_s, QString()},
        {"a blank line between two stays, emptied", u"a\n \nb"_s, u"a"_s + dot + dot + u"b"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::summary(c.rules), c.summary) << c.name;
}

TEST(RulesDraft, ChangesLimitAndIdeas) {
    EXPECT_FALSE(rules::hasChanges(u"Be brief.\n"_s, u"Be brief."_s));
    EXPECT_FALSE(rules::hasChanges(QString(), std::nullopt));
    EXPECT_TRUE(rules::hasChanges(u"x"_s, std::nullopt));

    // One character over the limit is cut. At exactly 4000 the result is no value, which means
    // nothing had to be cut, not that the text is empty.
    const QString long4001 = QString(4001, u'a');
    EXPECT_EQ(rules::cutToLimit(long4001)->size(), 4000);
    EXPECT_FALSE(rules::cutToLimit(QString(4000, u'a')).has_value());
    // Each turn adds an e and a combining accent: one visible character in two UTF-16 units, so
    // the text has 4001 characters in 8002 units.
    QString accents;
    for (int i = 0; i < 4001; ++i)
        accents += u"e\u0301"_s;
    const auto cut = rules::cutToLimit(accents);
    ASSERT_TRUE(cut);
    EXPECT_EQ(rules::characterCount(*cut), 4000) << "characters as a person sees them";
    // 7999 units are 3999 accented letters and one bare e, which makes 4000 characters. A limit
    // counted in units would wrongly cut this text.
    EXPECT_FALSE(rules::cutToLimit(accents.left(7999)).has_value());

    EXPECT_EQ(rules::availableIdeas(u"please no EM dashes ever"_s).size(), 5);
    EXPECT_TRUE(rules::availableIdeas(u"x"_s).contains(u"No em dashes."_s));
    EXPECT_TRUE(rules::availableIdeas(rules::allIdeas().join(u'\n')).isEmpty());

    // A blank draft is replaced by the idea, and trailing line breaks shrink to a single one, so
    // an added idea starts on its own line without a gap.
    EXPECT_EQ(rules::addIdea(u"  \n"_s, u"Short sentences."_s), u"Short sentences."_s);
    EXPECT_EQ(rules::addIdea(u"Be brief.\n\n\n"_s, u"Short sentences."_s), u"Be brief.\nShort sentences."_s);
}

class RulesModelTest : public profile::testing::ProfileTest {
  protected:
    QString account;
    std::unique_ptr<PersonRulesModel> model;
    void SetUp() override {
        ProfileTest::SetUp();
        auto user = profile::testing::userJSON("u1");
        user["rules"] = "Be brief.";
        account = addAccount(url(), "u1", "tok-1", user);
        start(account);
        model = std::make_unique<PersonRulesModel>(*auth, account, u"Be brief."_s);
    }
    // Counts the saves that reached the server, so zero shows that nothing was sent.
    qsizetype patches() const { return server.requestsTo("PATCH", u"/auth/me"_s).size(); }
};

TEST_F(RulesModelTest, ASaveKeepsTypingThatCameWhileItRan) {
    model->beginEditing();
    model->setDraft(u"Be brief.\nShort sentences."_s);
    bool done = false;
    // The lambda is a named local because a coroutine lambda reads its captures through the
    // closure object, which has to outlive the suspended coroutine.
    auto saving = [&]() -> QCoro::Task<void> {
        co_await model->saveTask(false);
        done = true;
    };
    // A QCoro task runs at once up to its first suspension, so the save is already under way on
    // the next line without a turn of the event loop.
    auto running = saving();
    EXPECT_TRUE(model->isSaving());
    model->setDraft(u"Be brief.\nShort sentences.\nNo jargon."_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return done; }));
    // The stored rules become the text that was sent, not the draft of the moment, so the third
    // line still counts as a change.
    EXPECT_EQ(model->rules(), u"Be brief.\nShort sentences."_s);
    EXPECT_EQ(model->draft(), u"Be brief.\nShort sentences.\nNo jargon."_s);
    EXPECT_TRUE(model->hasChanges());
    const auto sent = server.requestsTo("PATCH", u"/auth/me"_s).front().body;
    EXPECT_EQ(sent, QByteArray(R"({"rules":"Be brief.\nShort sentences."})"));
}

TEST_F(RulesModelTest, LeavingSavesOnlyAnEditedDraft) {
    // Stored rules over the limit are cut when the editor opens; that alone sends nothing.
    model = std::make_unique<PersonRulesModel>(*auth, account, QString(4100, u'r'));
    // Opening cuts the 4100 stored characters to 4000, so the draft differs from the rules without
    // any typing. Leaving therefore can't go by hasChanges() alone.
    model->beginEditing();
    EXPECT_EQ(model->count(), 4000);
    EXPECT_TRUE(model->atLimit());
    EXPECT_TRUE(model->hasChanges());
    model->endEditing();
    // Gives queued work a turn, so a save started by leaving could show up before the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(patches(), 0);

    model->beginEditing();
    model->setDraft(u"Plain words."_s);
    model->endEditing();
    // The request arrives before its reply is handled, so the wait also covers the end of the
    // save, when the rules are up to date.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return patches() == 1 && !model->isSaving(); }));
    EXPECT_EQ(model->rules(), u"Plain words."_s);
}

TEST_F(RulesModelTest, AFailedLeaveSaveIsShownOnTheRowAndTheDraftComesBack) {
    model->beginEditing();
    model->setDraft(u"Kept words."_s);
    // Without a stored token the save fails, which stands for a session that ended while the
    // editor was open.
    tokens.deleteToken(services::authkeys::tokenKey(account));
    model->endEditing();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !model->leaveError().isEmpty(); }));
    EXPECT_EQ(model->leaveError(), u"Session expired. Please sign in again."_s);
    EXPECT_EQ(model->rules(), u"Be brief."_s);
    // Reopening starts from the draft that failed, not from the stored rules, and the earlier
    // failure does not appear as an error in the editor.
    model->beginEditing();
    EXPECT_EQ(model->draft(), u"Kept words."_s);
    EXPECT_TRUE(model->saveError().isEmpty());
}

TEST_F(RulesModelTest, AFailedSaveShowsItsErrorUntilTheNextKeystroke) {
    model->beginEditing();
    model->setDraft(u"New."_s);
    tokens.deleteToken(services::authkeys::tokenKey(account));
    run(model->saveTask(false));
    EXPECT_EQ(model->saveError(), u"Session expired. Please sign in again."_s);
    EXPECT_EQ(model->draft(), u"New."_s);
    model->setDraft(u"New.!"_s);
    EXPECT_TRUE(model->saveError().isEmpty());
}

TEST_F(RulesModelTest, AFailedLoadKeepsTheRulesAndLogsOnce) {
    // The server's record now has no rules, so a load that works replaces "Be brief." with no
    // value.
    routes.addUser("tok-1", profile::testing::userJSON("u1"));
    run(model->loadTask());
    EXPECT_FALSE(model->rules().has_value()) << "the server has none now";
    tokens.deleteToken(services::authkeys::tokenKey(account));
    model = std::make_unique<PersonRulesModel>(*auth, account, u"Host's."_s);
    run(model->loadTask());
    EXPECT_EQ(model->rules(), u"Host's."_s);
    // Two loads ran, and only the one without a token failed, hence one line in the log.
    EXPECT_EQ(log->matching(u"Failed to load rules: "_s).size(), 1u);
}

} // namespace
} // namespace tarvik::settings::personal
