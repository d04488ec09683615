#pragma once

#include "model/assets/Agent.h"
#include "model/workspace/ScheduleConfig.h"
#include "services/jobs/SchedulePayload.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::jobs::composer {

// What the bar's derived values are read from: the composer's inputs and state at one moment.
struct ComposerSnapshot {
    // None: no size class known, which is not compact.
    std::optional<bool> compact;
    QString inputText;
    // The text input reports text before it reaches `inputText`.
    bool inputHasText = false;
    int attachmentCount = 0;
    // Of them, places (a new job's message never carries them).
    int placeCount = 0;
    bool allAttachmentsUploaded = true;
    bool uploadsInProgress = false;
    bool isRecording = false;
    bool isTranscribing = false;
    bool editingJob = false;
    // Follow-up mode: the job page's values.
    bool followUp = false;
    bool followUpStreaming = false;
    bool createsJob = false;
    bool isPrivateRun = false;
    // The scene offers the "mine" layer.
    bool hasPrivateLayer = false;
    // A schedule waits for the next new job.
    bool hasPendingSchedule = false;
    // The text needs the whole width of the row (it does not fit on one line).
    bool needsFullWidth = false;
    double composerWidth = 0;
    double controlsWidth = 0;
    double leadWidth = 0;
};

namespace rules {

bool isCompact(const ComposerSnapshot& s);
bool hasText(const ComposerSnapshot& s);
bool showsStopButton(const ComposerSnapshot& s);
bool canSend(const ComposerSnapshot& s);
// Whether there is something to send: text, or an attachment the message carries. A new job's
// message carries no places, so a place alone starts nothing (it would be an empty message that
// loses the place).
bool hasContentToSend(const ComposerSnapshot& s);
bool showsSendButton(const ComposerSnapshot& s);
bool showsAgentChip(const ComposerSnapshot& s);
bool hasDraftContent(const ComposerSnapshot& s);
// A follow-up into an existing job never runs privately.
bool canRunPrivately(const ComposerSnapshot& s);
QString placeholder(const ComposerSnapshot& s);
// None until all three widths are known; never negative.
std::optional<double> inputAvailableWidth(const ComposerSnapshot& s);

// The schedule chip of a new-job composer: with text, a pending schedule or an edited scheduled
// job, and in the compact layout only when something is scheduled or the row is full width.
bool showsScheduleChip(const ComposerSnapshot& s);
// The chip's short text of the pending schedule ("Now" without one).
QString scheduleSummary(const std::optional<services::SchedulePayload>& pending);
// Whether the selected agent's model takes pictures (unknown models do).
bool agentSupportsImages(const model::Agent& agent, const std::vector<model::ModelCatalogEntry>& catalog);

// The input after the text was added: the text alone, or after one space.
QString appendToInput(const QString& input, const QString& text);

// Every anchor named: an unnamed one takes the letter of its position in the whole list.
std::vector<model::AnchorRef> namedAnchors(const std::vector<model::AnchorRef>& anchors);

// The error toast of a follow-up with attachments that did not upload.
QString notUploadedToast(int count);

// The effort sent with a message: the stored preference mapped onto the agent's levels.
std::optional<QString> effectiveReasoningEffort(const QString& preference, const model::Agent& agent);

// An agent stands for `id` by its id, its handle or the model its executor runs.
bool agentMatches(const model::Agent& agent, const QString& id);
const model::Agent* firstMatching(const std::vector<model::Agent>& agents, const QString& id);

// The agent a composer starts with: the follow-up's agent, else the scene's last agent, else the
// default or the first; none keeps the current one.
std::optional<model::Agent> initialAgent(const std::vector<model::Agent>& agents,
                                         const std::optional<QString>& defaultAgentId,
                                         const std::optional<QString>& followUpAgentId,
                                         const std::optional<QString>& lastAgentId);

// Whether a change of the selected agent is stored as the scene's last agent.
bool persistsAgentChange(const model::Agent& previous, const model::Agent& next,
                         const std::optional<QString>& lastAgentId);

} // namespace rules
} // namespace tarvik::jobs::composer
