/*
 * Derives what the composer shows and allows, and which agent, effort and labels it uses, from the
 * values passed in; nothing is remembered between calls. The display rules read one
 * ComposerSnapshot and build on each other: isCompact and hasText feed the button and chip rules,
 * and showsStopButton and hasContentToSend together decide canSend. The agent helpers share
 * agentMatches, through which initialAgent looks up remembered ids.
 */
#include "ComposerRules.h"

#include "services/jobs/JobsService.h"

#include <algorithm>
#include <cstdlib>

namespace tarvik::jobs::composer::rules {

using namespace Qt::Literals::StringLiterals;

bool isCompact(const ComposerSnapshot& s) {
    return s.compact.value_or(false);
}

bool hasText(const ComposerSnapshot& s) {
    // Either source is enough: blanks alone in inputText do not count, while a true inputHasText
    // is not checked against it.
    return s.inputHasText || !s.inputText.trimmed().isEmpty();
}

bool showsStopButton(const ComposerSnapshot& s) {
    // Draft content takes the stop button away: while a follow-up streams, one typed letter or one
    // attachment makes this false.
    return !isCompact(s) && s.followUp && s.followUpStreaming && !hasText(s) && s.attachmentCount == 0 &&
           !s.isRecording;
}

bool canSend(const ComposerSnapshot& s) {
    // Must come before the content check: the stop button shows just when there is no text and no
    // attachment, so it would otherwise be disabled. A recording likewise needs neither content
    // nor finished uploads.
    if (showsStopButton(s) || s.isRecording)
        return true;
    return hasContentToSend(s) && s.allAttachmentsUploaded;
}

bool hasContentToSend(const ComposerSnapshot& s) {
    // A follow-up that creates a job counts as a new job. With two attachments, both places, a new
    // job has 2 - 2 = 0 to send, while a follow-up into an existing job has 2 - 0 = 2.
    const bool startsJob = !s.followUp || s.createsJob;
    return hasText(s) || s.attachmentCount - (startsJob ? s.placeCount : 0) > 0;
}

bool showsSendButton(const ComposerSnapshot& s) {
    // In the compact layout a running transcription or upload also brings the button out;
    // showsAgentChip leaves those two out.
    return !isCompact(s) || hasText(s) || s.attachmentCount > 0 || s.editingJob || s.isTranscribing ||
           s.uploadsInProgress;
}

bool showsAgentChip(const ComposerSnapshot& s) {
    return !isCompact(s) || hasText(s) || s.attachmentCount > 0 || s.editingJob;
}

bool hasDraftContent(const ComposerSnapshot& s) {
    return !s.inputText.isEmpty() || s.attachmentCount > 0 || s.isRecording || s.isTranscribing ||
           s.editingJob;
}

bool canRunPrivately(const ComposerSnapshot& s) {
    if (s.followUp && !s.createsJob)
        return false;
    return s.hasPrivateLayer;
}

QString placeholder(const ComposerSnapshot& s) {
    if (s.followUp && !s.createsJob)
        return u"Follow up..."_s;
    // The private flag alone is not enough: if the scene has no private layer, a flag still set
    // gives the ordinary text.
    if (s.isPrivateRun && canRunPrivately(s))
        return u"New private job..."_s;
    return u"New job..."_s;
}

std::optional<double> inputAvailableWidth(const ComposerSnapshot& s) {
    if (s.composerWidth <= 0 || s.controlsWidth <= 0 || s.leadWidth <= 0)
        return std::nullopt;
    // A width of 400 with a lead of 60 and controls of 120 leaves 400 - (60 + 120 + 44) = 176; a
    // width of 200 gives -24, which is cut to 0.
    const double width = s.composerWidth - (s.leadWidth + s.controlsWidth + 44);
    return width < 0 ? 0 : width;
}

QString appendToInput(const QString& input, const QString& text) {
    return input.isEmpty() ? text : input + u' ' + text;
}

std::vector<model::AnchorRef> namedAnchors(const std::vector<model::AnchorRef>& anchors) {
    std::vector<model::AnchorRef> out = anchors;
    // Named anchors still use up their position: an unnamed one at index 2 gets letterLabel(2)
    // even when the first two have names.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!out[i].name)
            out[i].name = services::letterLabel(qint64(i));
    return out;
}

QString notUploadedToast(int count) {
    if (count == 1)
        return u"1 attachment didn't upload — retry or remove it"_s;
    return QString::number(count) + u" attachments didn't upload — retry or remove them"_s;
}

namespace {

// The position on a scale from none (0) to max (4), or nullopt for a name that is not on it.
std::optional<int> knownRank(const QString& level) {
    static const QString names[] = {u"none"_s, u"low"_s, u"medium"_s, u"high"_s, u"max"_s};
    for (int i = 0; i < 5; ++i)
        if (names[i] == level)
            return i;
    return std::nullopt;
}

} // namespace

std::optional<QString> effectiveReasoningEffort(const QString& preference, const model::Agent& agent) {
    if (preference.isEmpty() || !agent.reasoning || agent.reasoning->levels.empty())
        return std::nullopt;
    const auto& levels = agent.reasoning->levels;
    // The exact match comes first, so a level name outside knownRank's scale still works when the
    // agent offers it. An unknown preference that matches nothing falls to the agent's first
    // level.
    for (const auto& level : levels)
        if (level == preference)
            return preference;
    const auto wanted = knownRank(preference);
    if (!wanted)
        return levels.front();
    std::optional<QString> kept;
    int best = 0;
    for (const auto& level : levels) {
        // Preference max (4) against low, medium and high gives distances 3, 2 and 1, so high is
        // kept. A level with an unknown name counts as 2, the same as medium.
        const int distance = std::abs(knownRank(level).value_or(2) - *wanted);
        // The strict comparison keeps the earlier level on a tie: medium against low and high
        // gives 1 and 1, and low stays.
        if (!kept || distance < best) {
            kept = level;
            best = distance;
        }
    }
    return kept;
}

bool showsScheduleChip(const ComposerSnapshot& s) {
    if (s.followUp || s.isRecording)
        return false;
    if (!hasText(s) && !s.editingJob && !s.hasPendingSchedule)
        return false;
    return !isCompact(s) || s.needsFullWidth || s.hasPendingSchedule || s.editingJob;
}

QString scheduleSummary(const std::optional<services::SchedulePayload>& pending) {
    if (!pending)
        return u"Now"_s;
    if (pending->intervalSeconds) {
        const qint64 n = *pending->intervalSeconds;
        // Integer division rounds down: 7200 gives "Every 2h" and 1800 gives "Every 30m".
        return n > 3599 ? u"Every %1h"_s.arg(n / 3600) : u"Every %1m"_s.arg(n / 60);
    }
    if (!pending->cron)
        return u"Scheduled"_s;
    QString cron = *pending->cron;
    // A leading TZ= part would count as a sixth field, so it is cut off up to the first blank
    // before the split.
    if (cron.startsWith(u"TZ="_s)) {
        const qsizetype blank = cron.indexOf(u' ');
        if (blank >= 0)
            cron = cron.mid(blank + 1);
    }
    const QStringList fields = cron.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() != 5)
        return u"Cron"_s;
    // The weekday is looked at before the day of the month: "0 9 * * 1" gives "Mon", "0 9 15 * *"
    // gives "Day 15" and "0 9 * * *" gives "Daily".
    if (fields[4] != u"*"_s) {
        static const QStringList days{u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s};
        // Only one whole weekday names a day; a list, range or step (or 7) is no single day.
        bool whole = false;
        const int day = fields[4].toInt(&whole, 10);
        // toInt also accepts a sign, so without the digit check "+1" would pass as Monday.
        const bool digits =
            std::all_of(fields[4].cbegin(), fields[4].cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!whole || !digits || day < 0 || day > 6)
            return u"Cron"_s;
        return days[day];
    }
    if (fields[2] == u"*"_s)
        return u"Daily"_s;
    return u"Day "_s + fields[2];
}

bool agentSupportsImages(const model::Agent& agent, const std::vector<model::ModelCatalogEntry>& catalog) {
    // Gaps in the data answer yes: no executor, no model parameter, no catalog entry or no vision
    // value. Just an entry that says false turns pictures off.
    if (!agent.executor)
        return true;
    const auto model = agent.executor->params.find(u"model"_s);
    if (model == agent.executor->params.end())
        return true;
    for (const auto& entry : catalog)
        if (entry.id == model->second)
            return entry.vision.value_or(true);
    return true;
}

bool agentMatches(const model::Agent& agent, const QString& id) {
    if (agent.id == id || agent.agentId == id)
        return true;
    if (!agent.executor)
        return false;
    const auto found = agent.executor->params.find(u"model"_s);
    return found != agent.executor->params.end() && found->second == id;
}

// The result points into `agents`, so it must not be kept past a change to that vector;
// initialAgent hands out a copy.
const model::Agent* firstMatching(const std::vector<model::Agent>& agents, const QString& id) {
    for (const auto& agent : agents)
        if (agentMatches(agent, id))
            return &agent;
    return nullptr;
}

std::optional<model::Agent> initialAgent(const std::vector<model::Agent>& agents,
                                         const std::optional<QString>& defaultAgentId,
                                         const std::optional<QString>& followUpAgentId,
                                         const std::optional<QString>& lastAgentId) {
    // An id that matches no agent falls through to the next source instead of ending the search.
    if (followUpAgentId)
        if (const auto* agent = firstMatching(agents, *followUpAgentId))
            return *agent;
    if (lastAgentId)
        if (const auto* agent = firstMatching(agents, *lastAgentId))
            return *agent;
    return model::Agent::resolve(agents, defaultAgentId);
}

bool persistsAgentChange(const model::Agent& previous, const model::Agent& next,
                         const std::optional<QString>& lastAgentId) {
    // Moving off the placeholder is not stored, and neither is an agent that is already the
    // scene's last one.
    if (previous.isPlaceholder() || next.id == previous.id)
        return false;
    return !(lastAgentId && *lastAgentId == next.id);
}

} // namespace tarvik::jobs::composer::rules
