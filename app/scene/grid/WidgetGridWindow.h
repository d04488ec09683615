#pragma once

#include "GridFrameIndex.h"
#include "GridTextsAhead.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVarLengthArray>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace tarvik::scene::grid {

class WidgetGridModel;
struct Frame;

// The tiles of a grid whose frames meet a window of it (the visible area and a margin around it),
// for a view that creates delegates only for those. Rows are keyed by cell id: the view places each
// delegate from its frame, so the grid's order does not matter here, and a reorder never touches
// the row of a tile that stays in the window (a scroll only as said below). A scroll hands the rows
// of tiles that left to tiles that entered, so their delegates are reused instead of dropped and
// made again, and keeps a few rows of tiles that left as spares for the next scroll. Every role of
// the grid model reads through, but for the tiles of the screen past the window (below): those are
// drawn in full, so their delegates build them ahead of the step that shows them.
//
// Given the visible part, a scroll gives rows at once only to the tiles that enter within it. The
// others (a page step brings a screen of them, each handover rebuilding the parts of its tile that
// differ: lists, texts) get theirs once the view has been still for a moment, in short slices
// between frames, and so do the tiles of the screen past the window in the way it last went, so
// that the next step finds them made (before the first scroll, once the page has been left still a
// while after its first screen, those of both ways: the first scroll may go either). Those take
// only a row of their own key; a tile with none free gets a new row, whose tile is made off the
// frame, and rows of other keys stay as spares for tiles of their kinds. A tile entering the
// visible part while none of its key is free takes the row of one of its key that is still in the
// window furthest from the visible part (which then waits like those) before any free row of
// another key, so a scroll that goes on makes no new delegate while the window has rows, and
// builds no view of another kind while its own has one.
class WidgetGridWindowModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)
    // True only while rows go into an empty window: the delegates made then show the screen the
    // grid opens with (read as they are made; it changes back before anyone could be told).
    Q_PROPERTY(bool filling READ filling STORED false)
  public:
    // Rows kept beyond the window's tiles: at least this many, or half as many as the window has
    // tiles (at the top of a scene the window holds a screen less than further down).
    static constexpr qsizetype kMinSpareRows = 8;

    explicit WidgetGridWindowModel(WidgetGridModel* grid, QObject* parent = nullptr);
    ~WidgetGridWindowModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The longest slice of those handovers, in milliseconds (one at least goes in each).
    static constexpr qint64 kAheadSliceMs = 4;
    // How long the view stays still before the tiles away from the visible part get their rows.
    static constexpr int kIdleMs = 32;
    // Rows kept ahead for the kinds of tile coming up: as many rows of each key as the fullest screen
    // of the next kStockScreens in the way the window goes holds tiles of it. Rows short of that are
    // made for those tiles, nearest first, up to kStockRowsPerStep at a scroll and for no longer than
    // kStockSliceMs of it, and in slices while the view is still. A screen of icon tiles holds some
    // 70, made at kStockRowsPerStep a page step over the screens before it: the reach leaves a scroll
    // that goes on time to stock them all before they show.
    static constexpr int kStockScreens = 24;
    static constexpr int kStockRowsPerStep = 4;
    static constexpr qint64 kStockSliceMs = 3;
    // How long the page stays still after the rest that follows its first screen before the rows
    // ahead are made both ways: the open's own work (its frames, the pages and pictures it loads)
    // settles first, and a page left at once makes nothing it would not show.
    static constexpr int kOpenedStillMs = 1000;

    // The window in the grid's own coordinates; an empty window (bottom < top) holds nothing.
    // Without a window set, every tile is in it. With the visible part given (nearTop to
    // nearBottom), tiles entering the window outside it get their rows later; without it, every
    // tile entering gets its row at once.
    void setWindow(double top, double bottom);
    void setWindow(double top, double bottom, double nearTop, double nearBottom);
    void clearWindow();
    // The cells of the rows, spares included.
    const QStringList& ids() const { return m_ids; }
    // Tiles in the window, or in the screen past it, still waiting for their rows.
    int pendingCount() const { return int(m_ahead.size()); }
    bool filling() const { return m_filling; }

    // Rows handed over or made (each rebuilding the parts of its tile that differ, which leaves
    // script garbage) that make a rest worth collecting the script heap at: a few page steps'
    // worth, well under what the heap takes in between the collections it starts itself.
    static constexpr int kRowsBeforeCollection = 64;
    // Rows handed over or made since the last rest told by restedAfterWork().
    int rowsSinceRest() const { return m_rowsSinceRest; }
    // Whether the tiles were made afresh (the first rows, or rows for a grid none of whose cells
    // the window held before) since the last rest: making a whole screen of tiles leaves garbage
    // enough, however few the rows, so the next rest is told whatever their number.
    bool madeAfresh() const { return m_madeAfresh; }
    // Whether restedAfterWork() waits for the view to stay still.
    bool restPending() const { return m_restTimer.isActive(); }

  Q_SIGNALS:
    void pendingCountChanged();
    // The view has been still for kIdleMs with no tile waiting for its row, after at least
    // kRowsBeforeCollection rows were handed over or made, or the tiles were made afresh: the time to collect
    // the script heap, which would otherwise collect itself inside a later scroll step, all at once.
    void restedAfterWork();
    // Told with restedAfterWork() when no other window on this thread (another section of the page)
    // still waits for its rest: the heap is collected once for all of them, not once a section.
    void allRestedAfterWork();

  public:
    // A row whose tile left the window, with what a tile handed it should share: its key and size,
    // and what its tile draws that a tile of its key may draw alike (faceOf; 0 for nothing).
    struct FreeRow {
        qsizetype slot;
        int key;
        QSizeF size;
        std::size_t face = 0;
    };
    // Takes the row for a tile of `key` and `size` out of `free` and returns its slot: a row of that
    // key and size (its content is laid out for that size already, so it only reads the new cell),
    // one drawing `face` first when one is given (it redraws nothing of it); else one of that key;
    // with `anyKey`, else one of that size, else any. The first of the best; -1 for none.
    static qsizetype takeFreeRow(QList<FreeRow>& free, int key, QSizeF size, bool anyKey,
                                 std::size_t face = 0);

  private:
    // A row of a tile away from the visible part, for the entering tile `id`.
    struct Taken {
        qsizetype slot;
        QString id;
        double distance;
    };

    // Appends the grid rows whose frames meet top to bottom (in no order).
    void addRowsMeeting(double top, double bottom, std::vector<int>& out) const;
    bool inWindow(int gridRow) const;
    // What the tile of a grid row draws that another tile of its key may draw alike: an icon tile's
    // symbol and colour (its chip, whose symbol is laid out anew when it changes); 0 for others.
    std::size_t faceOf(int gridRow) const;
    QList<FreeRow> freeRows(bool withGone) const;
    QList<Taken> takeFarRows(const QStringList& ids, const QList<qsizetype>& skip) const;
    bool nearVisible(int gridRow) const;
    bool inLead(int gridRow) const;
    // The ways rows are made ahead in: the way the window went last, or both (see m_bothWaysAhead).
    QVarLengthArray<int, 2> aheadWays() const;
    double pastNear(const Frame& f, int way) const; // how far past the near part `way`; < 0: not past
    void callOffBothWaysAhead();                    // back to the way the window last went, no pause counting
    // The screen past the window in `way`.
    std::pair<double, double> leadSpan(int way) const;
    void refresh(bool keepSpares = true);
    void handOverAhead();
    // Makes rows for tiles ahead whose keys have too few (see kStockScreens) until `maxRows` are made
    // or `clock` passes `budgetMs`; true when rows are still short.
    bool stockAhead(const QElapsedTimer& clock, qint64 budgetMs, int maxRows);
    // Drops from the stock the rows handed to other tiles and the tiles no longer ahead, telling
    // those whose tile is no longer drawn in full.
    void pruneStock();
    bool drawnInFullHere(const QString& id) const { return m_lead.contains(id) || m_stock.contains(id); }
    void reindex();
    void trimSpares(bool keepSpares);
    void sourceChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles);
    // Tells the change of `roles` (all for none) of `rows` (distinct), in runs of neighbours.
    void tellRows(std::vector<int>& rows, const QList<int>& roles);
    void worked(qsizetype rows);
    void awaitRest();
    void rest();
    void makeBothWaysAhead();

    QPointer<WidgetGridModel> m_grid;
    // The grid's settles() as of the last refresh.
    std::uint64_t m_refreshedAtSettle = std::numeric_limits<std::uint64_t>::max();
    bool m_hasWindow = false;
    double m_top = 0;
    double m_bottom = 0;
    bool m_hasNear = false;
    double m_nearTop = 0;
    double m_nearBottom = 0;
    // Where the window went last (1 down, -1 up, 0 not yet).
    int m_leadWay = 0;
    // The page was left still for kOpenedStillMs after its first screen was made and the window has
    // not moved since: the screens past the window and the stock are made both ways, off the open
    // and ahead of the first scroll.
    bool m_bothWaysAhead = false;
    // The grid's rows by the tops of their frames.
    mutable GridFrameIndex m_frames;
    QStringList m_ids;
    QHash<QString, int> m_rowById;
    // The cells whose tiles are in the window or the screen past it, and those of that screen.
    QSet<QString> m_wanted;
    QSet<QString> m_lead;
    // Tiles ahead of the visible part given rows by stockAhead, drawn in full until they show.
    QSet<QString> m_stock;
    bool m_stockShort = false;
    // Those without a row yet: the window's nearest to the visible part first, then the others.
    QStringList m_ahead;
    QTimer m_aheadTimer;
    QTimer m_restTimer;
    // Runs from the rest after the first screen until the rows ahead are made both ways.
    QTimer m_openedTimer;
    int m_rowsSinceRest = 0;
    bool m_madeAfresh = false;
    bool m_filling = false;
    // The texts of the tiles coming up, laid out ahead.
    GridTextsAhead m_textsAhead;
};

} // namespace tarvik::scene::grid
