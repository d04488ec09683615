// One real run of the installed llama.cpp runtime through the worker, on a tiny model the test
// writes: it loads from the models folder, generates text, and stops when the caller says so.
#include "TinyGguf.h"

#include "device/common/SandboxCheck.h"
#include "device/common/TaskProbe.h"
#include "device/llm/SidecarRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvik::device::test {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(RealModel, TheInstalledRuntimeLoadsAndRunsATinyModel) {
    SidecarConfig config = SidecarRuntime::standard();
    if (!QFileInfo::exists(config.runtimeFolder + u"/node_modules/node-llama-cpp/package.json"_s))
        GTEST_SKIP() << "the model runtime is not installed (scripts/setup installs it)";
    if (config.node.isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    if (const auto reason = testing::sandboxUnavailable())
        GTEST_SKIP() << "the sandbox cannot start on this machine: " << reason->toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    config.script = QStringLiteral(LLM_SCRIPT);
    config.modelsFolder = dir.filePath(u"models"_s);
    config.threads = 2;
    ASSERT_TRUE(QDir().mkpath(config.modelsFolder));
    const QString file = dir.filePath(u"models/tiny.gguf"_s);
    ASSERT_TRUE(writeTinyModel(file));

    SidecarRuntime runtime(config);
    std::shared_ptr<LoadedModel> model;
    try {
        model = testing::finish(runtime.loadFile(file), std::chrono::seconds(60));
    } catch (const ModelRuntimeError& e) {
        FAIL() << "the tiny model did not load: " << e.errorDescription().toStdString();
    }
    ASSERT_TRUE(model);

    GenerationRequest request;
    request.messages = {{u"system"_s, u"Answer briefly"_s}, {u"user"_s, u"Say something"_s}};
    // The tiny model never ends a reply itself: the caller's stop ends it.
    std::vector<QString> chunks;
    testing::finish(runtime.generate(model, request,
                                     [&chunks](const QString& chunk) {
                                         chunks.push_back(chunk);
                                         return chunks.size() < 4;
                                     }),
                    std::chrono::seconds(60));
    ASSERT_EQ(chunks.size(), 4u);
    for (const QString& c : chunks)
        EXPECT_FALSE(c.isEmpty());
    // The worker goes on after a stop.
    std::vector<QString> more;
    testing::finish(runtime.generate(model, request,
                                     [&more](const QString& c) {
                                         more.push_back(c);
                                         return false;
                                     }),
                    std::chrono::seconds(60));
    EXPECT_LE(more.size(), 1u);
}

} // namespace
} // namespace tarvik::device::test
