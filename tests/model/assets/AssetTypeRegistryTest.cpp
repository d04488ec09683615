/*
 * Drives AssetTypeRegistry through its loads with a scripted source in place of a real fetch, so
 * each test decides when and in which order answers arrive. A load starts a numbered fetch that
 * stays suspended until the test stores an answer under that number, and waiting on the load's
 * task then lets the registry publish. The fixture counts change signals next to the published
 * state, so a test can check both what changed and how often it was announced. Fetch numbers start
 * at 0 in each test, because each test gets its own source and registry.
 */
#include "../widgets/PayloadTesting.h"

#include "model/assets/AssetTypeRegistry.h"

#include <QCoreApplication>
#include <QObject>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <exception>
#include <map>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

// Answers each fetch when the test says so, in any order.
class ScriptedSource : public QObject, public AssetTypeSource {
    Q_OBJECT
  public:
    // A set error takes precedence: the fetch rethrows it and ignores the providers.
    struct Answer {
        std::vector<ProviderDefinition> providers;
        std::exception_ptr error;
    };

    // The call number is taken before the first suspension, so overlapping fetches keep the order
    // in which they were started.
    QCoro::Task<std::vector<ProviderDefinition>> fetchAssetTypes() override {
        const int call = m_calls++;
        // One signal wakes each waiting fetch, whichever call was answered, so the loop checks its
        // own number again and goes back to waiting if the answer was for another. An answer
        // stored beforehand skips the wait.
        while (!m_answers.count(call))
            co_await qCoro(this, &ScriptedSource::answered);
        const Answer a = m_answers.at(call);
        if (a.error)
            std::rethrow_exception(a.error);
        co_return a.providers;
    }

    // The answer must be in the map before the signal goes out, since a woken fetch looks there
    // first. Processing events afterwards lets queued work run before the test continues.
    void answer(int call, Answer a) {
        m_answers[call] = std::move(a);
        Q_EMIT answered();
        QCoreApplication::processEvents();
    }
    void succeed(int call, const char* providersJSON) {
        answer(call, {decodeJSON<std::vector<ProviderDefinition>>(providersJSON), {}});
    }
    // Templated so the exception is stored with its concrete type; taking a base class by value
    // would slice it.
    template <class E> void fail(int call, E error) { answer(call, {{}, std::make_exception_ptr(error)}); }
    // Counts fetches started, finished or not, so the newest one has the number calls() - 1.
    int calls() const { return m_calls; }

  Q_SIGNALS:
    void answered();

  private:
    int m_calls = 0;
    std::map<int, Answer> m_answers;
};

struct Counts {
    int providers = 0, loading = 0, error = 0;
};

// The first provider covers the three forms of views: two entries, key absent, and an empty list.
// Absent and empty must stay distinguishable after loading.
const char* kCatalogue = R"([
  {"id":"tarvik","name":"Tarvik","icon":"star","color":"F00","status":"active","authType":"none","assetTypes":[
    {"id":"note","name":"Note","namePlural":"Notes","description":"d","icon":"doc","fields":[],
     "views":[{"id":"doc","name":"Document","icon":"doc","widgetType":"document"},{"id":"list","name":"List","icon":"list","widgetType":"list"}]},
    {"id":"plain","name":"Plain","namePlural":"Plains","description":"d","icon":"i","fields":[]},
    {"id":"bare","name":"Bare","namePlural":"Bares","description":"d","icon":"i","fields":[],"views":[]}]},
  {"id":"gh","name":"Hub","icon":"h","color":"000","status":"coming_soon","authType":"oauth","assetTypes":[]}
])";

class AssetTypeRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QObject::connect(&registry, &AssetTypeRegistry::providersChanged, [this] { ++counts.providers; });
        QObject::connect(&registry, &AssetTypeRegistry::isLoadingChanged, [this] { ++counts.loading; });
        QObject::connect(&registry, &AssetTypeRegistry::lastErrorChanged, [this] { ++counts.error; });
    }
    // Relies on load() reaching the fetch before it returns. Only then is calls() - 1 the number
    // of this load's fetch and not of an earlier one.
    void loadWith(const char* providersJSON) {
        auto task = registry.load();
        source->succeed(source->calls() - 1, providersJSON);
        QCoro::waitFor(task);
    }

    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    // Declared after source because its initialiser uses it; members are built in declaration
    // order.
    AssetTypeRegistry registry{source};
    Counts counts;
};

TEST_F(AssetTypeRegistryTest, NothingAnswersBeforeTheFirstLoad) {
    EXPECT_FALSE(registry.assetType(QStringLiteral("tarvik"), QStringLiteral("note")));
    EXPECT_FALSE(registry.views(QStringLiteral("tarvik/note")));
    EXPECT_TRUE(registry.providers().empty());
    EXPECT_FALSE(registry.isLoading());
}

TEST_F(AssetTypeRegistryTest, LoadPublishesProvidersAndLookUps) {
    // The checks before the answer see the registry in mid-load, with the fetch still suspended.
    auto task = registry.load();
    EXPECT_TRUE(registry.isLoading());
    EXPECT_EQ(counts.loading, 1);
    EXPECT_EQ(counts.error, 1); // cleared at the start, even though it was already absent
    source->succeed(0, kCatalogue);
    QCoro::waitFor(task);

    EXPECT_FALSE(registry.isLoading());
    EXPECT_EQ(counts.providers, 1);
    EXPECT_EQ(counts.loading, 2);
    ASSERT_EQ(registry.providers().size(), 2u);
    EXPECT_EQ(registry.assetType(QStringLiteral("tarvik"), QStringLiteral("note"))->namePlural,
              QStringLiteral("Notes"));
    EXPECT_EQ(registry.views(QStringLiteral("tarvik/note"))->size(), 2u);
    // A type without a views key gives no value, while the empty list below gives a value holding
    // nothing.
    EXPECT_FALSE(registry.views(QStringLiteral("tarvik/plain")));
    ASSERT_TRUE(registry.views(QStringLiteral("tarvik/bare")));
    EXPECT_TRUE(registry.views(QStringLiteral("tarvik/bare"))->empty());
}

// The text is cut at the first slash after any leading ones, and the rest is the type id, slashes
// included. So "p//t" looks up "/t" under "p" and gives view 2, "p/t/u" looks up "t/u" and gives
// 3, and "//p/t" drops its leading slashes and gives 1. Text that leaves only one part, such as
// "p/" or "/t", finds nothing.
TEST_F(AssetTypeRegistryTest, ViewsSplitTheTypeTextOnce) {
    loadWith(
        R"([{"id":"p","name":"P","icon":"i","color":"c","status":"active","authType":"none","assetTypes":[
        {"id":"t","name":"T","namePlural":"Ts","description":"d","icon":"i","fields":[],"views":[{"id":"1","name":"a","icon":"i","widgetType":"list"}]},
        {"id":"/t","name":"T","namePlural":"Ts","description":"d","icon":"i","fields":[],"views":[{"id":"2","name":"b","icon":"i","widgetType":"list"}]},
        {"id":"t/u","name":"T","namePlural":"Ts","description":"d","icon":"i","fields":[],"views":[{"id":"3","name":"c","icon":"i","widgetType":"list"}]}]}])");
    struct Case {
        const char* text;
        std::optional<const char*> view;
    } cases[] = {
        {"p/t", "1"},         {"p//t", "2"},       {"p/t/u", "3"},
        {"//p/t", "1"},       {"t", std::nullopt}, {"p/", std::nullopt},
        {"/t", std::nullopt}, {"", std::nullopt},  {"q/t", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto views = registry.views(QString::fromUtf8(c.text));
        // Must be an assertion that stops the test: the check below dereferences both sides once
        // views has a value.
        ASSERT_EQ(views.has_value(), c.view.has_value()) << c.text;
        if (views) {
            EXPECT_EQ(views->at(0).id, QString::fromUtf8(*c.view)) << c.text;
        }
    }
}

// Provider and type ids share one key space joined by a dot: "a.b" with "c" and "a" with "b.c"
// both come to "a.b.c", so both look-ups return the later entry. The provider list itself keeps
// duplicates, and the third entry, with no types, does not remove those of the earlier "a".
TEST_F(AssetTypeRegistryTest, LaterEntriesWinSharedKeys) {
    loadWith(R"([
      {"id":"a.b","name":"1","icon":"i","color":"c","status":"active","authType":"none","assetTypes":[{"id":"c","name":"first","namePlural":"x","description":"d","icon":"i","fields":[]}]},
      {"id":"a","name":"2","icon":"i","color":"c","status":"active","authType":"none","assetTypes":[{"id":"b.c","name":"second","namePlural":"x","description":"d","icon":"i","fields":[]}]},
      {"id":"a","name":"3","icon":"i","color":"c","status":"active","authType":"none","assetTypes":[]}])");
    EXPECT_EQ(registry.providers().size(), 3u);
    EXPECT_EQ(registry.assetType(QStringLiteral("a.b"), QStringLiteral("c"))->name, QStringLiteral("second"));
    EXPECT_EQ(registry.assetType(QStringLiteral("a"), QStringLiteral("b.c"))->name, QStringLiteral("second"));
}

TEST_F(AssetTypeRegistryTest, FailureKeepsTheLastGoodCatalogue) {
    loadWith(kCatalogue);
    auto failing = registry.load();
    // Fetch 0 was used by loadWith, so this load waits on number 1.
    source->fail(1, UserFacingError(QStringLiteral("Invalid response from server")));
    QCoro::waitFor(failing);
    EXPECT_EQ(registry.lastError(), QStringLiteral("Invalid response from server"));
    EXPECT_FALSE(registry.isLoading());
    EXPECT_EQ(registry.providers().size(), 2u);
    EXPECT_TRUE(registry.views(QStringLiteral("tarvik/note")));

    auto next = registry.load();
    EXPECT_FALSE(registry.lastError()); // cleared as the load starts
    // For a decoding failure, lastError carries the description alone, without the coding path.
    source->fail(2, DecodingError(DecodingError::Kind::keyNotFound, {"1"},
                                  "No value associated with key \"status\"."));
    QCoro::waitFor(next);
    EXPECT_EQ(registry.lastError(), QStringLiteral("No value associated with key \"status\"."));
    EXPECT_EQ(registry.providers().size(), 2u);

    // An empty list is a successful answer, unlike the failures above, so it replaces the
    // catalogue and its look-ups.
    loadWith("[]");
    EXPECT_TRUE(registry.providers().empty());
    EXPECT_FALSE(registry.assetType(QStringLiteral("tarvik"), QStringLiteral("note")));
}

// Fetch 1 belongs to the newer load and is answered first. That ends the loading state although
// fetch 0 is still open, and the late empty list from fetch 0 must then be dropped, leaving two
// providers.
TEST_F(AssetTypeRegistryTest, AnOlderAnswerNeverReplacesANewerOne) {
    auto older = registry.load();
    auto newer = registry.load();
    source->succeed(1, kCatalogue);
    QCoro::waitFor(newer);
    EXPECT_FALSE(registry.isLoading());
    source->succeed(0, "[]");
    QCoro::waitFor(older);
    EXPECT_EQ(registry.providers().size(), 2u);
    EXPECT_FALSE(registry.isLoading());

    // The older one finishing first changes nothing: the newer one is still loading.
    auto first = registry.load();
    auto second = registry.load();
    // An outdated failure is dropped like an outdated success: it neither sets lastError nor ends
    // loading, which waits for fetch 3.
    source->fail(2, UserFacingError(QStringLiteral("Network error: timed out")));
    QCoro::waitFor(first);
    EXPECT_TRUE(registry.isLoading());
    EXPECT_FALSE(registry.lastError());
    source->succeed(3, "[]");
    QCoro::waitFor(second);
    EXPECT_FALSE(registry.isLoading());
    EXPECT_TRUE(registry.providers().empty());
}

// Signals are not suppressed when the value is unchanged. Each successful load announces providers
// once, loading twice (on and off) and error once, so two identical loads give 2, 4 and 2.
TEST_F(AssetTypeRegistryTest, EveryAssignmentSignals) {
    loadWith(kCatalogue);
    loadWith(kCatalogue);
    EXPECT_EQ(counts.providers, 2);
    EXPECT_EQ(counts.loading, 4);
    EXPECT_EQ(counts.error, 2);
}

} // namespace

#include "AssetTypeRegistryTest.moc"
