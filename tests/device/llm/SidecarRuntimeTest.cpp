// The Node worker and its JSON lines, run for real over a stand-in for the llama.cpp binding:
// downloads with progress into the models folder, what a generation hands the runtime, the stop at
// the caller's word, files outside the models folder, a worker that dies, a runtime that is missing.
#include "device/llm/SidecarRuntime.h"
#include "device/common/Descriptors.h"
#include "device/common/SandboxCheck.h"
#include "device/common/TaskProbe.h"
#include "device/shell/ShellCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace tarvik::device {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace json = boost::json;

class SidecarRuntimeTest : public ::testing::Test {
  protected:
    // Lays out a runtime folder as npm would, with the fake binding under the package name the
    // worker imports. The worker script and the Node process are real; only the binding is
    // replaced. A skip in SetUp also keeps the test body from running.
    void SetUp() override {
        node = QStandardPaths::findExecutable(u"node"_s);
        if (node.isEmpty())
            GTEST_SKIP() << "Node.js is not installed";
        ASSERT_TRUE(dir.isValid());
        const QString package = dir.filePath(u"runtime/node_modules/node-llama-cpp"_s);
        ASSERT_TRUE(QDir().mkpath(package));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(LLM_TEST_SOURCES "/fake-runtime.mjs"), package + u"/index.mjs"_s));
        QFile manifest(package + u"/package.json"_s);
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        // "type" and "main" let Node resolve the package name to the copied index.mjs as an ES
        // module.
        manifest.write(R"({"name":"node-llama-cpp","type":"module","main":"index.mjs"})");
        manifest.close();
        runtime = std::make_unique<SidecarRuntime>(config(dir.filePath(u"runtime"_s)));
    }
    // The fields are given by position, so their order must match SidecarConfig. The last one, the
    // sandbox, is nullopt: the worker runs unconfined. A sandbox that is set but empty means
    // something else, namely that the worker must be confined and cannot be, so it does not start.
    SidecarConfig config(const QString& runtimeFolder) {
        return SidecarConfig{
            node, QStringLiteral(LLM_SCRIPT), runtimeFolder, dir.filePath(u"models"_s), 0, std::nullopt};
    }
    // Waits for the load and lets a ModelRuntimeError through to the caller, which the failure
    // tests catch. The callback keeps the bare pointer, so the vector has to live until the load
    // has ended.
    std::shared_ptr<LoadedModel> load(const QString& id, std::vector<double>* progress = nullptr) {
        return testing::finish(runtime->load(id, [progress](double f) {
            if (progress)
                progress->push_back(f);
        }));
    }
    // Runs a generation of `prompt`, taking at most `take` chunks.
    std::vector<QString> generate(const std::shared_ptr<LoadedModel>& model, const QString& prompt,
                                  std::size_t take = 1000, const QString& system = {}) {
        GenerationRequest request;
        if (!system.isEmpty())
            request.messages.push_back({u"system"_s, system});
        request.messages.push_back({u"user"_s, prompt});
        std::vector<QString> chunks;
        // The callback's answer decides whether the generation goes on. With take = 3 it returns
        // true after chunks 1 and 2 and false after the third, so three are kept.
        testing::finish(runtime->generate(model, request, [&chunks, take](const QString& c) {
            chunks.push_back(c);
            return chunks.size() < take;
        }));
        return chunks;
    }
    // The fake binding reports what it was given as a JSON object in its first chunk, which lets a
    // test look at the far end of the worker. An empty list throws from at().
    static json::object firstChunk(const std::vector<QString>& chunks) {
        return json::parse(chunks.at(0).toStdString()).as_object();
    }

    QString node;
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the runtime goes while its folders still
    // exist.
    std::unique_ptr<SidecarRuntime> runtime;
};

TEST_F(SidecarRuntimeTest, ACatalogueModelIsDownloadedIntoTheModelsFolderWithProgress) {
    std::vector<double> progress;
    const auto model = load(u"mlx-community/Qwen3.5-0.8B-MLX-4bit"_s, &progress);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->modelId(), u"mlx-community/Qwen3.5-0.8B-MLX-4bit"_s);
    // The reports are fractions of the whole, in order, and the last one is 1.0.
    EXPECT_EQ(progress, (std::vector<double>{0.25, 1.0}));
    const QStringList files = QDir(dir.filePath(u"models"_s)).entryList(QDir::Files);
    // The name comes from the GGUF source the id maps to, not from the id. The list is compared in
    // full, so a leftover partial file would fail as well.
    EXPECT_EQ(files, QStringList{u"hf_unsloth_Qwen3.5_0.8B_GGUF_Q4_K_M.gguf"_s});
    // The mask covers the read, write and execute bits of group and others; none may be set, so
    // only the owner can enter the folder.
    EXPECT_EQ(QFile::permissions(dir.filePath(u"models"_s)) & 0x0077, QFile::Permissions());

    try {
        load(u"missing/model"_s);
        FAIL() << "a missing repository loads nothing";
    } catch (const ModelRuntimeError& e) {
        EXPECT_EQ(e.errorDescription(), u"Repository not found: missing/model"_s);
    }
    // A model larger than the bound is not kept.
    try {
        load(u"huge/model"_s);
        FAIL() << "a model past the bound loads nothing";
    } catch (const ModelRuntimeError& e) {
        EXPECT_EQ(e.errorDescription(), u"The model is larger than the 8 GB this program downloads"_s);
    }
    // The file would have had this name, made from the id as for the other downloads; nothing may
    // remain of it after the refusal.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"models/hf_huge_model.gguf"_s)));
}

// The worker in its sandbox: it downloads into and loads from the models folder as before, and sees
// nothing else of the person's files; without the sandbox program it does not start.
TEST_F(SidecarRuntimeTest, TheConfinedWorkerSeesOnlyItsOwnFolders) {
    if (const auto reason = testing::sandboxUnavailable())
        GTEST_SKIP() << "the sandbox cannot start on this machine: " << reason->toStdString();
    const QString bwrap = ShellSandbox::findBwrap();
    SidecarConfig confined = config(dir.filePath(u"runtime"_s));
    confined.sandbox = bwrap;
    // Replaces the unconfined runtime of SetUp. The new one is built before the old one is
    // destroyed, so for a moment both exist over the same folders.
    runtime = std::make_unique<SidecarRuntime>(confined);
    const auto model = load(u"someone/tiny"_s);
    ASSERT_TRUE(model);
    // The fake binding repeats the prompt as "text", so "hi" coming back shows that the request
    // and the reply both pass through the sandbox.
    EXPECT_EQ(firstChunk(generate(model, u"hi"_s)).at("text").as_string(), "hi");
    EXPECT_TRUE(QFile::exists(dir.filePath(u"models/hf_someone_tiny.gguf"_s)));

    // A file of the test's own folder, outside the models folder, is not there for the worker at all.
    QFile outside(dir.filePath(u"outside.gguf"_s));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("GGUF");
    outside.close();
    auto attempt = testing::probe(runtime->loadFile(outside.fileName()));
    ASSERT_TRUE(testing::waitUntil([&] { return attempt->done; }));
    ASSERT_TRUE(attempt->error);
    try {
        std::rethrow_exception(attempt->error);
    } catch (const ModelRuntimeError& e) {
        // ENOENT shows that the path does not exist inside the sandbox. An unconfined worker finds
        // the same kind of file and refuses it with the message about the models folder, so the
        // wording tells the two barriers apart.
        EXPECT_TRUE(e.errorDescription().contains(u"ENOENT"_s)) << e.errorDescription().toStdString();
    }

    // A worker that stops is started again in its sandbox.
    try {
        // This prompt makes the fake binding end the worker process in the middle of the call.
        generate(model, u"crash"_s);
        FAIL() << "the generation of a dead worker succeeded";
    } catch (const ModelRuntimeError& e) {
        EXPECT_EQ(e.errorDescription(), u"The model runtime stopped"_s);
    }
    // The new process starts with nothing in memory, so the model is loaded again before it is
    // used.
    const auto again = load(u"someone/tiny"_s);
    ASSERT_TRUE(again);
    EXPECT_EQ(firstChunk(generate(again, u"again"_s)).at("text").as_string(), "again");

    // Set but empty, unlike nullopt: confinement is asked for and there is no program to do it.
    // The load must fail rather than fall back to an unconfined worker.
    confined.sandbox = QString();
    runtime = std::make_unique<SidecarRuntime>(confined);
    try {
        load(u"someone/tiny"_s);
        FAIL() << "a worker without its sandbox loads nothing";
    } catch (const ModelRuntimeError& e) {
        EXPECT_TRUE(e.errorDescription().startsWith(u"The model runtime could not be started: "_s));
    }
}

// The program holds descriptors without close-on-exec (the web engine's sockets, its storage files):
// the worker, and in its sandbox the sandbox and the worker both, hold none of them.
TEST_F(SidecarRuntimeTest, TheWorkerHoldsNoneOfTheProgramsDescriptors) {
    // These have to be open before a worker process starts, or there would be nothing for it to
    // inherit and the check would prove nothing.
    const testing::LeakedDescriptors leaked(dir.filePath(u"web-storage.ldb"_s));
    ASSERT_TRUE(leaked.valid());
    // An ASSERT inside this lambda returns from the lambda only; the failure is recorded, but the
    // test body goes on after the call.
    const auto check = [&](const char* how) {
        const std::vector<pid_t> children = testing::descendants();
        // Without a child process the loop below would pass without having looked at anything.
        ASSERT_FALSE(children.empty()) << how;
        for (const pid_t pid : children) {
            const auto open = testing::descriptorsOf(pid);
            // A process may end between the listing and the reading. An empty result is excused
            // only when its /proc entry is gone too; for one that still runs it means the
            // descriptors could not be read, which is a failure.
            if (open.empty() && !QFileInfo::exists(u"/proc/"_s + QString::number(pid)))
                continue; // ended meanwhile
            ASSERT_FALSE(open.empty()) << how << ": the descriptors of " << pid << " cannot be read";
            // Compared by what the descriptor points to, not by its number: a child may well use
            // the same number for a file of its own.
            for (const auto& [fd, target] : open)
                EXPECT_FALSE(leaked.targets().contains(target))
                    << how << ": " << pid << " holds " << fd << " -> " << target.toStdString();
        }
    };
    ASSERT_TRUE(load(u"someone/tiny"_s));
    check("the worker");

    // The unconfined half has already been checked at this point; the skip leaves out only the
    // second half.
    if (const auto reason = testing::sandboxUnavailable())
        GTEST_SKIP() << "the sandbox cannot start on this machine: " << reason->toStdString();
    SidecarConfig confined = config(dir.filePath(u"runtime"_s));
    confined.sandbox = ShellSandbox::findBwrap();
    runtime = std::make_unique<SidecarRuntime>(confined);
    ASSERT_TRUE(load(u"someone/tiny"_s));
    check("the worker in its sandbox");
}

// Where the sandbox cannot be made (a chroot, a container that allows no namespaces), the worker
// does not run, and its failure says what the sandbox said.
TEST_F(SidecarRuntimeTest, ASandboxThatCannotBeMadeSaysWhy) {
    // A script in the sandbox program's place that complains on stderr and exits with 1, so the
    // failure can be tested on machines where the sandbox works.
    const QString sandbox = dir.filePath(u"no-namespaces"_s);
    QFile script(sandbox);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho 'bwrap: No permissions to create a new namespace' >&2\nexit 1\n");
    // Closed before it is run: Linux refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SidecarConfig confined = config(dir.filePath(u"runtime"_s));
    confined.sandbox = sandbox;
    runtime = std::make_unique<SidecarRuntime>(confined);
    try {
        load(u"someone/tiny"_s);
        FAIL() << "a worker without its sandbox loaded a model";
    } catch (const ModelRuntimeError& e) {
        // The line from stderr ends up in the error text, without its line break, so the person
        // learns the cause and not just that the start failed.
        EXPECT_EQ(e.errorDescription(), u"The model runtime could not be started in its sandbox: bwrap: No "
                                        u"permissions to create a new namespace"_s);
    }
}

TEST_F(SidecarRuntimeTest, AGenerationGetsTheMessagesAndSamplingAndNoSystemPromptOfItsOwn) {
    const auto model = load(u"someone/tiny"_s);
    const json::object withSystem = firstChunk(generate(model, u"Sum up"_s, 1000, u"Be brief"_s));
    EXPECT_EQ(withSystem.at("text").as_string(), "Sum up");
    // The system prompt travels as history, while the user's message is handed over as the prompt
    // itself and does not appear there.
    EXPECT_EQ(json::serialize(withSystem.at("history")), R"([{"type":"system","text":"Be brief"}])");
    // generate sets no sampling values, so these are the defaults of GenerationRequest after their
    // way through the worker. to_number is needed because JavaScript writes 1.0 as 1, which parses
    // as an integer that as_double would reject.
    EXPECT_EQ(withSystem.at("temperature").to_number<double>(), 0.7);
    EXPECT_EQ(withSystem.at("topP").to_number<double>(), 1.0);
    EXPECT_EQ(withSystem.at("topK").to_number<double>(), 0.0);
    EXPECT_EQ(withSystem.at("minP").to_number<double>(), 0.0);
    // Without a system prompt the history is empty, not the runtime's default prompt.
    EXPECT_EQ(json::serialize(firstChunk(generate(model, u"hi"_s)).at("history")), "[]");
}

TEST_F(SidecarRuntimeTest, StoppingTellsTheRuntimeAndTheWorkerGoesOn) {
    const auto model = load(u"someone/tiny"_s);
    const std::vector<QString> chunks = generate(model, u"stream"_s, 3);
    EXPECT_EQ(chunks.size(), 3u);
    // The fake binding leaves this file beside the model when its generation is aborted. It shows
    // that the stop reached the binding, and not just that the caller took no more chunks.
    const QString marker = dir.filePath(u"models/hf_someone_tiny.gguf.aborted"_s);
    // The abort happens in another process and may come after generate has returned, so the test
    // waits for the file.
    EXPECT_TRUE(testing::waitUntil([&] { return QFile::exists(marker); })) << "the runtime was not stopped";
    // The same model still answers: a stop ends the one generation, not the worker or what it has
    // loaded.
    EXPECT_EQ(firstChunk(generate(model, u"again"_s)).at("text").as_string(), "again");
}

TEST_F(SidecarRuntimeTest, OnlyFilesInTheModelsFolderLoad) {
    QFile outside(dir.filePath(u"outside.gguf"_s));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("GGUF");
    outside.close();
    // No load has run in this test, so the folder has to be made here for the link to be created
    // in it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"models"_s)));
    QFile::link(outside.fileName(), dir.filePath(u"models/link.gguf"_s));
    // The link and the path with ".." both begin inside the models folder and lead out of it. A
    // comparison of the path's beginning would accept them; the place they resolve to has to be
    // checked.
    for (const QString& path : {outside.fileName(), dir.filePath(u"models/link.gguf"_s),
                                dir.filePath(u"models/../outside.gguf"_s)}) {
        SCOPED_TRACE(path.toStdString());
        auto attempt = testing::probe(runtime->loadFile(path));
        ASSERT_TRUE(testing::waitUntil([&] { return attempt->done; }));
        ASSERT_TRUE(attempt->error);
        try {
            std::rethrow_exception(attempt->error);
        } catch (const ModelRuntimeError& e) {
            EXPECT_EQ(e.errorDescription(), u"Model files must lie in the application's models folder"_s);
        }
    }
    QFile inside(dir.filePath(u"models/own.gguf"_s));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("GGUF");
    inside.close();
    // The content is the same as that of the refused file, so the refusals above were about the
    // place and not about the data.
    EXPECT_TRUE(testing::finish(runtime->loadFile(inside.fileName())));
}

TEST_F(SidecarRuntimeTest, AWorkerThatDiesFailsItsCallsAndTheNextCallStartsAnother) {
    const auto model = load(u"someone/tiny"_s);
    try {
        generate(model, u"crash"_s);
        FAIL() << "the generation of a dead worker succeeded";
    } catch (const ModelRuntimeError& e) {
        EXPECT_EQ(e.errorDescription(), u"The model runtime stopped"_s);
    }
    // Nobody restarts the runtime by hand: the same SidecarRuntime object starts a new worker when
    // the next load needs one.
    const auto fresh = load(u"someone/tiny"_s);
    EXPECT_EQ(firstChunk(generate(fresh, u"hello"_s)).at("text").as_string(), "hello");
}

TEST_F(SidecarRuntimeTest, AMissingRuntimeSaysSo) {
    // Node and the worker script are there, but the folder holds no binding package. Building the
    // runtime does not fail; the missing package comes to light at the first load, with a message
    // of its own.
    runtime = std::make_unique<SidecarRuntime>(config(dir.filePath(u"nothing-here"_s)));
    try {
        load(u"someone/tiny"_s);
        FAIL() << "loaded without a runtime";
    } catch (const ModelRuntimeError& e) {
        EXPECT_TRUE(e.errorDescription().startsWith(u"The model runtime is not installed"_s))
            << e.errorDescription().toStdString();
    }
}

} // namespace
} // namespace tarvik::device
