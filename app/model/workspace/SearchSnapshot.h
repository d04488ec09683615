#pragma once

#include "Job.h"
#include "TKScene.h"
#include "WorkspaceSearchResult.h"

#include "model/assets/Asset.h"

#include <QHash>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::model {

class WorkspaceStoreReader;

// One held scene as the local search reads it: the record, its cells (none for a world: cells
// directly in a world are not searched) and its jobs in the order added, each with the texts it is
// matched on folded for the locale, and its title lower-cased and counted for the ranking. Made
// once per change of the scene and then shared, unchanged, by every snapshot that holds it.
class SearchScene {
  public:
    SearchScene(TKScene scene, const QLocale& locale);

    void addCell(const Asset& cell);
    // Jobs go in newest change first.
    void addJob(const Job& job);

    const TKScene& scene() const { return m_scene; }

  private:
    friend class SearchSnapshot;

    // A title as the ranking reads it: lower-cased without the locale, and its length in
    // user-perceived characters.
    struct Title {
        QString lowered;
        qsizetype length = 0;
    };
    // A cell or a job keeps what its hit shows; the texts it is matched on and ranked by lie in
    // the scene's buffers below, so that a key press reads each scene's texts from one block and
    // touches an item's own record only when the item is among the hits shown.
    struct Cell {
        QString id;
        QString name;
        std::optional<QString> type;
    };
    struct JobEntry {
        QString id;
        QString title;
        JobStatus status = JobStatus::active;
        TKDate createdAt;
    };
    // Where an item's title lies in m_titles, and its length in user-perceived characters. Kept
    // small (a scene's texts stay far below 2^31 units): a key press reads one for every hit.
    struct TitleSpan {
        std::int32_t start = 0;
        std::int32_t size = 0;
        std::int32_t length = 0;
    };
    // The folded texts of a kind of item one after another, each followed by a separator; item
    // i's k texts end (at their separators) at ends[i*k] ... ends[i*k+k-1], the last of them also
    // at itemEnds[i], which is all a key press reads.
    struct Texts {
        QString text;
        std::vector<qsizetype> ends;
        std::vector<std::int32_t> itemEnds;
        void add(const QString& folded);
        void endItem() { itemEnds.push_back(static_cast<std::int32_t>(ends.back())); }
    };

    QString fold(const QString& text) const;
    Title titleOf(const QString& text, const QString& folded) const;
    // Appends the title to m_titles as the ranking reads it.
    TitleSpan addTitle(const QString& text);

    TKScene m_scene;
    QLocale m_locale;
    QString m_worldId;
    QString m_foldedName;
    QString m_foldedDescription;
    Title m_title;
    std::vector<Cell> m_cells;
    std::vector<JobEntry> m_jobs;
    std::vector<TitleSpan> m_cellTitles; // one per cell, in m_cells' order
    std::vector<TitleSpan> m_jobTitles;  // one per job
    Texts m_cellTexts;                   // name, description and type of each cell
    Texts m_jobTexts;                    // the title of each job
    QString m_titles; // the titles of cells and jobs lower-cased for the ranking, one after another
};

// What the store held for the local search at one moment: its scenes in the store's iteration
// order, prepared for matching. Immutable; a key press searches it without copying the store.
class SearchSnapshot {
  public:
    SearchSnapshot(std::vector<std::shared_ptr<const SearchScene>> scenes, QLocale locale);
    // A scene of another snapshot put in the place of the one at `index`, of the same id.
    struct Replacement {
        std::size_t index;
        std::shared_ptr<const SearchScene> scene;
    };
    // `base` with some of its scenes prepared again; the others are shared with it.
    SearchSnapshot(const SearchSnapshot& base, const std::vector<Replacement>& replaced);

    // Reads every scene, cell and job through the reader's lists.
    static std::shared_ptr<const SearchSnapshot> read(const WorkspaceStoreReader& store,
                                                      const QLocale& locale);

    const QLocale& locale() const { return m_locale; }
    const std::vector<std::shared_ptr<const SearchScene>>& scenes() const { return m_scenes; }

    // The hits of a trimmed, non-empty query: at most `limit` scenes, then cells, then jobs, each
    // kind ranked by title (see localSearch).
    std::vector<WorkspaceSearchResult> search(const QString& query, qint64 limit) const;

  private:
    // The name of a scene's world; none for a world or when that world is not held.
    std::optional<QString> worldNameOf(const SearchScene& scene) const;

    void index();

    std::vector<std::shared_ptr<const SearchScene>> m_scenes;
    // Where the first scene of an id lies in m_scenes; shared by the snapshots made from this one.
    QHash<QString, std::size_t> m_byId;
    QLocale m_locale;
};

} // namespace tarvik::model
