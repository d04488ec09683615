/*
 * Checks how the schedule editor turns presets into cron text and reads cron text back. The tests
 * drive the editor directly, with no server or clock: they set its fields or load a schedule, then
 * compare the built payload. The thread through them is that text survives unchanged: a shape that
 * a preset would write differently loads as custom, and an unedited schedule is committed as it
 * was. Zones are split off on loading and put back on building, so both directions have to agree.
 */
#include "jobs/schedules/ScheduleEditor.h"

#include <gtest/gtest.h>

namespace tarvik::jobs::schedules {
namespace {

using namespace Qt::Literals::StringLiterals;

model::ScheduleConfig cronSchedule(const QString& cron) {
    model::ScheduleConfig schedule;
    schedule.cron = cron;
    return schedule;
}

// One row of editor fields and the cron text they must give. The weekday runs from 1 for Sunday to
// 7 for Saturday, one more than cron's 0 to 6. Fields that a preset does not use still hold a
// value, which must not show up in the text.
struct BuildCase {
    SchedulePreset preset;
    int hour, minute, weekday, day;
    QString expected; // with <zone> for the zone
};

// Minute comes before hour in cron, so 18:05 on day 15 gives "5 18 15 * *". A weekly row with
// weekday 2 ends in 1, and one with weekday 7 ends in 6.
TEST(ScheduleEditorBuild, EachPresetWritesItsShapeInTheGivenZone) {
    const BuildCase cases[] = {
        {SchedulePreset::daily, 9, 0, 2, 1, u"TZ=<zone> 0 9 * * *"_s},
        {SchedulePreset::daily, 9, 5, 2, 1, u"TZ=<zone> 5 9 * * *"_s},  // no leading zeros
        {SchedulePreset::weekly, 9, 0, 2, 1, u"TZ=<zone> 0 9 * * 1"_s}, // the start weekday is Monday
        {SchedulePreset::weekly, 7, 30, 1, 1, u"TZ=<zone> 30 7 * * 0"_s},
        {SchedulePreset::weekly, 7, 30, 7, 1, u"TZ=<zone> 30 7 * * 6"_s},
        {SchedulePreset::monthly, 18, 5, 2, 15, u"TZ=<zone> 5 18 15 * *"_s},
    };
    // Two zones show that the prefix follows the argument and is not fixed.
    for (const QString& zone : {u"Europe/Berlin"_s, u"America/New_York"_s}) {
        for (const auto& c : cases) {
            ScheduleEditor editor;
            editor.preset = c.preset;
            editor.hour = c.hour;
            editor.minute = c.minute;
            editor.weekday = c.weekday;
            editor.day = c.day;
            const auto payload = editor.buildSchedule(zone);
            // replace() changes the string in place, and the row is const and used again for the
            // second zone, so it works on a copy.
            QString expected = c.expected;
            EXPECT_EQ(payload.cron, expected.replace(u"<zone>"_s, zone)) << zone.toStdString();
            EXPECT_FALSE(payload.intervalSeconds);
            EXPECT_TRUE(payload.enabled);
        }
    }
}

// An interval schedule carries seconds and no cron, 3600 by default. Custom text ignores the zone
// passed to buildSchedule(), because adding it would change what the user typed.
TEST(ScheduleEditorBuild, IntervalHasNoCronAndCustomGetsAZoneOnlyFromTheEditedSchedule) {
    ScheduleEditor editor;
    editor.preset = SchedulePreset::interval;
    EXPECT_EQ(editor.buildSchedule(u"UTC"_s).intervalSeconds, 3600);
    EXPECT_FALSE(editor.buildSchedule(u"UTC"_s).cron);

    editor.preset = SchedulePreset::custom;
    editor.customCron = u"0 8 * * 1-5"_s;
    EXPECT_EQ(editor.buildSchedule(u"Europe/Berlin"_s).cron, u"0 8 * * 1-5"_s);
    // The zone split off from the edited schedule wins over the Europe/Berlin argument.
    editor.cronTimezone = u"Asia/Tokyo"_s;
    EXPECT_EQ(editor.buildSchedule(u"Europe/Berlin"_s).cron, u"TZ=Asia/Tokyo 0 8 * * 1-5"_s);
    // cronTimezone is still Asia/Tokyo here, yet text that brings its own prefix is left alone and
    // does not get a second one.
    editor.customCron = u"TZ=UTC 0 8 * * *"_s;
    EXPECT_EQ(editor.buildSchedule(u"Europe/Berlin"_s).cron, u"TZ=UTC 0 8 * * *"_s);
}

// The picker edits the timing alone, so the enabled flag, prompt, runAs and anchors must come from
// the existing schedule. A paused schedule, for instance, must stay paused after its time is
// changed.
TEST(ScheduleEditorBuild, PayloadCarriesTheEditedSchedulesStateOver) {
    model::ScheduleConfig existing = cronSchedule(u"0 9 * * *"_s);
    existing.enabled = false;
    existing.prompt = u"Summarise"_s;
    existing.runAs = u"u-7"_s;
    existing.anchors = std::vector<model::AnchorRef>{{u"a-1"_s, {}, {}, {}}};
    ScheduleEditor editor;
    editor.existing = existing;
    const auto payload = editor.makePayload({u"x"_s, {}});
    EXPECT_FALSE(payload.enabled);
    EXPECT_EQ(payload.prompt, u"Summarise"_s);
    EXPECT_EQ(payload.runAs, u"u-7"_s);
    EXPECT_EQ(payload.anchors, existing.anchors);
}

// stripTimeZone() returns the remaining text and sets cronTimezone as a side effect. The calls
// share one editor on purpose, so each also shows that the zone left by the call before is
// replaced or cleared.
TEST(ScheduleEditorStrip, SplitsOffThePrefixAtTheFirstSpace) {
    ScheduleEditor editor;
    EXPECT_EQ(editor.stripTimeZone(u"TZ=Europe/Paris 30 7 * * 1"_s), u"30 7 * * 1"_s);
    EXPECT_EQ(editor.cronTimezone, u"Europe/Paris"_s);
    // Nothing between "=" and the space gives an empty zone, which is a value and not the same as
    // no zone. The double space further on stays, since the split is at the first space.
    EXPECT_EQ(editor.stripTimeZone(u"TZ= 0 9  * * *"_s), u"0 9  * * *"_s);
    EXPECT_EQ(editor.cronTimezone, u""_s);
    EXPECT_EQ(editor.stripTimeZone(u"TZ=UTC"_s), u"TZ=UTC"_s); // no space: no zone
    EXPECT_FALSE(editor.cronTimezone);
    EXPECT_EQ(editor.stripTimeZone(u"0 9 * * *"_s), u"0 9 * * *"_s);
    EXPECT_FALSE(editor.cronTimezone);
}

// The zone is empty when no prefix was split off; the remaining fields are the editor's state
// after loading.
struct LoadCase {
    QString cron;
    SchedulePreset preset;
    int hour, minute, weekday, day;
    std::optional<QString> zone;
};

// A preset is chosen when it would write the same text again. "0 8 * * 5" becomes weekly with
// weekday 6, as the editor counts one higher than cron. Custom rows may still take over a readable
// time, as "0 9 * * 1-5" gives 09:00, but weekday and day stay at their defaults. A bad minute
// such as 75 leaves the hour unread too.
TEST(ScheduleEditorLoad, PresetsOnlyForTheirExactShapesAndCustomForTheRest) {
    // The editor starts at 09:00, weekday 2, day 1; an unread time leaves it there (here 11:11).
    const LoadCase cases[] = {
        {u"TZ=Europe/Paris 30 7 * * 1"_s, SchedulePreset::weekly, 7, 30, 2, 1, u"Europe/Paris"_s},
        {u"0 8 * * 5"_s, SchedulePreset::weekly, 8, 0, 6, 1, {}},
        {u"0 9 15 * *"_s, SchedulePreset::monthly, 9, 0, 2, 15, {}},
        {u"45 18 * * *"_s, SchedulePreset::daily, 18, 45, 2, 1, {}},
        // Shapes no preset can hold load as custom, so "Done" does not rewrite them.
        {u"0 9 * * 1-5"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"0 9 15 6 *"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"*/15 9 * * *"_s, SchedulePreset::custom, 11, 11, 2, 1, {}},
        {u"0 * * * *"_s, SchedulePreset::custom, 11, 11, 2, 1, {}},
        {u"0 9 * * 7"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"0 9 31 * *"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"0 9 15 * 1"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"75 9 * * *"_s, SchedulePreset::custom, 11, 11, 2, 1, {}},
        {u"+5 9 * * *"_s, SchedulePreset::custom, 11, 11, 2, 1, {}},
        {u"0 9 * *"_s, SchedulePreset::custom, 11, 11, 2, 1, {}},
        {u"TZ=UTC"_s, SchedulePreset::custom, 11, 11, 2, 1, {}},
        // A preset's shape written otherwise than the preset writes it stays custom as it stands.
        {u"05 09 * * *"_s, SchedulePreset::custom, 9, 5, 2, 1, {}},
        {u"0 9 * * 01"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"0 9 07 * *"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"0  9 * * *"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"0 9 * * * "_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u" 0 9 * * 3"_s, SchedulePreset::custom, 9, 0, 2, 1, {}},
        {u"TZ=UTC  0 9 * * *"_s, SchedulePreset::custom, 9, 0, 2, 1, u"UTC"_s},
        // A second zone prefix: the whole text is the custom one, with no zone split off.
        {u"TZ=Asia/Tokyo TZ=UTC 0 9 * * *"_s, SchedulePreset::custom, 11, 11, 2, 1, {}},
    };
    for (const auto& c : cases) {
        ScheduleEditor editor;
        editor.hour = 11;
        editor.minute = 11;
        editor.loadExisting(cronSchedule(c.cron));
        const std::string what = c.cron.toStdString();
        EXPECT_EQ(editor.preset, c.preset) << what;
        EXPECT_EQ(editor.hour, c.hour) << what;
        EXPECT_EQ(editor.minute, c.minute) << what;
        EXPECT_EQ(editor.weekday, c.weekday) << what;
        EXPECT_EQ(editor.day, c.day) << what;
        EXPECT_EQ(editor.cronTimezone, c.zone) << what;
        // The custom field holds what follows the zone's space, whatever preset was chosen.
        // "TZ=UTC  0 9 * * *" leaves " 0 9 * * *" with its leading space, while "TZ=UTC" has no
        // zone split off and stays whole.
        const QString rest = c.zone ? c.cron.mid(c.cron.indexOf(u' ') + 1) : c.cron;
        EXPECT_EQ(editor.customCron, rest) << what;
    }
}

TEST(ScheduleEditorLoad, IntervalAndNeither) {
    model::ScheduleConfig interval;
    interval.intervalSeconds = 2700;
    ScheduleEditor editor;
    editor.loadExisting(interval);
    EXPECT_EQ(editor.preset, SchedulePreset::interval);
    EXPECT_EQ(editor.interval, 2700);

    // With neither cron nor interval there is nothing to read, so the editor shows custom with the
    // text for 09:00 each day.
    ScheduleEditor neither;
    neither.loadExisting(model::ScheduleConfig{});
    EXPECT_EQ(neither.preset, SchedulePreset::custom);
    EXPECT_EQ(neither.customCron, u"0 9 * * *"_s);
}

// Loading and then building must give the same text, odd spacing, leading zeros and doubled
// prefixes included. The Europe/Berlin argument must not appear in any result: the texts with a
// prefix keep their own zone, and the one without loads as custom, which takes no zone from the
// argument.
TEST(ScheduleEditorRoundTrip, EveryPresetTextBuildsBackToItself) {
    for (const QString& text :
         {u"TZ=Asia/Tokyo 0 8 * * 5"_s, u"TZ=Europe/Paris 30 7 * * 1"_s, u"TZ=UTC 5 18 15 * *"_s,
          u"TZ=America/New_York 0 9 * * *"_s, u"TZ=UTC 0 9 * * 1-5"_s, u"*/15 9 * * *"_s,
          u"TZ=UTC 05 09 * * 01"_s, u"TZ=UTC  0 9 * * * "_s, u"TZ=Asia/Tokyo TZ=UTC 0 9 * * *"_s}) {
        ScheduleEditor editor;
        editor.loadExisting(cronSchedule(text));
        EXPECT_EQ(editor.buildSchedule(u"Europe/Berlin"_s).cron, text) << text.toStdString();
    }
}

TEST(ScheduleEditorCommit, UntouchedScheduleComesBackUnchangedAndEditsAreBuilt) {
    // A schedule without a zone that loads as daily would otherwise gain the computer's zone.
    model::ScheduleConfig existing = cronSchedule(u"0 9 * * *"_s);
    existing.prompt = u"p"_s;
    ScheduleEditor editor;
    editor.existing = existing;
    editor.loadExisting(existing);
    // The edited flag is still unset, so the existing schedule comes back without being rebuilt.
    auto result = editor.commit(u"Europe/Berlin"_s);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->cron, u"0 9 * * *"_s);
    EXPECT_EQ(result->prompt, u"p"_s);

    // Once edited, the daily preset is built anew and gains the zone passed in. The same fields
    // gave "0 9 * * *" a moment ago, so the flag alone makes the difference.
    editor.edited = true;
    result = editor.commit(u"Europe/Berlin"_s);
    EXPECT_EQ(result->cron, u"TZ=Europe/Berlin 0 9 * * *"_s);

    // 2700 seconds is not among the preset intervals, and it still has to come back as it was.
    model::ScheduleConfig interval;
    interval.intervalSeconds = 2700;
    ScheduleEditor intervalEditor;
    intervalEditor.existing = interval;
    intervalEditor.loadExisting(interval);
    result = intervalEditor.commit(u"UTC"_s);
    EXPECT_EQ(result->intervalSeconds, 2700);
    EXPECT_FALSE(result->cron);

    ScheduleEditor now; // "Now" hands back none
    EXPECT_FALSE(now.commit(u"UTC"_s));
}

// An interval outside the list is inserted in ascending order, so the current value can be shown
// as selected. 2700 lands between 1800 and 3600 at index 6, and the nine preset entries become
// ten. With a listed interval the options equal the presets.
TEST(ScheduleEditorIntervals, AnUnlistedIntervalGetsAnEntryInItsPlace) {
    ScheduleEditor editor;
    EXPECT_EQ(editor.intervalOptions(), presetIntervalOptions());
    editor.interval = 2700;
    const auto options = editor.intervalOptions();
    ASSERT_EQ(options.size(), 10u);
    EXPECT_EQ(options[5].seconds, 1800);
    EXPECT_EQ(options[6], (IntervalOption{2700, u"Every 45 min"_s}));
    EXPECT_EQ(options[7].seconds, 3600);
}

// Labels and words must both map back to their preset, and text that belongs to none gives an
// empty result.
TEST(ScheduleEditorPresets, LabelsAreTheRawValues) {
    for (const SchedulePreset preset : allPresets()) {
        EXPECT_EQ(presetFromLabel(presetLabel(preset)), preset);
        EXPECT_EQ(presetFromWord(presetWord(preset)), preset);
    }
    EXPECT_FALSE(presetFromLabel(u"Hourly"_s));
    EXPECT_EQ(presetLabel(SchedulePreset::custom), u"Custom cron"_s);
}

} // namespace
} // namespace tarvik::jobs::schedules
