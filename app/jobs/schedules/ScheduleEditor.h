#pragma once

#include "model/workspace/ScheduleConfig.h"
#include "services/jobs/SchedulePayload.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tarvik::jobs::schedules {

// The ways a schedule is offered, in the order the picker lists them.
enum class SchedulePreset { now, interval, daily, weekly, monthly, custom };

// "Now", "Interval", "Every day", "Every week", "Every month", "Custom cron".
QString presetLabel(SchedulePreset preset);
// The label back to its preset; any other text gives none.
std::optional<SchedulePreset> presetFromLabel(const QString& label);
// "now", "interval", "daily", "weekly", "monthly", "custom" (accessibility names, QML's handle).
QString presetWord(SchedulePreset preset);
std::optional<SchedulePreset> presetFromWord(const QString& word);
QString presetSymbol(SchedulePreset preset);
const std::vector<SchedulePreset>& allPresets();

struct IntervalOption {
    qint64 seconds;
    QString label;
    friend bool operator==(const IntervalOption&, const IntervalOption&) = default;
};
// The nine fixed intervals, 1 minute to 4 hours.
const std::vector<IntervalOption>& presetIntervalOptions();
// "Sunday" … "Saturday"; weekday value w (1 = Sunday) is entry w - 1.
const std::vector<QString>& weekdayNames();

// A schedule as cron text or interval seconds; exactly one is set, or neither for "Now".
struct ScheduleText {
    std::optional<QString> cron;
    std::optional<qint64> intervalSeconds;
    friend bool operator==(const ScheduleText&, const ScheduleText&) = default;
};

// The editing state of a schedule and the rules between it and schedule texts. A cron text is
// "TZ=<zone> <minute> <hour> <day> <month> <weekday>"; the daily, weekly and monthly presets write
// the zone of the schedule being edited when it had one, else `systemZone` (an IANA id); hour and
// minute are local wall-clock values. Plain value, main thread.
struct ScheduleEditor {
    SchedulePreset preset = SchedulePreset::now;
    int hour = 9;
    int minute = 0;
    int weekday = 2; // 1 = Sunday … 7 = Saturday
    int day = 1;     // 1 … 28
    qint64 interval = 3600;
    QString customCron = QStringLiteral("0 9 * * *");
    std::optional<QString> cronTimezone; // only loading sets it
    std::optional<model::ScheduleConfig> existing;
    // Set by any change the user makes after loading; "Done" on an untouched schedule hands the
    // existing text back as it was.
    bool edited = false;

    // The recurring preset's schedule (callers do not ask for it with `now`).
    services::SchedulePayload buildSchedule(const QString& systemZone) const;
    // None for `now`; the existing text while nothing was edited (what commit hands back); else the
    // cron text and interval of buildSchedule. The summary and the preview read this.
    std::optional<ScheduleText> currentSchedule(const QString& systemZone) const;
    // The existing schedule's own text while nothing was edited since loading; else none.
    std::optional<ScheduleText> untouchedText() const;
    // `enabled`, `prompt`, `anchors` and `runAs` come from the existing schedule (enabled when none).
    services::SchedulePayload makePayload(const ScheduleText& text) const;
    // What "Done" hands back: none for `now`; the existing cron or interval unchanged when nothing
    // was edited; else buildSchedule.
    std::optional<services::SchedulePayload> commit(const QString& systemZone) const;

    // Reads an existing schedule into the editor. A cron text loads into daily, weekly or monthly
    // only when it has exactly that preset's shape (whole numbers for minute 0-59 and hour 0-23,
    // month "*", weekday "*" or one number 0-6, day "*" or one number 1-28, not both set) and is
    // written as the preset writes it (no leading zeros, single blanks); anything else loads as
    // custom with its text unchanged, so nothing of it is lost on "Done". A text with a second zone
    // prefix loads whole into the custom text, with no zone of its own, so both prefixes stay.
    void loadExisting(const model::ScheduleConfig& schedule);
    // Splits a "TZ=<zone> " prefix off into `cronTimezone` (none without one) and gives the rest.
    QString stripTimeZone(const QString& text);

    // The fixed intervals, plus the current interval in its place when it is none of them.
    std::vector<IntervalOption> intervalOptions() const;
    // The one-line description of the current schedule; empty for `now`.
    QString summary(const QString& systemZone) const;
    // "none", the cron text, or "i:<seconds>": what the preview is asked for.
    QString previewKey(const QString& systemZone) const;
};

} // namespace tarvik::jobs::schedules
