#pragma once

#include "widgets/text/LaidLine.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

namespace tarvik::widgets {

// Lays out, on a worker, the one-line texts a view is about to show, so that an item handed one
// finds it in the shared line cache (LaidLine.h) instead of laying it out inside the frame that
// shows it. A line is laid out as laidLine lays it out left-aligned with no width given: the line an
// item draws at any width it fits in. The lines are shaped on the worker and given this thread's
// raw fonts as they are kept: what is drawn is the same as when the item lays the line out itself.
// Each view has its own, which goes (waiting for its worker) with the view.
class LinesAhead : public QObject {
    Q_OBJECT
  public:
    struct Line {
        QString text;
        LineFontRecipe font;
        bool elide = true;
    };
    // Lines handed to the worker at once: about a screen of tiles' texts (a few milliseconds of
    // the worker's).
    static constexpr qsizetype kBatch = 48;
    // One worker: lines are light, and the window thread takes each batch's lines as it next runs
    // its events.
    static constexpr int kWorkers = 1;

    explicit LinesAhead(QObject* parent = nullptr);
    ~LinesAhead() override;

    // The lines a view will show soon, nearest first: those not in the cache and not laid out ahead
    // before go to the worker in this order, with those waiting still. Lines waiting that are not
    // asked for again are dropped (the view has moved on). Window thread only.
    void want(const QList<Line>& lines);
    // Lines waiting for the worker or on it.
    qsizetype pendingCount() const { return m_queue.size() + m_inFlight; }

  private:
    void pump();
    QString fontKey(const LineFontRecipe& font);

    QThreadPool m_pool;
    QList<std::pair<LineFontRecipe, QString>> m_fontKeys;
    // Lines handed to the worker (see sentKey): each is laid out ahead once.
    QSet<size_t> m_sent;
    quint64 m_emptied = 0; // the cache's emptying they were sent after
    struct Queued {
        Line line;
        size_t key = 0;
    };
    QList<Queued> m_queue;
    QSet<size_t> m_queued;
    qsizetype m_inFlight = 0;
    int m_running = 0;
};

} // namespace tarvik::widgets
