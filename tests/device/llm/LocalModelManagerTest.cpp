// The model manager over a runtime the test drives: the states a load passes through, reuse of the
// loaded model, switching models, bad ids, failures, late progress and loads that share one run.
#include "FakeModelRuntime.h"

#include "device/common/TaskProbe.h"
#include "device/llm/LocalModelManager.h"
#include "device/llm/MLXModelInfo.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::device::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using State = ModelDownloadState;
using testing::probe;

// The id the manager loads when ensureLoaded gets none.
const QString kDefault = u"mlx-community/Qwen3.5-2B-6bit"_s;
const QString kSmall = u"mlx-community/Qwen3.5-0.8B-MLX-4bit"_s;

class LocalModelManagerTest : public ::testing::Test {
  protected:
    // Every state the manager publishes, in order.
    std::vector<State> published;
    void SetUp() override {
        // The manager is also the context object, so the connection ends with it. The slot runs
        // directly within the signal, on the same thread, and so records the state as it was at
        // that publication.
        QObject::connect(&manager, &LocalModelManager::downloadStateChanged, &manager,
                         [this] { published.push_back(manager.downloadState()); });
    }
    // Progress reports are queued to the event loop, so a test has to drain it before it can see
    // them in the state.
    void drain() { QCoreApplication::processEvents(); }

    FakeModelRuntime runtime;
    LocalModelManager manager{runtime};
};

TEST_F(LocalModelManagerTest, FirstUseLoadsTheDefaultThroughDownloadingToReady) {
    EXPECT_EQ(manager.downloadState(), State::idle());
    // probe runs the coroutine up to its first suspension and returns, so the downloading state
    // can be checked before the load ends.
    auto loaded = probe(manager.ensureLoaded());
    ASSERT_EQ(runtime.loads.size(), 1u);
    EXPECT_EQ(runtime.loads[0]->modelId, kDefault);
    EXPECT_EQ(manager.downloadState(), State::downloading(0));
    EXPECT_FALSE(manager.loadedModel());

    runtime.loads[0]->progress(0.25);
    drain();
    EXPECT_EQ(manager.downloadState(), State::downloading(0.25));
    runtime.finish(0);
    ASSERT_TRUE(loaded->done);
    ASSERT_TRUE(*loaded->value);
    EXPECT_EQ(manager.loadedModel(), *loaded->value);
    EXPECT_EQ(manager.loadedModelId(), kDefault);
    // The whole list is compared, so a state published twice or an extra one in between fails too.
    EXPECT_EQ(published,
              (std::vector<State>{State::downloading(0), State::downloading(0.25), State::ready()}));
}

TEST_F(LocalModelManagerTest, TheLoadedIdIsReusedAndPublishesNothing) {
    runtime.loadsAtOnce = true;
    const auto first = testing::finish(manager.ensureLoaded(kSmall));
    // Forgets the states of the first load; what is recorded from here on comes from the second
    // call alone.
    published.clear();
    QSignalSpy model(&manager, &LocalModelManager::loadedModelChanged);
    const auto again = testing::finish(manager.ensureLoaded(kSmall));
    EXPECT_EQ(again, first);
    EXPECT_EQ(runtime.loads.size(), 1u);
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(model.count(), 0);
}

TEST_F(LocalModelManagerTest, AnotherIdDropsTheModelAtOnceThenLoadsIt) {
    runtime.loadsAtOnce = true;
    const auto first = testing::finish(manager.ensureLoaded(kSmall));
    runtime.loadsAtOnce = false;
    auto second = probe(manager.ensureLoaded(kDefault));
    // The old model goes when the switch begins, not when the new one is ready, so the two are not
    // held by the manager together. During the load there is no model to use.
    EXPECT_FALSE(manager.loadedModel());
    EXPECT_FALSE(manager.loadedModelId());
    EXPECT_EQ(manager.downloadState(), State::downloading(0));
    // Load 0 was the small model's, so the pending one is number 1.
    runtime.finish(1);
    ASSERT_TRUE(second->done);
    EXPECT_EQ(manager.loadedModelId(), kDefault);
    EXPECT_NE(manager.loadedModel(), first);
}

TEST_F(LocalModelManagerTest, AnIdWithoutANamespaceIsAnErrorState) {
    // An id needs exactly one owner and one name: the cases are a missing slash, an empty owner,
    // an empty name, too many parts, a path that climbs up, and nothing at all.
    for (const QString& id : {u"qwen"_s, u"/name"_s, u"owner/"_s, u"a/b/c"_s, u"owner/../x"_s, u""_s}) {
        SCOPED_TRACE(id.toStdString());
        auto loaded = probe(manager.loadModel(id));
        // No event loop ran in between: a bad id is refused within the call itself.
        ASSERT_TRUE(loaded->done);
        EXPECT_TRUE(loaded->error);
        EXPECT_EQ(manager.downloadState().kind, State::Kind::error);
        EXPECT_TRUE(manager.downloadState().errorText.contains(id))
            << manager.downloadState().errorText.toStdString();
        EXPECT_FALSE(manager.loadedModel());
        EXPECT_FALSE(manager.loadedModelId());
    }
    EXPECT_TRUE(runtime.loads.empty()) << "nothing reaches the runtime";
}

TEST_F(LocalModelManagerTest, AFailureAfterASuccessLeavesNoModel) {
    runtime.loadsAtOnce = true;
    testing::finish(manager.ensureLoaded(kSmall));
    runtime.loadsAtOnce = false;
    // loadModel starts a new run even for the id that is already loaded, where ensureLoaded would
    // return the model at hand. That is why a second load, number 1, exists to fail.
    auto failing = probe(manager.loadModel(kSmall));
    runtime.finish(1, u"disk full"_s);
    ASSERT_TRUE(failing->done);
    EXPECT_TRUE(failing->error);
    EXPECT_EQ(manager.downloadState(), State::error(u"disk full"_s));
    EXPECT_FALSE(manager.loadedModel());
    EXPECT_FALSE(manager.loadedModelId());
    // The next call starts again from the beginning.
    auto retry = probe(manager.ensureLoaded(kSmall));
    // Three runs: the success, the failure and this retry. The failed one is not taken for a load
    // still in progress that the retry could join.
    EXPECT_EQ(runtime.loads.size(), 3u);
    EXPECT_EQ(manager.downloadState(), State::downloading(0));
    runtime.finish(2);
    EXPECT_TRUE(retry->done);
}

TEST_F(LocalModelManagerTest, LateProgressIsIgnored) {
    auto loaded = probe(manager.loadModel(kSmall));
    ModelRuntime::Progress progress = runtime.loads[0]->progress;
    // A report queued before the end does not turn "ready" back into "downloading".
    progress(0.9);
    runtime.finish(0);
    drain();
    EXPECT_EQ(manager.downloadState(), State::ready());

    // Reports after the manager went are dropped.
    auto gone = std::make_unique<LocalModelManager>(runtime);
    auto pending = probe(gone->loadModel(kDefault));
    // Copied out before the manager goes, as a runtime would still hold it and call it later.
    ModelRuntime::Progress orphan = runtime.loads.back()->progress;
    gone.reset();
    orphan(0.5);
    drain();
    // The load ends after its manager is gone. The waiting coroutine must still complete, and
    // without touching the manager.
    runtime.finish(runtime.loads.size() - 1);
    EXPECT_TRUE(pending->done);
}

TEST_F(LocalModelManagerTest, TwoLoadsOfOneIdShareOneRun) {
    auto first = probe(manager.loadModel(kSmall));
    auto second = probe(manager.ensureLoaded(kSmall));
    // The second caller joins the load in progress, although one came through loadModel and the
    // other through ensureLoaded. Both get the same model, and the states are published once.
    ASSERT_EQ(runtime.loads.size(), 1u);
    runtime.finish(0);
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(*first->value, *second->value);
    EXPECT_EQ(published, (std::vector<State>{State::downloading(0), State::ready()}));
}

TEST(ModelDownloadState, EqualityIsCaseAndPayload) {
    EXPECT_EQ(State::downloading(0.5), State::downloading(0.5));
    EXPECT_NE(State::downloading(0.5), State::downloading(0.25));
    EXPECT_NE(State::downloading(0.5), State::ready());
    EXPECT_EQ(State::error(u"a"_s), State::error(u"a"_s));
    EXPECT_NE(State::error(u"a"_s), State::error(u"b"_s));
    EXPECT_EQ(State::idle(), State::idle());
}

TEST(ModelCatalog, FourModelsInOrderEachWithAGgufSource) {
    const auto& catalog = MLXModelInfo::catalog();
    ASSERT_EQ(catalog.size(), 4u);
    EXPECT_EQ(catalog[0].id, kSmall);
    EXPECT_FALSE(catalog[0].isVision);
    EXPECT_EQ(catalog[1].id, kDefault);
    EXPECT_EQ(catalog[1].size, u"~2.2 GB"_s);
    for (const auto& m : catalog) {
        // A catalogue id is not itself the place of the download: it is mapped to a GGUF source,
        // and an entry without one could be offered but not loaded.
        const auto source = ggufSourceFor(m.id);
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->startsWith(u"hf:unsloth/Qwen3.5-"_s)) << source->toStdString();
    }
    // An id outside the catalogue becomes its own source behind "hf:", provided it has an owner
    // and a name; "qwen" has no owner and so gets no source.
    EXPECT_EQ(ggufSourceFor(u"someone/tiny-GGUF"_s), u"hf:someone/tiny-GGUF"_s);
    EXPECT_FALSE(ggufSourceFor(u"qwen"_s));
}

} // namespace
} // namespace tarvik::device::test
