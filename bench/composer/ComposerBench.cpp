// The composer's text field for one key stroke in a 2,000-character text (the model's whole work:
// emptiness, has-text, the one-line overflow measure, the publish wait and the height), and a
// 12-megapixel photo attached: how long the GUI thread is held, and the worker's time apart.
#include "jobs/composer/screens/ComposerStage.h"
#include "jobs/inputs/ComposerAttachmentManager.h"
#include "jobs/inputs/ComposerTextInputModel.h"
#include "jobs/inputs/ImageImport.h"
#include "jobs/inputs/screens/InputsStage.h"

#include "model/async/Launch.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;

namespace {

QString typedText(qsizetype length) {
    const QString words = u"plan the launch, list the risks and draft the note to the team "_s;
    QString text;
    while (text.size() < length)
        text += words;
    return text.left(length);
}

void BM_KeyStroke(benchmark::State& state) {
    model::ManualClock clock;
    jobs::inputs::ComposerTextInputModel input(clock);
    input.setSingleLineWidth(480.0);
    input.setWindowHeight(800);
    const QString base = typedText(state.range(0));
    input.textEdited(base);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        input.textEdited(odd ? base + u'x' : base);
        input.contentMeasured(odd ? 410 : 400, 480);
        clock.advance(std::chrono::milliseconds(300)); // the publish of a pause in typing
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_KeyStroke)->Arg(2000)->Unit(benchmark::kMicrosecond);

QByteArray photoBytes() {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, Qt::darkCyan);
    g.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), g);
    painter.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return out;
}

// CPU time of the calling thread, in milliseconds: what the GUI thread spends, apart from the
// waits a loaded machine adds to the wall clock.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The GUI thread's share of attaching one photo: from the call until the task waits on the worker,
// and after the worker, appending the attachment.
void BM_PhotoAttachedGuiThread(benchmark::State& state) {
    const QByteArray bytes = photoBytes();
    testing::InputsBackend backend;
    jobs::inputs::ComposerAttachmentManager manager(*backend.api, *backend.uploads, backend.clock);
    double worst = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double cpu = threadCpuMs();
        auto task = manager.addImageData(bytes);
        double blocked = double(timer.nsecsElapsed()) / 1e6;
        double blockedCpu = threadCpuMs() - cpu;
        bool done = false;
        auto finish = [](QCoro::Task<void> task, bool* done) -> QCoro::Task<void> {
            co_await std::move(task);
            *done = true;
        };
        model::launch(&manager, finish(std::move(task), &done));
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            QElapsedTimer step;
            step.start();
            const double stepCpu = threadCpuMs();
            QCoreApplication::processEvents();
            blocked = std::max(blocked, double(step.nsecsElapsed()) / 1e6);
            blockedCpu = std::max(blockedCpu, threadCpuMs() - stepCpu);
        }
        worst = std::max(worst, blocked);
        worstCpu = std::max(worstCpu, blockedCpu);
        state.SetIterationTime(blocked / 1e3);
        manager.setAttachments({});
    }
    state.counters["worst_gui_ms"] = worst;
    state.counters["worst_gui_cpu_ms"] = worstCpu;
}
BENCHMARK(BM_PhotoAttachedGuiThread)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The worker's part: decode, shrink to 1000 wide and encode at quality 0.7.
void BM_PhotoWorker(benchmark::State& state) {
    const QByteArray bytes = photoBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(jobs::inputs::prepareImage(bytes));
}
BENCHMARK(BM_PhotoWorker)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

// One key stroke in the composer bar with 20 uploaded attachments and 50 anchor chips: the new text,
// every derived value the bar reads (placeholder, send and stop, chips, schedule chip, widths) and
// the hand-over to the text input and the chip row. Aim: under 2 ms on the GUI thread.
void BM_ComposerKeyStroke(benchmark::State& state) {
    jobs::composer::testing::ComposerStage stage;
    auto& composer = *stage.composer;
    std::vector<jobs::inputs::ChatAttachment> attachments;
    for (int i = 0; i < 20; ++i) {
        jobs::inputs::ChatAttachment a;
        a.filename = u"file-%1.pdf"_s.arg(i);
        a.data = QByteArray("bytes");
        a.uploadStatus = jobs::inputs::UploadStatus::uploaded();
        a.uploadedUrl = u"https://files.example/"_s + *a.filename;
        attachments.push_back(std::move(a));
    }
    composer.attachments()->setAttachments(std::move(attachments));
    std::vector<model::AnchorRef> anchors;
    for (int i = 0; i < 50; ++i)
        anchors.push_back(
            model::AnchorRef{u"cell-%1"_s.arg(i), u"row-%1"_s.arg(i), std::nullopt, std::nullopt});
    composer.setAnchors(std::move(anchors));
    composer.setWidths(700, 120, 40);
    const QString base = typedText(200);
    int n = 0;
    for (auto _ : state) {
        composer.setInputText(base + QChar(u'a' + (n++ % 26)));
        benchmark::DoNotOptimize(composer.placeholder());
        benchmark::DoNotOptimize(composer.canSend());
        benchmark::DoNotOptimize(composer.showsSendButton());
        benchmark::DoNotOptimize(composer.showsStopButton());
        benchmark::DoNotOptimize(composer.showsAgentChip());
        benchmark::DoNotOptimize(composer.showsScheduleChip());
        benchmark::DoNotOptimize(composer.scheduleSummary());
        benchmark::DoNotOptimize(composer.canRunPrivately());
        benchmark::DoNotOptimize(composer.hasDraftContent());
    }
}
BENCHMARK(BM_ComposerKeyStroke)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
