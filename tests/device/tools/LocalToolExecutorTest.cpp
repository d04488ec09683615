/*
 * Checks which code answers a local tool call by name, and what comes back when no code may or
 * can. The first tests build a LocalToolExecutor over an empty kit, with no folder chosen, and
 * expect a call to be finished as soon as it is probed. The DeviceServices tests put two gates
 * before the tools: the account's agreement, then a consent per kind of tool. There a call can
 * stay pending until its consent is answered, so those tests start it, wait for the question,
 * answer it and wait for the result.
 */
#include "device/common/TaskProbe.h"

#include "device/DeviceServices.h"
#include "device/ble/BLEBackend.h"
#include "device/files/FileTools.h"
#include "device/files/FilesFolder.h"
#include "device/shell/ShellTools.h"
#include "device/tools/LocalToolExecutor.h"
#include "device/tools/TarvikToolKit.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

class LocalToolExecutorTest : public ::testing::Test {
  protected:
    // Expects the call to be over by the time probe hands it back. A call that is still pending
    // fails the expectation and yields an empty result, so the caller's comparison fails too
    // instead of reading a value that is not there.
    LocalToolResult run(const QString& name, JSONObject input = {}, const QString& id = u"c"_s) {
        auto p = probe(executor.execute(name, std::move(input), id));
        EXPECT_TRUE(p->done) << name.toStdString();
        return p->value.value_or(LocalToolResult{});
    }

    // The order matters: members are built from top to bottom, and the executor at the end is
    // given the four objects that stand between it and the clock.
    model::ManualClock clock;
    TarvikToolKit kit{clock};
    FilesFolder folder{nullptr};
    ShellTools shell{folder, QString(), QString()};
    FileTools files{folder};
    LocalToolExecutor executor{kit, folder, shell, files};
};

TEST(LocalToolResultTest, JsonTextIsCompactOrBraces) {
    boost::json::object o;
    o["a"] = 1;
    o["b"] = boost::json::array{true, nullptr, "x"};
    EXPECT_EQ(jsonText(o), uR"({"a":1,"b":[true,null,"x"]})"_s);
    EXPECT_EQ(jsonText(boost::json::object{}), u"{}"_s);
    EXPECT_EQ(jsonText(boost::json::array{}), u"[]"_s);
    // JSON has no way to write infinity. The whole text then becomes the empty braces, so a reader
    // gets valid JSON and not half an object.
    boost::json::object bad;
    bad["n"] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(jsonText(bad), u"{}"_s);
    const LocalToolResult failure = LocalToolResult::failure(u"m"_s);
    EXPECT_FALSE(failure.errorType);
    EXPECT_FALSE(failure.helpUrl);
}

TEST_F(LocalToolExecutorTest, TheTableKeepsItsOrderAndExactNames) {
    const QStringList names = executor.builtinNames();
    // Has to stop the test on a wrong count, because front() and back() below need a list that is
    // not empty.
    ASSERT_EQ(names.size(), 31);
    EXPECT_EQ(names.front(), u"list_reminder_lists"_s);
    // indexOf answers -1 for an absent name, yet this still proves that both names are there.
    // Without local_bash_exec the left side is 0, which cannot be the place of bash_exec, as
    // another name is at the front. Without bash_exec the right side is -1, which the left cannot
    // reach.
    EXPECT_EQ(names.indexOf(u"local_bash_exec"_s) + 1, names.indexOf(u"bash_exec"_s));
    EXPECT_EQ(names.back(), u"tarvik_view_eval"_s);

    struct Case {
        QString name;
        QString output;
    };
    // Names match by case, an empty name leaves nothing after the colon, and "browser" without its
    // underscore is not a browser tool. The last two names belong to providers that DeviceServices
    // registers; the kit here has none, so they are unknown.
    for (const Case& c :
         {Case{u"List_Homes"_s, u"Unknown tool: List_Homes"_s}, Case{QString(), u"Unknown tool: "_s},
          Case{u"browser"_s, u"Unknown tool: browser"_s},
          Case{u"get_device_info"_s, u"Unknown tool: get_device_info"_s},
          Case{u"ble_scan"_s, u"Unknown tool: ble_scan"_s}}) {
        const LocalToolResult r = run(c.name);
        EXPECT_EQ(r, LocalToolResult::failure(c.output)) << c.name.toStdString();
    }
    // A table name whose tool this computer does not have says so.
    EXPECT_EQ(run(u"list_homes"_s),
              LocalToolResult::failure(u"Tool 'list_homes' is not available on this computer"_s));
}

TEST_F(LocalToolExecutorTest, BrowserNamesGoToTheBrowserTools) {
    QStringList seen;
    executor.setBrowserTools([&](QString name, JSONObject) -> QCoro::Task<LocalToolResult> {
        seen.append(name);
        co_return LocalToolResult::success(u"ok"_s);
    });
    EXPECT_EQ(run(u"browser_snapshot"_s).output, u"ok"_s);
    // A made-up name arrives as well, so the prefix browser_ is enough and the handler has to deal
    // with names it does not know.
    EXPECT_EQ(run(u"browser_foo"_s).output, u"ok"_s);
    EXPECT_EQ(seen, (QStringList{u"browser_snapshot"_s, u"browser_foo"_s}));
}

TEST_F(LocalToolExecutorTest, KitToolsComeFirstAndTheirOutputsReadAsText) {
    ToolHandler object = [](JSONObject, ToolCallContext) -> QCoro::Task<JSONObject> {
        JSONObject out;
        out["answer"] = 42;
        co_return out;
    };
    ToolHandler fails = [](JSONObject, ToolCallContext) -> QCoro::Task<JSONObject> {
        throw ToolError::invalidInput(u"say \"why\""_s);
        // Not reached, but the keyword makes this lambda a coroutine, so the exception is kept in
        // the task and comes out when the task is awaited. Without it the exception would leave
        // the plain call that should have made the task.
        co_return JSONObject{};
    };
    // local_bash_exec is also a name in the executor's own table, so getting 42 back shows that
    // the kit is asked before the table.
    kit.registerProvider(
        {u"p"_s, u"P"_s, u"i"_s, {Tool{u"local_bash_exec"_s, 30, object}, Tool{u"fails"_s, 30, fails}}});
    EXPECT_EQ(run(u"local_bash_exec"_s), LocalToolResult::success(uR"({"answer":42})"_s));
    // The failure text arrives as it is, not quoted as JSON.
    EXPECT_EQ(run(u"fails"_s), LocalToolResult::failure(u"say \"why\""_s, u"invalid_input"_s));
    // bash_exec is not the kit's: the built-in shell answers it in its own words.
    EXPECT_EQ(run(u"bash_exec"_s), LocalToolResult::failure(u"Missing required field: command"_s));
}

TEST_F(LocalToolExecutorTest, ThrowingHandlersEndInExecutionFailed) {
    int runs = 0;
    executor.setBuiltin(u"list_reminders"_s, [&](JSONObject) -> QCoro::Task<LocalToolResult> {
        ++runs;
        // The number given with the text leaves no trace in the result: only the words arrive,
        // behind the fixed "Tool execution failed: ".
        throw LocalToolError(u"Reminders access denied by the system"_s, 3);
        co_return LocalToolResult{};
    });
    EXPECT_EQ(run(u"list_reminders"_s, {}, u"same"_s),
              LocalToolResult::failure(u"Tool execution failed: Reminders access denied by the system"_s));
    // Built-in tools do not share runs by call id.
    run(u"list_reminders"_s, {}, u"same"_s);
    EXPECT_EQ(runs, 2);
}

// The fixture's folder is built from nullptr and nothing selects one later, so the names below
// stop at the same check, whatever else their input lacks.
TEST_F(LocalToolExecutorTest, FilesToolsWithoutAFolderAskForOne) {
    JSONObject input;
    input["path"] = "a.txt";
    // The folder is asked for before anything of the input: an empty input gets the same answer.
    for (const JSONObject& given : {input, JSONObject{}})
        for (const QString& name : {u"local_list_files"_s, u"local_read_file"_s, u"local_write_file"_s,
                                    u"local_delete_file"_s, u"local_search_files"_s, u"mac_read_file"_s})
            EXPECT_EQ(
                tarvik::testing::finish(executor.execute(name, given, u"c"_s)),
                LocalToolResult::failure(u"No folder selected. Please add a Files connection in Settings."_s))
                << name.toStdString();
}

} // namespace
} // namespace tarvik::device

namespace tarvik::device {
namespace {

TEST(DeviceServicesTest, StartRegistersTheThreeProvidersAndLeavesBluetoothAlone) {
    model::ManualClock clock;
    int stacks = 0;
    // The values go by position, so a member added in the middle of DeviceDependencies shifts the
    // ones after it.
    DeviceServices device(DeviceDependencies{&clock,
                                             nullptr,
                                             QString(),
                                             QString(),
                                             [&stacks] {
                                                 ++stacks;
                                                 return std::unique_ptr<BLEBackend>();
                                             },
                                             {},
                                             {},
                                             {}});
    device.start();
    QStringList types;
    for (const ProviderManifest& m : device.kit().manifests())
        types.append(m.type);
    EXPECT_EQ(types, (QStringList{u"ios/ble"_s, u"ios/device-info"_s, u"macos/local-bash"_s}));
    for (const QString& tool :
         {u"get_device_info"_s, u"ble_scan"_s, u"ble_disconnect"_s, u"local_bash_exec"_s})
        EXPECT_TRUE(device.kit().hasTool(tool)) << tool.toStdString();
    // The ble tools are registered by now, yet the factory that counts its calls has not run:
    // neither start() nor asking for a tool's name may bring up the Bluetooth stack.
    EXPECT_EQ(stacks, 0);
}

TEST(DeviceServicesTest, LocalToolsRunOnlyForAnAgreedAccountAndAskOncePerKind) {
    QTemporaryDir home;
    model::Settings settings(home.path(), model::Settings::Kind::app);
    DeviceDependencies deps;
    deps.settings = &settings;
    deps.makeBluetooth = [] { return std::unique_ptr<BLEBackend>(); };
    DeviceServices device(std::move(deps));
    device.start();
    // For calls that need no answer from a person. One that stops to ask has nobody to answer it
    // while finish waits.
    const auto run = [&](const char* name) {
        return tarvik::testing::finish(device.executor().execute(QString::fromUtf8(name), {}, u"c"_s));
    };
    const auto anyAsking = [&] {
        return device.shellConsent().asking() || device.filesConsent().asking() ||
               device.browserConsent().asking();
    };

    // No agreement (none told, or the account's answer is no): nothing runs, nobody is asked.
    const LocalToolResult notAgreed = LocalToolResult::failure(
        u"Local tools run only for an account that has agreed that its jobs may use AI services."_s,
        u"permission"_s);
    bool agreed = false;
    // In the first round no agreement function has been set; the end of that round sets one, so
    // the second round meets an answer of false. Both must give the same refusal, even for
    // list_homes, which has no tool here: the agreement is checked before the name is looked up.
    // The function reads the variable by reference, so setting it to true later is enough to open
    // the gate.
    for (int told = 0; told < 2; ++told) {
        for (const char* name : {"get_device_info", "local_bash_exec", "mac_exec", "local_read_file",
                                 "browser_snapshot", "list_homes"})
            EXPECT_EQ(run(name), notAgreed) << name;
        EXPECT_FALSE(anyAsking());
        device.setAccountAgreement([&agreed]() -> QCoro::Task<bool> { co_return agreed; });
    }

    // Agreed: a tool of no kind runs at once; the shell, file and browser tools ask once per kind.
    agreed = true;
    EXPECT_NE(run("get_device_info").errorType, std::optional<QString>(u"permission"_s));
    EXPECT_FALSE(anyAsking());
    struct Case {
        const char* tool;
        PrivacyConsent* consent;
        bool allow;
        const char* refusal;
    };
    for (const Case& c :
         {Case{"bash_exec", &device.shellConsent(), false, "run commands"},
          Case{"local_list_files", &device.filesConsent(), true, ""},
          Case{"browser_list_tabs", &device.browserConsent(), false, "use the browser cells"}}) {
        // Started through probe and not through run, as this call has to stay open while the
        // question is seen and answered.
        auto first = probe(device.executor().execute(QString::fromUtf8(c.tool), {}, u"1"_s));
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.consent->asking(); })) << c.tool;
        EXPECT_FALSE(first->done);
        c.consent->answer(c.allow);
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return first->done; })) << c.tool;
        const LocalToolResult again = run(c.tool); // not asked again
        EXPECT_FALSE(c.consent->asking());
        if (c.allow) {
            // An allowed call may still fail, since no folder is chosen here, so the test rules
            // out just the permission error.
            EXPECT_NE(first->value->errorType, std::optional<QString>(u"permission"_s)) << c.tool;
            EXPECT_EQ(settings.flag(c.consent->settingsKey()), std::optional<bool>(true));
        } else {
            const LocalToolResult refused =
                LocalToolResult::failure(u"The person did not allow agents to "_s +
                                             QString::fromUtf8(c.refusal) + u" on this computer."_s,
                                         u"permission"_s);
            EXPECT_EQ(*first->value, refused) << c.tool;
            EXPECT_EQ(again, refused) << c.tool;
            // Passes for a stored false and for no entry alike; what matters is that a refusal is
            // not kept as an allowance.
            EXPECT_FALSE(settings.flag(c.consent->settingsKey()).value_or(false));
        }
    }
    // The other names of a kind share its answer.
    EXPECT_EQ(run("local_bash_exec").errorType, std::optional<QString>(u"permission"_s));
    // Files were allowed and the shell was refused above, so the two kinds must now differ without
    // a new question.
    EXPECT_NE(run("mac_list_dir").errorType, std::optional<QString>(u"permission"_s));
    EXPECT_FALSE(anyAsking());
}

} // namespace
} // namespace tarvik::device

namespace tarvik::device {
namespace {

// The shell, file and browser allowances one account gave hold for that account's agents only:
// another account signed in afterwards is asked again, and while nobody is signed in nothing runs.
TEST(DeviceServicesTest, TheShellFileAndBrowserAllowancesAreKeptPerAccount) {
    QTemporaryDir home;
    model::Settings settings(home.path(), model::Settings::Kind::app);
    // The device's key function reads this by reference, so assigning to it signs another account
    // in, or nobody, while the device lives. It and the settings stand before the device and are
    // therefore destroyed after it.
    std::optional<QString> account = u"a1a1a1a1a1a1"_s;
    const auto makeDevice = [&] {
        DeviceDependencies deps;
        deps.settings = &settings;
        deps.makeBluetooth = [] { return std::unique_ptr<BLEBackend>(); };
        auto device = std::make_unique<DeviceServices>(std::move(deps));
        device->start();
        device->setAccountAgreement([]() -> QCoro::Task<bool> { co_return true; });
        device->setAccountKey([&account] { return account; });
        return device;
    };
    auto device = makeDevice();
    struct Kind {
        const char* tool;
        // A function and not a pointer to the consent, because the device is replaced halfway
        // through the test: a stored pointer would then lead into the destroyed one, while this
        // looks the consent up in whichever device is current.
        PrivacyConsent* (*consent)(DeviceServices&);
        const char* refusal;
    };
    const Kind kinds[] = {
        {"bash_exec", [](DeviceServices& d) { return &d.shellConsent(); }, "run commands"},
        {"local_list_files", [](DeviceServices& d) { return &d.filesConsent(); }, "use your files"},
        {"browser_list_tabs", [](DeviceServices& d) { return &d.browserConsent(); }, "use the browser cells"},
    };
    const auto refused = [](const Kind& k) {
        return LocalToolResult::failure(u"The person did not allow agents to "_s +
                                            QString::fromUtf8(k.refusal) + u" on this computer."_s,
                                        u"permission"_s);
    };
    // Runs the tool, answering `answer` when asked; whether it was asked.
    const auto run = [&](const Kind& k, std::optional<bool> answer, LocalToolResult* result) {
        auto call = probe(device->executor().execute(QString::fromUtf8(k.tool), {}, u"1"_s));
        // Waits for either outcome, as a call settled by an earlier answer ends without a
        // question, and waiting for the question alone would run into the wait's limit. If neither
        // comes, this counts as not asked and the wait below reports the call.
        const bool asked =
            tarvik::testing::waitUntil([&] { return call->done || k.consent(*device)->asking(); }) &&
            !call->done;
        // No answer given means that no question is expected. If one comes all the same, it stays
        // open and the wait below fails the test.
        if (asked && answer)
            k.consent(*device)->answer(*answer);
        EXPECT_TRUE(tarvik::testing::waitUntil([&] { return call->done; })) << k.tool;
        if (call->done)
            *result = *call->value;
        return asked;
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.tool);
        LocalToolResult result;
        // The first account allows it.
        account = u"a1a1a1a1a1a1"_s;
        EXPECT_TRUE(run(k, true, &result));
        EXPECT_NE(result.errorType, std::optional<QString>(u"permission"_s));
        EXPECT_FALSE(run(k, std::nullopt, &result));
        // Another account is asked, and its refusal is its own.
        account = u"b2b2b2b2b2b2"_s;
        EXPECT_TRUE(run(k, false, &result));
        EXPECT_EQ(result, refused(k));
        // A refusal holds for as long as this device lives, so the same account is not asked
        // twice.
        EXPECT_FALSE(run(k, std::nullopt, &result));
        EXPECT_EQ(result, refused(k));
        // Back to the first: still allowed, without a question.
        account = u"a1a1a1a1a1a1"_s;
        EXPECT_FALSE(run(k, std::nullopt, &result));
        EXPECT_NE(result.errorType, std::optional<QString>(u"permission"_s));
        // Nobody signed in: refused, nobody asked.
        account.reset();
        EXPECT_FALSE(run(k, std::nullopt, &result));
        EXPECT_EQ(result, refused(k));
        // The key follows the signed-in account, and with nobody signed in there is no key under
        // which an allowance could be looked up or stored.
        EXPECT_TRUE(k.consent(*device)->settingsKey().isEmpty());
    }
    // Kept in the settings for the account that allowed them, and for no other.
    device = makeDevice();
    // The new device shares just the settings with the old one, so what it knows without asking
    // must have been stored. The account was left empty by the loop above, which is why it is set
    // before a key is read.
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.tool);
        LocalToolResult result;
        account = u"a1a1a1a1a1a1"_s;
        EXPECT_EQ(settings.flag(k.consent(*device)->settingsKey()), std::optional<bool>(true));
        EXPECT_FALSE(run(k, std::nullopt, &result));
        account = u"b2b2b2b2b2b2"_s;
        EXPECT_FALSE(settings.flag(k.consent(*device)->settingsKey()).value_or(false));
        EXPECT_TRUE(run(k, false, &result)); // a refusal lasts for its run only
        // An account that has not been seen before gets neither the first one's allowance nor the
        // second one's refusal.
        account = u"c3c3c3c3c3c3"_s;
        EXPECT_TRUE(run(k, false, &result));
    }
}

} // namespace
} // namespace tarvik::device
