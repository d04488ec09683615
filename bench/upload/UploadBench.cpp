#include "services/upload/UploadService.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

using namespace tarvik;

namespace {

constexpr qint64 kSize = qint64(1) << 30; // 1 GiB

// A 1 GiB file of varied bytes, made once.
const QString& bigFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.bin"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly)) {
            QByteArray block(1 << 20, '\0');
            for (qint64 written = 0; written < kSize; written += block.size()) {
                for (int i = 0; i < block.size(); i += 64)
                    block[i] = char((written / 64 + i) & 0xff);
                f.write(block);
            }
        }
        return p;
    }();
    return path;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

// The form's digest of a picked file, read a block at a time: throughput and how far memory grows.
void BM_HashFileFromDisk(benchmark::State& state) {
    const QString& path = bigFile();
    const long before = residentKiB();
    long peak = before;
    for (auto _ : state) {
        benchmark::DoNotOptimize(services::sha256HexOfFile(path));
        peak = std::max(peak, residentKiB());
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.counters["rss_growth_MiB"] = double(peak - before) / 1024.0;
}
BENCHMARK(BM_HashFileFromDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same digest of 64 MiB already in memory: the ceiling the file read is compared with.
void BM_HashInMemory(benchmark::State& state) {
    const QByteArray data(64 << 20, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(data, QCryptographicHash::Sha256));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_HashInMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
