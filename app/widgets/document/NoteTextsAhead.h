#pragma once

#include "widgets/markdown/MarkdownBlocks.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <optional>

namespace tarvik::widgets {

// Reads and lays out, on a worker, the notes a grid is about to show, so that a note tile handed
// one finds its blocks and its laid-out texts in the shared caches instead of making them inside
// the frame that shows it. What a tile lays out depends on its size, so the tiles tell the shape
// they draw a note in, per size class, and only notes of a size class told are done. The texts are
// shaped on the worker and given this thread's raw fonts as they are kept (see ShapedText): what is
// drawn is the same as when the tile lays the text out itself. Each grid view has its own, which
// goes (waiting for its worker) with the view.
class NoteTextsAhead : public QObject {
    Q_OBJECT
  public:
    // How a note tile of one size class lays a note out: its body's size, and what its rows are
    // read with.
    struct Shape {
        qreal width = 0;
        qreal height = 0;
        std::optional<int> limit;
        MarkdownRowOptions options;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    // A cell a view will show, with its size class.
    struct Cell {
        WidgetAsset cell;
        int size = 0;
    };
    // Notes handed to the worker at once: about a screen of tiles.
    static constexpr qsizetype kBatch = 12;
    // Batches on the worker at once, each on its own thread: the window thread takes each batch's
    // results when it next runs its events, so a step can take up to three, more than a page of
    // note tiles.
    static constexpr int kWorkers = 3;

    explicit NoteTextsAhead(QObject* parent = nullptr);
    ~NoteTextsAhead() override;

    // A note tile of size class `size` draws its note in `shape` (the last one told holds, for
    // every view). Window thread only.
    static void tell(int size, const Shape& shape);
    // The cells a view will show soon, nearest first: the notes among them that were not done yet
    // go to the worker in this order, ahead of those asked for before and not started yet.
    void want(const QList<Cell>& cells);
    // Notes waiting for the worker or on it.
    qsizetype pendingCount() const { return m_queue.size() + m_inFlight; }

  private:
    struct Job {
        QString content;
        Shape shape;
    };
    void pump();

    QThreadPool m_pool;
    // The shapes told when m_asked was last emptied: notes done in an older shape are done again.
    quint64 m_shapesSeen = 0;
    // Notes asked for, by cell and size class, with (the data of) the text they held then: a note is
    // done once per shape and text.
    QHash<QString, const char*> m_asked;
    // The notes waiting for the worker, in order, and what each is laid out in.
    QStringList m_queue;
    QHash<QString, Job> m_jobs;
    qsizetype m_inFlight = 0;
    int m_running = 0; // batches on the worker
};

} // namespace tarvik::widgets
