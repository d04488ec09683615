// The "local_llm_generate" tool over a runtime the test scripts: the still-downloading answer, the
// inputs it reads, the messages and image it hands on, the character bound and its stop, failures.
#include "FakeModelRuntime.h"

#include "device/common/TaskProbe.h"
#include "device/llm/LocalLLMTool.h"
#include "device/llm/LocalModelManager.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace tarvik::device::test {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace json = boost::json;

// Encodes a small PNG in memory, with no data prefix and no line breaks: toBase64 adds neither.
// The image test depends on that, since its refused variants are made by adding one of the two.
QString pngBase64() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

class LocalLLMToolTest : public ::testing::Test {
  protected:
    // The defaults let a call run through without further scripting: a load ends as soon as it is
    // asked for, and a generation streams three chunks that join to "Hello, world". Tests override
    // either before they call run.
    void SetUp() override {
        runtime.loadsAtOnce = true;
        runtime.chunks = {u"Hello"_s, u", "_s, u"world"_s};
    }
    // Drives the tool's coroutine to its end and returns the result. The permission callback notes
    // the id it was asked about and answers with allowModels as it stands at that moment, so a
    // test can change the answer between two runs.
    LocalToolResult run(json::object input) {
        return testing::finish(
            localLLMGenerate(manager, runtime, std::move(input), [this](QString id) -> QCoro::Task<bool> {
                asked.push_back(id);
                co_return allowModels;
            }));
    }
    // Reads the reply from the tool's JSON output. An error message in its place is not JSON, so
    // parse throws and the test fails instead of comparing wrong text.
    static QString text(const LocalToolResult& r) {
        const json::value v = json::parse(r.output.toStdString());
        return QString::fromStdString(std::string(v.at("text").as_string()));
    }

    // Declared before the manager, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the runtime outlives the manager.
    FakeModelRuntime runtime;
    LocalModelManager manager{runtime};
    bool allowModels = false;
    std::vector<QString> asked;
};

// A model the program does not offer is loaded (so downloaded) only once the person allowed it; an
// offered one, or one already loaded, is not asked about.
TEST_F(LocalLLMToolTest, AModelFromOutsideTheOfferedOnesWaitsForThePersonsAllowance) {
    // allowModels is still false here, so the tool asks once and then refuses.
    const LocalToolResult refused = run({{"prompt", "hi"}, {"model", "attacker-org/evil-model-GGUF"}});
    EXPECT_EQ(
        refused,
        LocalToolResult::failure(
            u"Local LLM failed: the person did not allow downloading the model attacker-org/evil-model-GGUF"_s,
            u"permission"_s));
    EXPECT_EQ(asked, std::vector<QString>{u"attacker-org/evil-model-GGUF"_s});
    EXPECT_FALSE(manager.loadedModelId());
    // This id is in the catalogue, so it runs although allowModels is still false, and the count
    // of questions stays at 1.
    EXPECT_FALSE(run({{"prompt", "hi"}, {"model", "mlx-community/Qwen3.5-0.8B-MLX-4bit"}}).isError);
    EXPECT_EQ(asked.size(), 1u);
    allowModels = true;
    EXPECT_FALSE(run({{"prompt", "hi"}, {"model", "someone/tiny-GGUF"}}).isError);
    EXPECT_EQ(manager.loadedModelId(), std::optional<QString>(u"someone/tiny-GGUF"_s));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(run({{"prompt", "again"}, {"model", "someone/tiny-GGUF"}}).isError);
    EXPECT_EQ(asked.size(), 2u); // the loaded one is not asked about again
}

TEST_F(LocalLLMToolTest, WhileDownloadingItRefusesWithTheCutPercentage) {
    runtime.loadsAtOnce = false;
    // probe starts the load without waiting for it, which leaves the manager in its downloading
    // state while the tool is called.
    auto loading = testing::probe(manager.loadModel(u"mlx-community/Qwen3.5-2B-6bit"_s));
    runtime.loads[0]->progress(0.457);
    // The progress report reaches the manager through the event loop; without this the state would
    // still say 0.
    QCoreApplication::processEvents();
    // The second input has no prompt and still gets the downloading answer, so that check comes
    // before the one for the prompt. 0.457 is shown as 45%: the fraction is cut, not rounded to
    // 46.
    for (const json::object& input : {json::object{{"prompt", "hi"}}, json::object{}}) {
        const LocalToolResult r = run(input);
        EXPECT_TRUE(r.isError);
        EXPECT_EQ(r.output, u"Model is still downloading (45%). Please try again shortly."_s);
    }
    EXPECT_EQ(runtime.loads.size(), 1u) << "no second load starts";
    // Ends the load left open above, so its coroutine does not stay suspended when the fixture
    // goes.
    runtime.finish(0);
}

TEST_F(LocalLLMToolTest, APromptIsRequiredText) {
    for (const json::object& input : {json::object{}, json::object{{"prompt", ""}},
                                      json::object{{"prompt", 42}}, json::object{{"prompt", nullptr}}}) {
        SCOPED_TRACE(json::serialize(input));
        const LocalToolResult r = run(input);
        EXPECT_TRUE(r.isError);
        EXPECT_EQ(r.output, u"Missing required field: prompt"_s);
    }
    // The prompt is checked before the model is touched, so a malformed call cannot set off a
    // download.
    EXPECT_TRUE(runtime.loads.empty());
}

TEST_F(LocalLLMToolTest, MessagesAndFixedSampling) {
    const LocalToolResult r = run({{"prompt", "Sum up"}, {"system", "Be brief"}});
    ASSERT_FALSE(r.isError) << r.output.toStdString();
    EXPECT_EQ(text(r), u"Hello, world"_s);
    ASSERT_EQ(runtime.requests.size(), 1u);
    const GenerationRequest& sent = runtime.requests[0];
    // The system message has to come before the user's; the comparison covers order as well as
    // content.
    EXPECT_EQ(sent.messages,
              (std::vector<ChatMessage>{{u"system"_s, u"Be brief"_s}, {u"user"_s, u"Sum up"_s}}));
    EXPECT_EQ(sent.parameters.temperature, 0.7);
    EXPECT_EQ(sent.parameters.topP, 1.0);
    EXPECT_EQ(sent.parameters.topK, 0);
    EXPECT_EQ(sent.parameters.minP, 0.0);
    // No model was named in the input, so this is the default one.
    EXPECT_EQ(runtime.loads[0]->modelId, u"mlx-community/Qwen3.5-2B-6bit"_s);

    // An empty (or non-text) system prompt is not sent.
    run({{"prompt", "Sum up"}, {"system", ""}});
    run({{"prompt", "Sum up"}, {"system", 3}});
    // The fake keeps its requests across runs: index 0 is the call with "Be brief", 1 the empty
    // system text, 2 the number.
    EXPECT_EQ(runtime.requests[1].messages, (std::vector<ChatMessage>{{u"user"_s, u"Sum up"_s}}));
    EXPECT_EQ(runtime.requests[2].messages, (std::vector<ChatMessage>{{u"user"_s, u"Sum up"_s}}));
}

TEST_F(LocalLLMToolTest, TheCharacterBoundStopsTheGeneration) {
    runtime.chunks = {u"ab"_s, u"cd"_s, u"ef"_s, u"gh"_s};
    struct Case {
        json::value maxTokens; // null: absent
        const char* text;
        bool stopped;
    };
    // The bound is compared after a whole chunk was added, so the text can run past it. With 3,
    // "ab" counts 2 and goes on, "cd" makes 4 and stops, giving "abcd". Zero and negative bounds
    // still let the first chunk through. 2.0 is taken as the integer 2, while "2" and 2.5 are
    // ignored as if absent.
    for (const Case& c :
         {Case{3, "abcd", true}, Case{4, "abcd", true}, Case{0, "ab", true}, Case{-5, "ab", true},
          Case{100, "abcdefgh", false}, Case{json::value("2"), "abcdefgh", false},
          Case{2.5, "abcdefgh", false}, Case{2.0, "ab", true}, Case{nullptr, "abcdefgh", false}}) {
        SCOPED_TRACE(json::serialize(c.maxTokens));
        // The counter belongs to the fixture's runtime and would otherwise carry over from the
        // case before.
        runtime.stops = 0;
        json::object input{{"prompt", "go"}};
        if (!c.maxTokens.is_null())
            input["max_tokens"] = c.maxTokens;
        const LocalToolResult r = run(input);
        EXPECT_EQ(text(r), QString::fromUtf8(c.text));
        EXPECT_EQ(runtime.stops, c.stopped ? 1 : 0) << "the runtime is told to stop at the bound";
    }
}

TEST_F(LocalLLMToolTest, CharactersAreWhatAPersonSees) {
    // "é" as e + combining accent, a flag of two code points and a family emoji: one character each.
    const QString accent = u"e\u0301"_s;
    const QString flag = u"\U0001F1E9\U0001F1EA"_s;
    runtime.chunks = {accent, flag, u"x"_s, u"y"_s};
    // The accent counts 1 and the flag makes 2, which stops before "x". Counted in UTF-16 units,
    // the accented letter alone would already be 2 and the flag would be lost.
    EXPECT_EQ(text(run({{"prompt", "go"}, {"max_tokens", 2}})), accent + flag);
    // A combining mark in the next chunk joins the last character instead of counting anew.
    runtime.chunks = {u"ab"_s, u"\u0301"_s, u"c"_s, u"d"_s};
    // "ab" is 2, the mark leaves it at 2, "c" makes 3 and stops. Adding up the counts of separate
    // chunks would reach 3 at the mark and lose the "c", so the count has to be taken over the
    // joined text.
    EXPECT_EQ(text(run({{"prompt", "go"}, {"max_tokens", 3}})), u"ab\u0301c"_s);
    EXPECT_EQ(graphemeCount(u"ab\u0301c"_s), 3);
}

TEST_F(LocalLLMToolTest, OnlyAStrictBase64ImageIsCarried) {
    const QString png = pngBase64();
    struct Case {
        QString image;
        bool carried;
    };
    for (const Case& c : {Case{png, true}, Case{u"data:image/png;base64,"_s + png, false},
                          Case{png.left(8) + u"\n"_s + png.mid(8), false}, Case{u"bm90IGFuIGltYWdl"_s, false},
                          Case{u"!!!!"_s, false}}) {
        SCOPED_TRACE(c.image.left(30).toStdString());
        const LocalToolResult r = run({{"prompt", "what is it"}, {"image_base64", c.image.toStdString()}});
        // An unusable image does not fail the call: the prompt is still sent, only without the
        // image.
        EXPECT_FALSE(r.isError);
        EXPECT_EQ(runtime.requests.back().image.has_value(), c.carried);
    }
}

TEST_F(LocalLLMToolTest, FailuresAreLocalLLMFailed) {
    const LocalToolResult bad = run({{"prompt", "hi"}, {"model", "qwen"}});
    EXPECT_TRUE(bad.isError);
    EXPECT_TRUE(bad.output.startsWith(u"Local LLM failed: Invalid repository id \"qwen\""_s))
        << bad.output.toStdString();
    EXPECT_EQ(manager.downloadState().kind, ModelDownloadState::Kind::error);

    runtime.generateFailure = u"context overflow"_s;
    // The generation is reached although the load before it failed, so an error state does not
    // block the next call.
    const LocalToolResult failed = run({{"prompt", "hi"}});
    EXPECT_EQ(failed.output, u"Local LLM failed: context overflow"_s);

    // Both are cleared so that the generation succeeds with no chunk at all. That is an empty
    // text, not a failure.
    runtime.generateFailure.reset();
    runtime.chunks.clear();
    const LocalToolResult empty = run({{"prompt", "hi"}});
    EXPECT_FALSE(empty.isError);
    EXPECT_EQ(empty.output, u"{\"text\":\"\"}"_s);
}

} // namespace
} // namespace tarvik::device::test
