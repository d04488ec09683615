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

// Rows remembered as asked for, at most: past that, those that need not be remembered go.
constexpr qsizetype kRowsLimit = 20000;

// A line by a hash of its text, font and elision (two lines of one hash are rare, and cost only a
// layout on the window thread).
size_t sentKey(const LinesAhead::Line& line) {
    const size_t key = qHashMulti(0, line.text, line.font.family, line.font.pixelSize, line.font.weight,
                                  line.font.italic, line.elide);
    if (!line.wrap)
        return key;
    return qHashMulti(key, line.wrap->elide, line.wrap->maximumLineCount, int(line.wrap->mode),
                      int(line.wrap->alignment));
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

void LinesAhead::want(const QStringList& rows, const LinesOf& linesOf) {
    const LaidLineCacheStats cache = laidLineCacheStats();
    // Lines laid out ahead before the cache was emptied (the fonts changed) are laid out again.
    if (cache.emptied != m_emptied) {
        m_emptied = cache.emptied;
        m_rows.clear();
        m_fontKeys.clear();
    }
    // The lines of a row asked for now go in at the end of the cache's order of use: the cache lets
    // them go at the latest once it has let go of as many lines as it holds now, sooner where the
    // lines before them are used again. Past half as many, the row is read again.
    const quint64 forgetAt = cache.dropped + quint64(std::max<qsizetype>(1, cache.entries / 2));

    // Where each row's waiting lines are in the queue.
    QHash<QString, std::pair<qsizetype, qsizetype>> waitingAt;
    for (qsizetype i = 0; i < m_queue.size();) {
        qsizetype end = i + 1;
        while (end < m_queue.size() && m_queue[end].row == m_queue[i].row)
            ++end;
        waitingAt.insert(m_queue[i].row, {i, end - i});
        i = end;
    }
    QList<Queued> queue;
    QSet<size_t> queued;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString& row = rows[i];
        const auto asked = m_rows.find(row);
        const auto waiting = waitingAt.constFind(row);
        if (asked != m_rows.end() && asked->forgetAt > cache.dropped) {
            // Waiting still: its lines keep their place in the new order.
            if (waiting != waitingAt.cend()) {
                for (qsizetype k = waiting->first; k < waiting->first + waiting->second; ++k) {
                    queued.insert(m_queue[k].key);
                    queue.append(std::move(m_queue[k]));
                }
                waitingAt.erase(waiting);
            }
            continue;
        }
        // Not asked for before, or long enough ago: its lines are read afresh, in place of any
        // waiting.
        if (waiting != waitingAt.cend())
            waitingAt.erase(waiting);
        Asked fresh{forgetAt, 0};
        for (Line& line : linesOf(i)) {
            if (line.text.isEmpty() || line.font.family.isEmpty())
                continue;
            const size_t key = sentKey(line);
            if (queued.contains(key) || m_flying.contains(key))
                continue;
            if (line.wrap ? holdsWrappedText(line.text, fontKey(line.font), *line.wrap)
                          : holdsLaidLine(line.text, fontKey(line.font), line.elide))
                continue;
            queued.insert(key);
            queue.append({std::move(line), key, row});
            ++fresh.waiting;
        }
        m_rows.insert(row, fresh);
    }
    // The rows waiting that are not wanted now are dropped: asked for again, they are read again.
    for (auto it = waitingAt.cbegin(); it != waitingAt.cend(); ++it)
        m_rows.remove(it.key());
    m_queue = std::move(queue);
    if (m_rows.size() > kRowsLimit) {
        using Row = QHash<QString, Asked>::iterator;
        m_rows.removeIf([&](Row row) { return row->waiting == 0 && row->forgetAt <= cache.dropped; });
        if (m_rows.size() > kRowsLimit)
            m_rows.removeIf([](Row row) { return row->waiting == 0; });
    }
    pump();
}

void LinesAhead::forget(const QString& row) {
    m_rows.remove(row);
}

void LinesAhead::forgetAll() {
    m_rows.clear();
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
            QList<size_t> keys;
            keys.reserve(n);
            for (qsizetype i = 0; i < n; ++i) {
                Queued& taken = self->m_queue[i];
                if (const auto asked = self->m_rows.find(taken.row); asked != self->m_rows.end())
                    --asked->waiting;
                keys.append(taken.key);
                self->m_flying.insert(taken.key);
                batch.append(std::move(taken.line));
            }
            self->m_queue.remove(0, n);
            self->m_inFlight += batch.size();
            struct Done {
                QList<ShapedLine> lines;
                QList<ShapedWrappedText> texts;
            };
            auto work = [batch = std::move(batch)] {
                Done done;
                for (const Line& line : batch) {
                    const LineFont& font = workerFont(line.font);
                    if (line.wrap)
                        done.texts.append(shapedWrappedText(line.text, font, *line.wrap));
                    else
                        done.lines.append(shapedLine(line.text, font, line.elide));
                }
                return done;
            };
            const Done done = co_await model::onWorker(&self->m_pool, std::move(work));
            if (!self)
                co_return;
            self->m_inFlight -= keys.size();
            for (const size_t key : std::as_const(keys))
                self->m_flying.remove(key);
            for (const ShapedLine& line : done.lines)
                keepShapedLine(line);
            for (const ShapedWrappedText& text : done.texts)
                keepShapedWrappedText(text);
        }
        if (!self)
            co_return;
        --self->m_running;
    };
    model::launch(this, run(QPointer<LinesAhead>(this)), QStringLiteral("lines ahead"));
}

} // namespace tarvik::widgets
