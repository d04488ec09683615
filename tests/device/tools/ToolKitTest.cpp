/*
 * Drives a TarvikToolKit on a clock that moves only when a test advances it, so time limits,
 * overlapping calls and logged durations come out as exact numbers. A test registers a provider
 * made of small handlers, invokes a tool through probe, advances the clock if the handler sleeps,
 * and then compares the result and the log lines. The fixture sends the log to a captured one,
 * which also receives the lines of kits that a test builds for itself. Two tests at the start need
 * no kit: they fix the words of the errors and the JSON form of the manifests.
 */
#include "device/common/TaskProbe.h"
#include "support/CapturedLog.h"

#include "device/tools/TarvikToolKit.h"
#include "model/core/Clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

// A record with one required field, for the typed adapter.
struct NeedsName {
    QString name;
    TK_RECORD(NeedsName, TK_FIELD(name, required))
};
struct NoFields {
    // Looks at nothing in the input, so decoding cannot fail for a tool that takes this.
    static NoFields decode(const model::ValueReader&) { return {}; }
};

// A handler that sleeps on the test's clock, then answers {"n": its run number}; counts its runs.
struct SleepyTool {
    model::ManualClock* clock;
    int runs = 0;
    // The handler keeps a pointer to this object, so the object has to stay where it is until the
    // last run has started and counted itself.
    ToolHandler handler(model::Clock::Duration sleep) {
        return [this, sleep](JSONObject, ToolCallContext) -> QCoro::Task<JSONObject> {
            // The number is taken before the sleep, because another run may raise the counter
            // meanwhile. Two overlapping runs answer 1 and 2; reading the counter after the sleep
            // would make both answer 2.
            const int run = ++runs;
            co_await clock->sleep(sleep);
            JSONObject out;
            out["n"] = run;
            co_return out;
        };
    }
};

ToolHandler answering(QString text) {
    return [text](JSONObject, ToolCallContext) -> QCoro::Task<JSONObject> {
        JSONObject out;
        out["from"] = text.toStdString();
        co_return out;
    };
}

// A failure carries plain text and a success a JSON object; this turns either into one string that
// a test can compare.
QString outputText(const ToolResult& r) {
    if (const auto* text = std::get_if<QString>(&r.output))
        return *text;
    return QString::fromUtf8(
        model::JSONEncoder::serialize(boost::json::value(std::get<JSONObject>(r.output))));
}

class ToolKitTest : public ::testing::Test {
  protected:
    void SetUp() override { model::setLogSink(log); }
    // The sink is set for the model library and not for this kit, so it has to be cleared or it
    // would outlast the test.
    void TearDown() override { model::setLogSink(nullptr); }

    std::optional<ToolResult> call(const QString& name, JSONObject input = {}, const QString& id = u"c1"_s) {
        auto p = probe(kit.invoke(name, std::move(input), id));
        EXPECT_TRUE(p->done);
        if (p->error)
            std::rethrow_exception(p->error);
        // There are two layers: the outer value is missing while the task has not finished, the
        // inner one when no such tool is registered. An exception is thrown again above, so it
        // cannot pass for an unknown tool.
        return p->value ? *p->value : std::nullopt;
    }

    std::shared_ptr<tarvik::testing::CapturedLog> log = std::make_shared<tarvik::testing::CapturedLog>();
    model::ManualClock clock;
    TarvikToolKit kit{clock};
};

TEST(ToolRecordsTest, ErrorWordsMessagesAndHelp) {
    EXPECT_EQ(ToolError::timedOut(u"t"_s, 60.0).message(), u"Tool 't' timed out after 60s"_s);
    // Seconds are cut and not rounded: 1.5 gives 1, where rounding would give 2.
    EXPECT_EQ(ToolError::timedOut(u"t"_s, 1.5).message(), u"Tool 't' timed out after 1s"_s);
    EXPECT_EQ(ToolError::unknownTool(u"x"_s).message(), u"Unknown tool: x"_s);
    const auto denied = ToolError::permissionDenied(u"no"_s, u"https://help"_s);
    EXPECT_EQ(denied.errorType(), u"permission"_s);
    EXPECT_EQ(denied.message(), u"no"_s);
    EXPECT_EQ(denied.helpUrl(), u"https://help"_s);
    EXPECT_EQ(ToolError::notFound(u"m"_s).errorType(), u"not_found"_s);
    EXPECT_EQ(ToolError::invalidInput(u"m"_s).errorType(), u"invalid_input"_s);
    EXPECT_FALSE(ToolError::internal(u"m"_s).helpUrl());
}

TEST(ToolRecordsTest, ManifestsTruncateSecondsAndReadBack) {
    // The handlers can stay empty, as a manifest takes the name and the time limit of a tool and
    // does not run it.
    const ToolProvider provider{
        u"p/x"_s, u"X"_s, u"terminal"_s, {Tool{u"a"_s, 305.0, {}}, Tool{u"b"_s, 0.5, {}}}};
    const ProviderManifest manifest = ProviderManifest::of(provider);
    const QByteArray json = model::plainJSONEncoder().encode(manifest);
    EXPECT_EQ(
        json,
        R"({"type":"p/x","displayName":"X","icon":"terminal","tools":[{"name":"a","timeoutSeconds":305},{"name":"b","timeoutSeconds":0}]})");
    // Equality shows that the seconds are already cut in the manifest and not just in its JSON:
    // had it kept 0.5, the 0 read back would differ from it.
    EXPECT_EQ(model::plainJSONDecoder().decode<ProviderManifest>(json), manifest);
    // A missing timeoutSeconds is an error and is not filled in with a default.
    EXPECT_THROW(model::plainJSONDecoder().decode<ToolManifest>(QByteArray(R"({"name":"a"})")),
                 model::DecodingError);
}

TEST_F(ToolKitTest, TypedToolsWrapWhatIsNotAnObjectAndReportDecodingAsInternal) {
    std::function<QCoro::Task<std::vector<qint64>>(NoFields, ToolCallContext)> list =
        [](NoFields, ToolCallContext) -> QCoro::Task<std::vector<qint64>> {
        co_return std::vector<qint64>{1, 2};
    };
    std::function<QCoro::Task<QString>(NeedsName, ToolCallContext)> echo =
        [](NeedsName in, ToolCallContext) -> QCoro::Task<QString> { co_return in.name; };
    kit.registerProvider(
        {u"p"_s,
         u"P"_s,
         u"i"_s,
         {Tool::typed(u"list"_s, 30, std::move(list)), Tool::typed(u"echo"_s, 30, std::move(echo))}});

    // The handler returns a list, but a tool's output has to be an object, so the list is put
    // under "result". The string below is treated the same way.
    EXPECT_EQ(outputText(*call(u"list"_s)), uR"({"result":[1,2]})"_s);
    JSONObject named;
    named["name"] = "Ada";
    // The record does not declare this field; it is passed over and does not make the call fail.
    named["other"] = true;
    EXPECT_EQ(outputText(*call(u"echo"_s, named)), uR"({"result":"Ada"})"_s);

    const ToolResult missing = *call(u"echo"_s, JSONObject{});
    EXPECT_TRUE(missing.isError);
    // Input that does not decode counts as internal, unlike the invalid_input that a handler can
    // throw itself. Only the start of the text is compared, as the rest is the decoder's wording.
    EXPECT_EQ(missing.errorType, u"internal"_s);
    EXPECT_TRUE(outputText(missing).startsWith(u"Tool 'echo' failed: "_s))
        << outputText(missing).toStdString();
}

TEST_F(ToolKitTest, UnknownToolIsAbsentAndLogsNothing) {
    // No value at all, and not a failure result, so a caller can tell a name the kit does not have
    // from a tool that went wrong.
    EXPECT_FALSE(call(u"nope"_s).has_value());
    EXPECT_TRUE(log->entries().empty());
    EXPECT_EQ(kit.runningCalls(), 0u);
}

// The call id alone names a call: a second delivery while the first runs shares its run, whatever
// registered tool it names; an unregistered name is no call at all.
TEST_F(ToolKitTest, OverlappingCallsShareARunPerId) {
    struct Case {
        const char* name;
        QString secondTool;
        QString secondId;
        bool shared;   // the second call gets the first's result
        bool answered; // the second call has a result at all
        int runs;      // runs of the tools once both are done
        int logLines;  // lines the kit writes
    };
    const Case cases[] = {
        {"same id, same tool", u"slow"_s, u"same"_s, true, true, 1, 1},
        {"same id, another registered tool", u"slow2"_s, u"same"_s, true, true, 1, 1},
        {"same id, a tool nobody registered", u"gone"_s, u"same"_s, false, false, 1, 1},
        {"another id, same tool", u"slow"_s, u"other"_s, false, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        // New for each case, so that the run count and the ids in use start from nothing. It
        // stands before the kit, whose handlers point to it.
        SleepyTool sleepy{&clock};
        TarvikToolKit fresh{clock};
        fresh.registerProvider(
            {u"p"_s,
             u"P"_s,
             u"i"_s,
             {Tool{u"slow"_s, 30, sleepy.handler(1s)}, Tool{u"slow2"_s, 30, sleepy.handler(1s)}}});
        auto first = probe(fresh.invoke(u"slow"_s, {}, u"same"_s));
        auto second = probe(fresh.invoke(c.secondTool, {}, c.secondId));
        // Both calls were made without moving the clock, so the first is still asleep. A shared
        // run counts once, and the unregistered name adds nothing, which leaves 1 unless the ids
        // differ.
        EXPECT_EQ(fresh.runningCalls(), c.runs == 2 ? 2u : 1u);
        clock.advance(1s);
        ASSERT_TRUE(first->done && second->done);
        EXPECT_EQ(sleepy.runs, c.runs);
        ASSERT_TRUE(first->value && *first->value);
        ASSERT_TRUE(second->value);
        EXPECT_EQ(second->value->has_value(), c.answered);
        if (c.answered) {
            // The run number in the answer tells the cases apart: a shared run gives both calls
            // {"n":1}, while two runs give {"n":1} and {"n":2}.
            EXPECT_EQ(**first->value == **second->value, c.shared);
        }
        // A line is written per run and not per call, so two calls that share a run leave one
        // line.
        EXPECT_EQ(log->matching(u"tool="_s).size(), std::size_t(c.logLines));
        EXPECT_EQ(fresh.runningCalls(), 0u);
    }

    // Once it has finished, the same id runs again.
    SleepyTool sleepy{&clock};
    kit.registerProvider({u"p"_s, u"P"_s, u"i"_s, {Tool{u"slow"_s, 30, sleepy.handler(1s)}}});
    auto done = probe(kit.invoke(u"slow"_s, {}, u"same"_s));
    clock.advance(1s);
    auto again = probe(kit.invoke(u"slow"_s, {}, u"same"_s));
    clock.advance(1s);
    ASSERT_TRUE(done->done && again->done);
    EXPECT_EQ(sleepy.runs, 2);
}

TEST_F(ToolKitTest, TimeOutEndsTheCallAtItsDeadlineAndDropsTheLateResult) {
    SleepyTool sleepy{&clock};
    bool cancelled = false;
    ToolHandler slow = [&](JSONObject in, ToolCallContext context) -> QCoro::Task<JSONObject> {
        // Held in a local until the handler ends, so a cancellation that comes during the sleep is
        // noticed. It just sets the flag: the sleep takes no token and goes on to its end.
        const auto subscription = context.cancel.subscribe([&] { cancelled = true; });
        const ToolHandler inner = sleepy.handler(5s);
        co_return co_await inner(std::move(in), context);
    };
    kit.registerProvider({u"p"_s, u"P"_s, u"i"_s, {Tool{u"slow"_s, 2.5, slow}}});
    // The caller's token is not the run's: cancelling it changes nothing, and the time-out does not
    // cancel it.
    model::CancellationToken callers;
    auto p = probe(kit.invoke(u"slow"_s, {}, u"c"_s, ToolCallContext{std::nullopt, callers}));
    callers.cancel();
    EXPECT_FALSE(cancelled);
    // One millisecond short of the 2.5 s limit the call must still be open, and the next one ends
    // it. The message then says 2s, as seconds are cut, while the log keeps the full 2500ms.
    clock.advance(2499ms);
    EXPECT_FALSE(p->done);
    clock.advance(1ms);
    ASSERT_TRUE(p->done);
    const ToolResult& r = **p->value;
    EXPECT_EQ(r, ToolResult::failure(u"Tool 'slow' timed out after 2s"_s, u"timeout"_s));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(log->messages(), std::vector<QString>{u"tool=slow provider=p duration=2500ms kind=timeout"_s});
    // This brings the clock to 7.5 s, past the handler's 5 s sleep. It also lets the run finish
    // while the locals it refers to still exist.
    clock.advance(5s); // the handler ends: nothing more is reported
    EXPECT_EQ(log->entries().size(), 1u);
}

TEST_F(ToolKitTest, FailuresBecomeResultsWithTheirWords) {
    ToolHandler denied = [](JSONObject, ToolCallContext) -> QCoro::Task<JSONObject> {
        throw ToolError::permissionDenied(u"No access"_s, u"https://help.example"_s);
        co_return JSONObject{};
    };
    ToolHandler missing = [](JSONObject, ToolCallContext) -> QCoro::Task<JSONObject> {
        throw ToolError::notFound(u"Gone"_s);
        co_return JSONObject{};
    };
    ToolHandler broken = [](JSONObject, ToolCallContext) -> QCoro::Task<JSONObject> {
        // An exception that is not a ToolError gets the tool's name put before its text and the
        // type internal; the two handlers above keep their own words and types.
        throw std::runtime_error("disk on fire");
        co_return JSONObject{};
    };
    kit.registerProvider({u"p"_s,
                          u"P"_s,
                          u"i"_s,
                          {Tool{u"denied"_s, 30, denied}, Tool{u"missing"_s, 30, missing},
                           Tool{u"broken"_s, 30, broken}, Tool{u"fine"_s, 30, answering(u"p"_s)}}});
    EXPECT_EQ(*call(u"denied"_s),
              ToolResult::failure(u"No access"_s, u"permission"_s, u"https://help.example"_s));
    EXPECT_EQ(*call(u"missing"_s), ToolResult::failure(u"Gone"_s, u"not_found"_s));
    EXPECT_EQ(*call(u"broken"_s),
              ToolResult::failure(u"Tool 'broken' failed: disk on fire"_s, u"internal"_s));
    const ToolResult fine = *call(u"fine"_s);
    EXPECT_FALSE(fine.isError);
    EXPECT_EQ(outputText(fine), uR"({"from":"p"})"_s);
    // One line per call in the order of the calls, with 0ms because nothing moves the clock. The
    // error texts stay out of the log; it gets the kind alone.
    EXPECT_EQ(log->messages(), (std::vector<QString>{u"tool=denied provider=p duration=0ms kind=permission"_s,
                                                     u"tool=missing provider=p duration=0ms kind=not_found"_s,
                                                     u"tool=broken provider=p duration=0ms kind=internal"_s,
                                                     u"tool=fine provider=p duration=0ms kind=ok"_s}));
}

TEST_F(ToolKitTest, TheCallContextReachesTheHandler) {
    std::optional<QString> seen;
    ToolHandler reads = [&](JSONObject, ToolCallContext context) -> QCoro::Task<JSONObject> {
        seen = context.jobId;
        co_return JSONObject{};
    };
    kit.registerProvider({u"p"_s, u"P"_s, u"i"_s, {Tool{u"job"_s, 30, reads}}});
    // Goes to invoke directly, because the fixture's call passes no context.
    auto p = probe(kit.invoke(u"job"_s, {}, u"c"_s, ToolCallContext{u"job-7"_s, {}}));
    ASSERT_TRUE(p->done);
    EXPECT_EQ(seen, u"job-7"_s);
}

TEST_F(ToolKitTest, RegistrationReplacesTakesOverAndUnregisters) {
    kit.registerProvider({u"A"_s,
                          u"A"_s,
                          u"i"_s,
                          {Tool{u"one"_s, 30, answering(u"A"_s)}, Tool{u"shared"_s, 30, answering(u"A"_s)}}});
    // Registering A again without "one" drops it.
    kit.registerProvider({u"A"_s,
                          u"A"_s,
                          u"i"_s,
                          {Tool{u"two"_s, 30, answering(u"A"_s)}, Tool{u"shared"_s, 30, answering(u"A"_s)}}});
    EXPECT_FALSE(kit.hasTool(u"one"_s));
    EXPECT_TRUE(kit.hasTool(u"two"_s));

    kit.registerProvider({u"B"_s, u"B"_s, u"i"_s, {Tool{u"shared"_s, 30, answering(u"B"_s)}}});
    // The later registration wins a name that two providers offer, while A stays registered with
    // its other tool.
    EXPECT_EQ(outputText(*call(u"shared"_s)), uR"({"from":"B"})"_s);
    // A registered again takes the name back.
    kit.registerProvider({u"A"_s,
                          u"A"_s,
                          u"i"_s,
                          {Tool{u"two"_s, 30, answering(u"A"_s)}, Tool{u"shared"_s, 30, answering(u"A"_s)}}});
    EXPECT_EQ(outputText(*call(u"shared"_s)), uR"({"from":"A"})"_s);
    kit.registerProvider({u"B"_s, u"B"_s, u"i"_s, {Tool{u"shared"_s, 30, answering(u"B"_s)}}});
    // Unregistering A removes the name even though B stands under it now.
    kit.unregisterProvider(u"A"_s);
    EXPECT_FALSE(kit.hasTool(u"shared"_s));
    EXPECT_FALSE(kit.hasTool(u"two"_s));
    // Unregistering a provider that is already gone must do nothing.
    kit.unregisterProvider(u"A"_s);
    // B is still listed as a provider, although the one name it offered went away with A. The
    // count is asserted first because front() needs an entry.
    ASSERT_EQ(kit.manifests().size(), 1u);
    EXPECT_EQ(kit.manifests().front().type, u"B"_s);
}

TEST_F(ToolKitTest, ARunKeepsItsToolWhenTheProviderIsReplaced) {
    SleepyTool sleepy{&clock};
    kit.registerProvider({u"p"_s, u"P"_s, u"i"_s, {Tool{u"slow"_s, 30, sleepy.handler(1s)}}});
    auto p = probe(kit.invoke(u"slow"_s, {}, u"c"_s));
    // The handler is asleep at this point. The run must hold on to what it needs, since the kit no
    // longer has the tool when the clock wakes it.
    kit.unregisterProvider(u"p"_s);
    clock.advance(1s);
    ASSERT_TRUE(p->done);
    EXPECT_FALSE((*p->value)->isError);
}

} // namespace
} // namespace tarvik::device
