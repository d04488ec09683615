#include "widgets/document/NoteTextsAhead.h"

#include "model/async/Launch.h"
#include "model/async/Worker.h"
#include "model/widgets/DocumentWidgetData.h"
#include "widgets/document/DocumentWidgetModel.h"
#include "widgets/document/LaidOutText.h"
#include "widgets/document/NoteTileBody.h"

#include <QPointer>
#include <QStringBuilder>

#include <utility>

namespace tarvik::widgets {

namespace {

struct Done {
    QString content;
    NoteTextsAhead::Shape shape;
    DocumentBlocks blocks;
    QList<ShapedText> texts;
};

// On the worker: the note's blocks, read as its document model reads them, and the texts its tile
// lays out, shaped.
Done layOutNote(QString content, NoteTextsAhead::Shape shape) {
    Done done{std::move(content), std::move(shape), {}, {}};
    done.blocks = documentBlocksUncached(done.content, done.shape.limit, done.shape.options);
    if (done.blocks.isEmpty)
        return done;
    forEachNoteTileText(done.blocks.rows, done.shape.width, done.shape.height,
                        [&done](const QString& text, const QFont& font, const QString& fontKey, qreal width) {
                            done.texts.append(shapedRichText(text, font, fontKey, width));
                            return done.texts.last().size.height();
                        });
    return done;
}

// Notes remembered as asked for, at most: past that, the memory starts again.
constexpr qsizetype kAskedLimit = 20000;

// The shapes told by the tiles, by size class, and how many times they changed.
struct Shapes {
    QHash<int, NoteTextsAhead::Shape> bySize;
    quint64 changes = 1;
};

Shapes& shapes() {
    static Shapes told;
    return told;
}

} // namespace

NoteTextsAhead::NoteTextsAhead(QObject* parent)
    : QObject(parent) {
    // Each thread makes its own fonts (a font engine serves one thread) once, and keeps them while
    // it lives.
    m_pool.setMaxThreadCount(kWorkers);
}

NoteTextsAhead::~NoteTextsAhead() {
    m_queue.clear();
    m_jobs.clear();
    m_pool.waitForDone();
}

void NoteTextsAhead::tell(int size, const Shape& shape) {
    Shapes& told = shapes();
    const auto held = told.bySize.constFind(size);
    if (held != told.bySize.constEnd() && *held == shape)
        return;
    told.bySize.insert(size, shape);
    ++told.changes;
}

void NoteTextsAhead::want(const QList<Cell>& cells) {
    // Those waiting go in the order given; those not asked for go in there; the rest wait behind.
    const Shapes& told = shapes();
    if (told.changes != m_shapesSeen) {
        m_asked.clear();
        m_shapesSeen = told.changes;
    }
    QStringList order;
    for (const Cell& cell : cells) {
        const model::Asset* asset = cell.cell.asset();
        if (!asset || !asset->type || !isNoteType(*asset->type))
            continue;
        const auto shape = told.bySize.constFind(cell.size);
        if (shape == told.bySize.constEnd())
            continue;
        const auto* record = cell.cell.payload().as<model::DocumentWidgetData>();
        if (!record || !record->content || record->content->isEmpty())
            continue;
        // By cell and size, for the text it holds now (its text's own bytes: asked for again when the
        // cell changes).
        const char* bytes = record->content->utf8().data();
        QString key = asset->id % u'|' % QString::number(cell.size);
        const auto asked = m_asked.constFind(key);
        if (asked != m_asked.constEnd() && *asked == bytes) {
            if (m_jobs.contains(key))
                order.append(std::move(key));
            continue;
        }
        if (m_asked.size() >= kAskedLimit)
            m_asked.clear();
        m_asked.insert(key, bytes);
        const QString content = record->content->text();
        // A note read already (its tile showed it) has its texts laid out too.
        if (holdsDocumentBlocks(content, shape->limit, shape->options)) {
            m_jobs.remove(key);
            continue;
        }
        m_jobs.insert(key, Job{content, *shape});
        order.append(std::move(key));
    }
    if (order.isEmpty())
        return;
    const QSet<QString> first(order.cbegin(), order.cend());
    for (QString& key : m_queue)
        if (!first.contains(key))
            order.append(std::move(key));
    m_queue = std::move(order);
    pump();
}

void NoteTextsAhead::pump() {
    if (m_running >= kWorkers || m_queue.isEmpty())
        return;
    ++m_running;
    const auto run = [](QPointer<NoteTextsAhead> self) -> QCoro::Task<void> {
        while (self && !self->m_queue.isEmpty()) {
            QList<Job> batch;
            while (batch.size() < kBatch && !self->m_queue.isEmpty()) {
                const auto job = self->m_jobs.constFind(self->m_queue.takeFirst());
                if (job != self->m_jobs.constEnd()) {
                    batch.append(*job);
                    self->m_jobs.erase(job);
                }
            }
            self->m_inFlight += batch.size();
            auto work = [batch = std::move(batch)] {
                QList<Done> done;
                for (const Job& job : batch)
                    done.append(layOutNote(job.content, job.shape));
                return done;
            };
            QList<Done> done = co_await model::onWorker(&self->m_pool, std::move(work));
            if (!self)
                co_return;
            self->m_inFlight -= done.size();
            for (Done& note : done) {
                keepDocumentBlocks(note.content, note.shape.limit, note.shape.options,
                                   std::move(note.blocks));
                for (const ShapedText& text : std::as_const(note.texts))
                    keepShapedText(text);
            }
        }
        if (!self)
            co_return;
        --self->m_running;
    };
    model::launch(this, run(QPointer<NoteTextsAhead>(this)), QStringLiteral("note texts ahead"));
    pump();
}

} // namespace tarvik::widgets
