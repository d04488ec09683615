// The composer's derived values, message naming, effort mapping and initial agent.
#include "jobs/composer/ComposerRules.h"

#include <gtest/gtest.h>

namespace tarvik::jobs::composer::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Feeds plain values to the functions in rules and compares what they return, with no server,
// store or page involved. The rules for the bar take a ComposerSnapshot, so one state can be
// checked against several of them at once; the others work on agents, anchors, schedules or the
// model catalogue. Most tests walk a table of cases, and SCOPED_TRACE names the failing row.
// Snapshots are often built by copying one and changing a field, so the difference between two
// rows is that field.
TEST(ComposerRules, ValuesOfTheBarFollowTheComposerState) {
    struct Case {
        const char* what;
        ComposerSnapshot s;
        // The order of these fields is the order of the columns below. The row "streaming
        // follow-up shows stop" reads: no text, can send, send button shown, as a stop button,
        // chip shown, no draft.
        bool hasText, canSend, showsSend, showsStop, showsChip, hasDraft;
    };
    ComposerSnapshot blankCompact;
    blankCompact.compact = true;
    ComposerSnapshot spaces;
    spaces.inputText = u"  \n\t "_s;
    ComposerSnapshot failedUpload;
    failedUpload.inputText = u"hi"_s;
    failedUpload.attachmentCount = 1;
    failedUpload.allAttachmentsUploaded = false;
    // Differs from failedUpload in isRecording alone, which is enough to lift the block on
    // sending.
    ComposerSnapshot failedButRecording = failedUpload;
    failedButRecording.isRecording = true;
    ComposerSnapshot streaming;
    streaming.followUp = true;
    streaming.followUpStreaming = true;
    // Sets inputHasText and leaves inputText empty. That counts as text and turns stop back into
    // send, but it is no draft, since the draft rule goes by inputText.
    ComposerSnapshot streamingWithText = streaming;
    streamingWithText.inputHasText = true;
    // canSend turns false together with the stop button: in the wide layout an empty streaming
    // composer "can send" because the button then means stop.
    ComposerSnapshot streamingCompact = streaming;
    streamingCompact.compact = true;
    // Showing the button and being able to send are separate answers: the button stays visible
    // during the upload although canSend is false.
    ComposerSnapshot uploadingCompact = blankCompact;
    uploadingCompact.uploadsInProgress = true;
    // An edit counts as draft content even with no text typed.
    ComposerSnapshot editingCompact = blankCompact;
    editingCompact.editingJob = true;
    // A new job's message carries no places; a follow-up's does.
    ComposerSnapshot placeAlone;
    // The one attachment is the place itself. For a new job places don't count, so 1 - 1 leaves
    // nothing to send; for a follow-up the one remains.
    placeAlone.attachmentCount = 1;
    placeAlone.placeCount = 1;
    ComposerSnapshot placeAloneFollowUp = placeAlone;
    placeAloneFollowUp.followUp = true;
    ComposerSnapshot placeAloneNewJobPage = placeAloneFollowUp;
    // followUp is still set here, yet createsJob decides: the page's first message follows the
    // rule for new jobs.
    placeAloneNewJobPage.createsJob = true;

    const Case cases[] = {
        {"no size class is not compact", {}, false, false, true, false, true, false},
        {"compact and empty hides send and chip", blankCompact, false, false, false, false, false, false},
        {"spaces only: no text, yet a draft", spaces, false, false, true, false, true, true},
        {"a failed upload blocks sending", failedUpload, true, false, true, false, true, true},
        {"recording sends even so", failedButRecording, true, true, true, false, true, true},
        {"streaming follow-up shows stop", streaming, false, true, true, true, true, false},
        {"typed text replaces stop", streamingWithText, true, true, true, false, true, false},
        {"compact has its own stop button", streamingCompact, false, false, false, false, false, false},
        {"an upload keeps send on compact", uploadingCompact, false, false, true, false, false, false},
        {"editing shows send and chip", editingCompact, false, false, true, false, true, true},
        {"a place alone starts no job", placeAlone, false, false, true, false, true, true},
        {"a place alone follows up", placeAloneFollowUp, false, true, true, false, true, true},
        {"a place alone on a new job's page", placeAloneNewJobPage, false, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules::hasText(c.s), c.hasText);
        EXPECT_EQ(rules::canSend(c.s), c.canSend);
        EXPECT_EQ(rules::showsSendButton(c.s), c.showsSend);
        EXPECT_EQ(rules::showsStopButton(c.s), c.showsStop);
        EXPECT_EQ(rules::showsAgentChip(c.s), c.showsChip);
        EXPECT_EQ(rules::hasDraftContent(c.s), c.hasDraft);
    }
}

TEST(ComposerRules, PlaceholderAndPrivateRuns) {
    ComposerSnapshot s;
    // Asking for a private run is not enough; the private layer has to be there as well, so the
    // plain text shows until it is.
    s.isPrivateRun = true;
    EXPECT_EQ(rules::placeholder(s), u"New job..."_s) << "no private layer loaded yet";
    EXPECT_FALSE(rules::canRunPrivately(s));
    s.hasPrivateLayer = true;
    EXPECT_EQ(rules::placeholder(s), u"New private job..."_s);
    s.followUp = true;
    // createsJob outranks followUp, so the texts for new jobs apply.
    s.createsJob = true;
    EXPECT_EQ(rules::placeholder(s), u"New private job..."_s) << "a job page whose job is still new";
    // With an existing job the follow-up text wins, even though isPrivateRun and the private layer
    // are both still set.
    s.createsJob = false;
    EXPECT_EQ(rules::placeholder(s), u"Follow up..."_s);
    EXPECT_FALSE(rules::canRunPrivately(s));
    // An edit of a scheduled job leaves the rule as it is.
    s.followUp = false;
    s.editingJob = true;
    EXPECT_TRUE(rules::canRunPrivately(s));
    EXPECT_EQ(rules::placeholder(s), u"New private job..."_s);
}

// The width is what remains of the composer after the controls, the lead and a fixed 44: 600 -
// (100 + 40 + 44) = 416. With a composer of 100 the same sum gives -84, which is raised to 0. As
// long as one measure is missing there is no value, which is not the same as 0.
TEST(ComposerRules, InputWidthNeedsAllThreeMeasuresAndIsNeverNegative) {
    ComposerSnapshot s;
    s.composerWidth = 600;
    s.controlsWidth = 100;
    EXPECT_EQ(rules::inputAvailableWidth(s), std::nullopt);
    s.leadWidth = 40;
    EXPECT_EQ(rules::inputAvailableWidth(s), 600.0 - 184);
    s.composerWidth = 100;
    EXPECT_EQ(rules::inputAvailableWidth(s), 0.0);
}

// One space joins old and new text; with empty input none is added, so the text does not start
// with a space.
TEST(ComposerRules, AppendToInput) {
    EXPECT_EQ(rules::appendToInput({}, u"words"_s), u"words"_s);
    EXPECT_EQ(rules::appendToInput(u"old"_s, u"words"_s), u"old words"_s);
}

// The letter comes from the index in the whole list, not from a count of unnamed anchors: indexes
// 0 and 2 give A and C, and B is passed over because index 1 has its own name.
TEST(ComposerRules, UnnamedAnchorsTakeTheLetterOfTheirPosition) {
    std::vector<model::AnchorRef> anchors(3);
    anchors[0].assetId = u"a"_s;
    anchors[1].assetId = u"b"_s;
    anchors[1].name = u"Budget"_s;
    anchors[2].assetId = u"c"_s;
    const auto named = rules::namedAnchors(anchors);
    EXPECT_EQ(named[0].name, u"A"_s);
    EXPECT_EQ(named[1].name, u"Budget"_s);
    EXPECT_EQ(named[2].name, u"C"_s);
    // The optional now holds a value, a null string, so no letter is filled in.
    anchors[0].name = QString();
    EXPECT_EQ(rules::namedAnchors(anchors)[0].name, QString()) << "an empty name is a name";
}

// Both the noun and the pronoun at the end change with the count.
TEST(ComposerRules, NotUploadedToastTexts) {
    EXPECT_EQ(rules::notUploadedToast(1), u"1 attachment didn't upload — retry or remove it"_s);
    EXPECT_EQ(rules::notUploadedToast(2), u"2 attachments didn't upload — retry or remove them"_s);
}

// Sets reasoning even when the list is empty, which makes "no levels" a different case from an
// agent with no reasoning settings at all.
model::Agent withLevels(std::vector<QString> levels) {
    model::Agent a;
    a.id = u"a"_s;
    model::ModelReasoningConfig config;
    config.levels = std::move(levels);
    a.reasoning = config;
    return a;
}

// The preference is sent as it is if the agent has that level; otherwise the level nearest in rank
// is taken. An unknown word ranks as medium on either side: "fancy" lies midway between low and
// high, so the first one, low, wins. "max" is beyond the list and ends at its nearest level, high.
// Without a preference or without levels nothing is sent.
TEST(ComposerRules, EffortPreferenceMapsOntoTheAgentsLevels) {
    struct Case {
        const char* preference;
        std::vector<QString> levels;
        std::optional<QString> sent;
    };
    const Case cases[] = {
        {"", {u"low"_s, u"high"_s}, std::nullopt},
        {"high", {}, std::nullopt},
        {"high", {u"low"_s, u"high"_s}, u"high"_s},
        {"fancy", {u"low"_s, u"high"_s}, u"low"_s},
        {"max", {u"low"_s, u"medium"_s, u"high"_s}, u"high"_s},
        // "medium" is as far from "low" as from "high": the first of the two stays.
        {"medium", {u"low"_s, u"high"_s}, u"low"_s},
        // an unknown level ranks as medium
        {"medium", {u"none"_s, u"turbo"_s}, u"turbo"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preference);
        EXPECT_EQ(rules::effectiveReasoningEffort(QString::fromUtf8(c.preference), withLevels(c.levels)),
                  c.sent);
    }
    model::Agent none;
    EXPECT_EQ(rules::effectiveReasoningEffort(u"high"_s, none), std::nullopt) << "no reasoning settings";
}

// Without a model name the agent has no executor at all; with one, the name sits in the executor's
// "model" parameter, where the follow-up lookup finds it.
model::Agent agent(const char* id, const char* handle, const char* modelName = nullptr) {
    model::Agent a;
    a.id = QString::fromUtf8(id);
    a.agentId = QString::fromUtf8(handle);
    if (modelName) {
        model::AgentExecutor executor;
        executor.tool = u"run"_s;
        executor.params[u"model"_s] = QString::fromUtf8(modelName);
        a.executor = executor;
    }
    return a;
}

// The sources are tried in a fixed order: the follow-up's agent, the last agent, the default, then
// the first in the list. The first row sets three of them to different agents: chef would give a3
// and the last agent a1, but the follow-up's model gpt-x gives a2.
TEST(ComposerRules, InitialAgent) {
    const std::vector<model::Agent> agents = {agent("a1", "writer"), agent("a2", "coder", "gpt-x"),
                                              agent("a3", "chef")};
    struct Case {
        const char* what;
        // These are matched against different things: defaultId holds a handle such as "chef",
        // last holds an id such as "a1", and followUp may be a model name or a handle.
        std::optional<QString> defaultId, followUp, last;
        std::optional<QString> chosen;
    };
    const Case cases[] = {
        {"follow-up by model", u"chef"_s, u"gpt-x"_s, u"a1"_s, u"a2"_s},
        {"follow-up by handle", {}, u"chef"_s, {}, u"a3"_s},
        {"no match falls to the last agent", {}, u"nobody"_s, u"a3"_s, u"a3"_s},
        {"last agent by id", u"writer"_s, {}, u"a2"_s, u"a2"_s},
        {"default handle", u"chef"_s, {}, {}, u"a3"_s},
        {"unknown default: the first", u"nobody"_s, {}, {}, u"a1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chosen = rules::initialAgent(agents, c.defaultId, c.followUp, c.last);
        // An empty result would make the dereference below invalid, so the test stops here first.
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, c.chosen);
    }
    EXPECT_EQ(rules::initialAgent({}, u"chef"_s, {}, {}), std::nullopt)
        << "empty list keeps the current agent";
}

// A change is stored when a real agent gives way to a different one that is not yet the scene's
// last agent. Each of the first three checks breaks one of these conditions; the last one meets
// them all.
TEST(ComposerRules, WhichAgentChangesAreStored) {
    const auto a1 = agent("a1", "writer");
    const auto a2 = agent("a2", "coder");
    EXPECT_FALSE(rules::persistsAgentChange(model::Agent::placeholder(), a1, {}))
        << "first agent after loading";
    EXPECT_FALSE(rules::persistsAgentChange(a1, a1, {}));
    EXPECT_FALSE(rules::persistsAgentChange(a1, a2, u"a2"_s)) << "already the scene's last agent";
    EXPECT_TRUE(rules::persistsAgentChange(a1, a2, u"a1"_s));
}

TEST(ComposerRules, ScheduleSummaries) {
    // Returns an optional so that the table can mix these payloads with nullopt, which stands for
    // no schedule and gives "Now".
    const auto cron = [](const char* text) {
        services::SchedulePayload p;
        p.cron = QString::fromUtf8(text);
        return std::optional<services::SchedulePayload>(p);
    };
    const auto every = [](qint64 seconds) {
        services::SchedulePayload p;
        p.intervalSeconds = seconds;
        return std::optional<services::SchedulePayload>(p);
    };
    // Carries an interval and a cron text at once: the interval wins, so the summary is "Every 1h"
    // and not "Mon".
    auto both = every(3600);
    both->cron = u"0 9 * * 1"_s;
    const struct {
        std::optional<services::SchedulePayload> pending;
        const char* summary;
    } cases[] = {
        {std::nullopt, "Now"},
        {every(90), "Every 1m"},
        {every(3599), "Every 59m"},
        {every(3600), "Every 1h"},
        {every(5400), "Every 1h"},
        {both, "Every 1h"},
        {services::SchedulePayload{}, "Scheduled"},
        {cron("TZ=Europe/Berlin 0 9 * * 1"), "Mon"},
        {cron("0 9 * * 0"), "Sun"},
        {cron("0 9 * * 6"), "Sat"},
        {cron("0  9 * *   *"), "Daily"},
        {cron("0 9 15 * *"), "Day 15"},
        {cron("0 9 * *"), "Cron"},
        {cron("TZ=UTC"), "Cron"},
        // A weekday field that names no single day 0–6 is no day at all.
        {cron("0 9 * * 1-5"), "Cron"},
        {cron("0 9 * * 1,3"), "Cron"},
        {cron("0 9 * * 7"), "Cron"},
        {cron("0 9 * * +1"), "Cron"},
    };
    // For cron texts a leading TZ= part is skipped and runs of spaces count as one, then five
    // fields are needed: "0 9 * *" has four and falls back to "Cron". The weekday must be a single
    // digit, so "+1" fails although it would read as a number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(rules::scheduleSummary(c.pending), QString::fromUtf8(c.summary));
    }
}

// Typed text brings up the chip, but compact hides it again unless the input takes the full width.
// A pending schedule or an edit shows it on compact even without text. A follow-up and a running
// dictation hide it although there is text.
TEST(ComposerRules, TheScheduleChipShowsForNewJobsWithSomethingToSchedule) {
    ComposerSnapshot typed;
    typed.inputText = u"Report"_s;
    ComposerSnapshot typedCompact = typed;
    typedCompact.compact = true;
    // Copied from typedCompact, so needsFullWidth alone accounts for the different answer.
    ComposerSnapshot fullWidthCompact = typedCompact;
    fullWidthCompact.needsFullWidth = true;
    ComposerSnapshot pendingCompact;
    pendingCompact.compact = true;
    pendingCompact.hasPendingSchedule = true;
    ComposerSnapshot editing;
    editing.compact = true;
    editing.editingJob = true;
    ComposerSnapshot followUp = typed;
    followUp.followUp = true;
    ComposerSnapshot recording = typed;
    recording.isRecording = true;
    const struct {
        const char* what;
        ComposerSnapshot s;
        bool shows;
    } cases[] = {
        {"empty", {}, false},
        {"typed", typed, true},
        {"typed, compact", typedCompact, false},
        {"typed, compact, full width", fullWidthCompact, true},
        {"compact with a pending schedule", pendingCompact, true},
        {"editing a scheduled job", editing, true},
        {"a follow-up", followUp, false},
        {"while dictation records", recording, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules::showsScheduleChip(c.s), c.shows);
    }
}

TEST(ComposerRules, PhotosAreOfferedUnlessTheCatalogueSaysTheModelIsBlind) {
    // Without a model id the agent has no executor; with one, the id goes into the "model"
    // parameter that is looked up in the catalogue.
    const auto running = [](std::optional<QString> modelId) {
        model::Agent a;
        a.id = u"a"_s;
        if (modelId) {
            a.executor = model::AgentExecutor{};
            a.executor->params[u"model"_s] = *modelId;
        }
        return a;
    };
    model::ModelCatalogEntry blind;
    blind.id = u"text-only"_s;
    blind.vision = false;
    model::ModelCatalogEntry seeing;
    seeing.id = u"sees"_s;
    seeing.vision = true;
    const std::vector<model::ModelCatalogEntry> catalog{blind, seeing};
    // False takes a catalogue entry for the model with vision set to false; a model the catalogue
    // does not list is given the benefit of the doubt.
    EXPECT_FALSE(rules::agentSupportsImages(running(u"text-only"_s), catalog));
    EXPECT_TRUE(rules::agentSupportsImages(running(u"sees"_s), catalog));
    EXPECT_TRUE(rules::agentSupportsImages(running(u"unknown"_s), catalog));
    EXPECT_TRUE(rules::agentSupportsImages(running(std::nullopt), catalog));
    model::Agent noModel = running(std::nullopt);
    // An executor that names no model is a case of its own: the lookup must cope with the missing
    // parameter, and photos stay on offer.
    noModel.executor = model::AgentExecutor{};
    EXPECT_TRUE(rules::agentSupportsImages(noModel, catalog));
}

} // namespace
} // namespace tarvik::jobs::composer::test
