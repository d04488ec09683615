#include "widgets/text/LinesAhead.h"

#include "model/async/Launch.h"
#include "model/async/Worker.h"

#include <QHashFunctions>
#include <QPointer>
#include <QThread>

#include <memory>
#include <utility>
#include <vector>

namespace tarvik::widgets {

namespace {

// Lines remembered as handed to the worker, at most: past that, the memory starts again.
constexpr qsizetype kSentLimit = 20000;

// A line as remembered sent: by a hash of its text, font and elision (two lines of one hash are
// rare, and cost only a layout on the window thread).
size_t sentKey(const LinesAhead::Line& line) {
    return qHashMulti(0, line.text, line.font.family, line.font.pixelSize, line.font.weight, line.font.italic,
                      line.elide);
}

// On the worker: the fonts it lays lines out in, made by this thread once (a font's engine serves
// one thread) and kept while it lives.
const LineFont& workerFont(const LineFontRecipe& recipe) {
    thread_local std::vector<std::pair<LineFontRecipe, std::unique_ptr<const LineFont>>> fonts;
    for (const auto& [held, font] : fonts)
        if (held == recipe)
            return *font;
    if (fonts.size() >= 64)
        fonts.clear();
    fonts.emplace_back(recipe, std::make_unique<const LineFont>(recipe.font()));
    return *fonts.back().second;
}

} // namespace

LinesAhead::LinesAhead(QObject* parent)
    : QObject(parent) {
    m_pool.setMaxThreadCount(kWorkers);
    // Work ahead of the view never takes a core from the window thread: it runs on a core left idle.
    m_pool.setThreadPriority(QThread::IdlePriority);
}

LinesAhead::~LinesAhead() {
    m_queue.clear();
    m_pool.waitForDone();
}

QString LinesAhead::fontKey(const LineFontRecipe& font) {
    for (const auto& [recipe, key] : std::as_const(m_fontKeys))
        if (recipe == font)
            return key;
    if (m_fontKeys.size() >= 64)
        m_fontKeys.clear();
    m_fontKeys.append({font, font.font().key()});
    return m_fontKeys.last().second;
}

void LinesAhead::want(const QList<Line>& lines) {
    // Lines laid out ahead before the cache was emptied (the fonts changed) are laid out again.
    if (const quint64 emptied = laidLineCacheStats().emptied; emptied != m_emptied) {
        m_emptied = emptied;
        m_sent.clear();
        m_fontKeys.clear();
    }
    QList<Queued> queue;
    QSet<size_t> queued;
    for (const Line& line : lines) {
        if (line.text.isEmpty() || line.font.family.isEmpty())
            continue;
        const size_t key = sentKey(line);
        if (queued.contains(key))
            continue;
        // Waiting still: it keeps its place in the new order.
        if (!m_queued.contains(key)) {
            if (m_sent.contains(key) || holdsLaidLine(line.text, fontKey(line.font), line.elide))
                continue;
            if (m_sent.size() >= kSentLimit)
                m_sent.clear();
            m_sent.insert(key);
        }
        queued.insert(key);
        queue.append({line, key});
    }
    // Those waiting that are not wanted now are dropped: they may be asked for again.
    for (const Queued& waiting : std::as_const(m_queue))
        if (!queued.contains(waiting.key))
            m_sent.remove(waiting.key);
    m_queue = std::move(queue);
    m_queued = std::move(queued);
    pump();
}

void LinesAhead::pump() {
    if (m_running >= kWorkers || m_queue.isEmpty())
        return;
    ++m_running;
    const auto run = [](QPointer<LinesAhead> self) -> QCoro::Task<void> {
        while (self && !self->m_queue.isEmpty()) {
            const qsizetype n = std::min(kBatch, self->m_queue.size());
            QList<Line> batch;
            batch.reserve(n);
            for (qsizetype i = 0; i < n; ++i) {
                self->m_queued.remove(self->m_queue[i].key);
                batch.append(std::move(self->m_queue[i].line));
            }
            self->m_queue.remove(0, n);
            self->m_inFlight += batch.size();
            auto work = [batch = std::move(batch)] {
                QList<ShapedLine> done;
                done.reserve(batch.size());
                for (const Line& line : batch)
                    done.append(shapedLine(line.text, workerFont(line.font), line.elide));
                return done;
            };
            const QList<ShapedLine> done = co_await model::onWorker(&self->m_pool, std::move(work));
            if (!self)
                co_return;
            self->m_inFlight -= done.size();
            for (const ShapedLine& line : done)
                keepShapedLine(line);
        }
        if (!self)
            co_return;
        --self->m_running;
    };
    model::launch(this, run(QPointer<LinesAhead>(this)), QStringLiteral("lines ahead"));
}

} // namespace tarvik::widgets
