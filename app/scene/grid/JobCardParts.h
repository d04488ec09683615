#pragma once

#include "model/assets/Asset.h"
#include "model/coding/TKDate.h"
#include "model/workspace/Job.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <vector>

namespace tarvik::scene::grid {

// The rules the medium job card and the job tile share: which cells a job touched, its status look,
// its privacy badge, its people, its age and message count, and its menu. Both views only place
// what these give.

// The scene's cells that the job changed, in the order the job names them, one per icon name (a
// cell without an icon counts as "doc"). Ids that name no cell of the scene are skipped; when the
// scene holds an id twice, the first of the two is used.
std::vector<model::Asset> jobDisplayAssets(const model::Job& job,
                                           const std::vector<model::Asset>& sceneAssets);
// The scene's cell of an id; null for an id that names none.
using SceneCellLookup = std::function<const model::Asset*(const QString& id)>;
// The same, with the scene's cells looked up by id one at a time.
std::vector<model::Asset> jobDisplayAssets(const model::Job& job, const SceneCellLookup& cell);

// Which colour a job's status draws in.
enum class JobStatusTone {
    none,    // tertiary text: no status
    accent,  // the active theme's accent: running
    failure, // failure text
};

struct JobStatusLook {
    bool hasStatus = false; // running, streaming or failed
    bool running = false;   // running or streaming: the dot pulses
    JobStatusTone tone = JobStatusTone::none;
    QString label;  // "Running", "Failed", or empty
    QString symbol; // the status symbol, or empty
};
JobStatusLook jobStatusLook(const model::Job& job);

// The privacy badge: a job in the user's private layer, one that was made shared, or none.
enum class JobLayerBadge { none, privateOnlyYou, wasPrivate };
JobLayerBadge jobLayerBadge(const model::Job& job);
QString jobLayerBadgeText(JobLayerBadge badge);   // "Private · only you", "was private", ""
QString jobLayerBadgeSymbol(JobLayerBadge badge); // "lock.fill", "lock.open", ""

// The circles of an icon stack: the first `maxIcons` cells, then how many are left out.
struct JobStackIcon {
    QString symbol;   // the cell's icon, else "doc"
    QString colorHex; // the cell's colour, else grey
};
struct JobIconStack {
    std::vector<JobStackIcon> icons;
    int hidden = 0; // cells not drawn: the "+n" circle shows when this is above 0
};
JobIconStack jobIconStack(const std::vector<model::Asset>& displayAssets, int maxIcons);

// The person circle: the name's first character in upper case, on the avatar colour the name
// picks (the same name always picks the same colour).
QString userInitial(const QString& name);
int userColorIndex(const QString& name);

// The agent circle's colour: the job's agent colour, else grey.
QString agentColorHex(const model::Job& job);

// The age of a job: its creation relative to `now`, in abbreviated units.
QString jobAgeText(const model::Job& job, model::TKDate now, const QLocale& locale = QLocale());
// The message count as the footer shows it, or empty when the job has no messages.
QString jobMessageCountText(const model::Job& job, const QLocale& locale = QLocale());

// The card's preview: the last message, else the prompt, else nothing.
enum class JobPreviewKind { none, lastMessage, prompt };
struct JobPreview {
    JobPreviewKind kind = JobPreviewKind::none;
    QString text;
    int maxLines = 0; // 4 for a message, 3 for a prompt
};
JobPreview jobPreview(const model::Job& job);

// Whether the menu offers "Schedule this": only for a done job, and only when the view was given a
// schedule action.
bool jobOffersSchedule(const model::Job& job, bool hasScheduleAction);

} // namespace tarvik::scene::grid
