#pragma once

#include "widgets/text/LaidLine.h"
#include "widgets/text/LaidText.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace tarvik::widgets {

// Lays out, on a worker, the one-line texts a view is about to show, so that an item handed one
// finds it in the shared line cache (LaidLine.h) instead of laying it out inside the frame that
// shows it. A line is laid out as laidLine lays it out left-aligned with no width given: the line an
// item draws at any width it fits in; a wrapped text likewise, kept (LaidText.h) for every width it
// fits in on one line. The lines are shaped on the worker and given this thread's
// raw fonts as they are kept: what is drawn is the same as when the item lays the line out itself.
// Each view has its own, which goes (waiting for its worker) with the view.
class LinesAhead : public QObject {
    Q_OBJECT
  public:
    struct Line {
        QString text;
        LineFontRecipe font;
        bool elide = true;
        // A wrapped text: its options (its width is the one it is drawn at, none here). Laid out as
        // laidText keeps it for every width it fits in on one line.
        std::optional<TextWrap> wrap = std::nullopt;
    };
    // Lines handed to the worker at once: about a screen of tiles' texts (a few milliseconds of
    // the worker's).
    static constexpr qsizetype kBatch = 48;
    // One worker: lines are light, and the window thread takes each batch's lines as it next runs
    // its events.
    static constexpr int kWorkers = 1;

    explicit LinesAhead(QObject* parent = nullptr);
    ~LinesAhead() override;

    // The lines of row `i` of those given to want().
    using LinesOf = std::function<QList<Line>(qsizetype i)>;

    // The rows (a view's cells, by id) a view will show soon, nearest first. The lines of a row not
    // asked for before are read with `linesOf`, and those not in the cache go to the worker in the
    // rows' order, with those waiting still; a row asked for before is not read again until it is
    // forgotten (below) or the cache may have let its lines go. Lines waiting whose row is not asked
    // for again are dropped (the view has moved on), and their row forgotten. Window thread only.
    void want(const QStringList& rows, const LinesOf& linesOf);
    // The row's lines changed: it is read again when next asked for.
    void forget(const QString& row);
    // Every row's lines changed (the rows are other cells, or the fonts are others).
    void forgetAll();
    // Lines waiting for the worker or on it.
    qsizetype pendingCount() const { return m_queue.size() + m_inFlight; }

  private:
    void pump();
    QString fontKey(const LineFontRecipe& font);

    QThreadPool m_pool;
    QList<std::pair<LineFontRecipe, QString>> m_fontKeys;
    // The rows asked for: until the cache has let go of `forgetAt` lines in all, their lines are
    // taken as laid out, or as waiting (`waiting` of them) in the queue.
    struct Asked {
        quint64 forgetAt = 0;
        qsizetype waiting = 0;
    };
    QHash<QString, Asked> m_rows;
    quint64 m_emptied = 0; // the cache's emptying the rows were asked for after
    // The lines waiting, nearest first; a row's lines wait next to each other.
    struct Queued {
        Line line;
        size_t key = 0; // see sentKey
        QString row;
    };
    QList<Queued> m_queue;
    // The lines on the worker, and their keys.
    qsizetype m_inFlight = 0;
    QSet<size_t> m_flying;
    int m_running = 0;
};

} // namespace tarvik::widgets
