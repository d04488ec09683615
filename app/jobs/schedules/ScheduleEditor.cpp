/*
 * Converts between the fields of a schedule form and the cron text or interval seconds that get
 * saved. loadExisting fills the fields and picks the preset that would write the same text;
 * buildSchedule goes the other way. commit and currentSchedule both ask untouchedText first, so an
 * unedited schedule keeps its own text, and the summary and preview key match what is saved.
 */
#include "jobs/schedules/ScheduleEditor.h"

#include <QStringList>

#include <algorithm>

namespace tarvik::jobs::schedules {

using namespace Qt::Literals::StringLiterals;

namespace {

struct PresetInfo {
    SchedulePreset preset;
    QString label;
    QString word;
    QString symbol;
};

const std::vector<PresetInfo>& presetTable() {
    // The rows must follow the order of SchedulePreset, since info uses the enum value as the
    // index: weekly is value 3 and the fourth row.
    static const std::vector<PresetInfo> table{
        {SchedulePreset::now, u"Now"_s, u"now"_s, u"bolt"_s},
        {SchedulePreset::interval, u"Interval"_s, u"interval"_s, u"timer"_s},
        {SchedulePreset::daily, u"Every day"_s, u"daily"_s, u"sun.max"_s},
        {SchedulePreset::weekly, u"Every week"_s, u"weekly"_s, u"calendar"_s},
        {SchedulePreset::monthly, u"Every month"_s, u"monthly"_s, u"calendar.badge.clock"_s},
        {SchedulePreset::custom, u"Custom cron"_s, u"custom"_s, u"terminal"_s},
    };
    return table;
}

const PresetInfo& info(SchedulePreset preset) {
    return presetTable()[static_cast<std::size_t>(preset)];
}

// A field of decimal digits only (no sign, no spaces) within [low, high].
std::optional<int> plainNumber(const QString& field, int low, int high) {
    // Four digits at most keep toInt far from overflow. Leading zeros pass here: "05" gives 5, and
    // loadExisting sorts such texts out later.
    if (field.isEmpty() || field.size() > 4)
        return std::nullopt;
    // toInt alone would also accept "+5" or " 5".
    for (const QChar c : field)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int value = field.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

bool isStar(const QString& field) {
    return field == u"*"_s;
}

} // namespace

QString presetLabel(SchedulePreset preset) {
    return info(preset).label;
}

std::optional<SchedulePreset> presetFromLabel(const QString& label) {
    for (const auto& row : presetTable())
        if (row.label == label)
            return row.preset;
    return std::nullopt;
}

QString presetWord(SchedulePreset preset) {
    return info(preset).word;
}

std::optional<SchedulePreset> presetFromWord(const QString& word) {
    for (const auto& row : presetTable())
        if (row.word == word)
            return row.preset;
    return std::nullopt;
}

QString presetSymbol(SchedulePreset preset) {
    return info(preset).symbol;
}

const std::vector<SchedulePreset>& allPresets() {
    // Repeats the order of the enum and of presetTable; a new preset needs an entry in each.
    static const std::vector<SchedulePreset> all{SchedulePreset::now,     SchedulePreset::interval,
                                                 SchedulePreset::daily,   SchedulePreset::weekly,
                                                 SchedulePreset::monthly, SchedulePreset::custom};
    return all;
}

const std::vector<IntervalOption>& presetIntervalOptions() {
    static const std::vector<IntervalOption> options{
        {60, u"1 minute"_s},    {120, u"2 minutes"_s},  {300, u"5 minutes"_s},
        {600, u"10 minutes"_s}, {900, u"15 minutes"_s}, {1800, u"30 minutes"_s},
        {3600, u"1 hour"_s},    {7200, u"2 hours"_s},   {14400, u"4 hours"_s},
    };
    return options;
}

const std::vector<QString>& weekdayNames() {
    // The index is also cron's weekday number, where 0 is Sunday.
    static const std::vector<QString> names{u"Sunday"_s,   u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s,
                                            u"Thursday"_s, u"Friday"_s, u"Saturday"_s};
    return names;
}

// With `cronTimezone` "Europe/Paris", hour 9, minute 5 and weekday 2, the weekly preset gives
// "TZ=Europe/Paris 5 9 * * 1".
services::SchedulePayload ScheduleEditor::buildSchedule(const QString& systemZone) const {
    const QString zone = cronTimezone.value_or(systemZone);
    const QString prefix = u"TZ="_s + zone + u' ';
    const QString time = QString::number(minute) + u' ' + QString::number(hour);
    ScheduleText text;
    switch (preset) {
    case SchedulePreset::now:
    // commit and currentSchedule return before they get here with `now`.
    case SchedulePreset::interval:
        text.intervalSeconds = interval;
        break;
    case SchedulePreset::daily:
        text.cron = prefix + time + u" * * *"_s;
        break;
    case SchedulePreset::weekly:
        // The editor counts Sunday as 1 and cron counts it as 0; loadExisting adds the one back.
        text.cron = prefix + time + u" * * "_s + QString::number(weekday - 1);
        break;
    case SchedulePreset::monthly:
        text.cron = prefix + time + u' ' + QString::number(day) + u" * *"_s;
        break;
    case SchedulePreset::custom:
        // The prefix is added only when a zone was loaded and the text names none itself. Without
        // a loaded zone the custom text is saved as it stands, and `systemZone` plays no part,
        // unlike in the daily, weekly and monthly cases.
        text.cron = !cronTimezone || customCron.startsWith(u"TZ="_s) ? customCron : prefix + customCron;
        break;
    }
    return makePayload(text);
}

std::optional<ScheduleText> ScheduleEditor::untouchedText() const {
    // An existing schedule with neither cron nor interval has no text to keep, so it goes through
    // buildSchedule like an edited one.
    if (edited || !existing || !(existing->cron || existing->intervalSeconds))
        return std::nullopt;
    ScheduleText unchanged;
    // Cron wins when both are set, as in loadExisting, so the result carries just one of them.
    if (existing->cron)
        unchanged.cron = existing->cron;
    else
        unchanged.intervalSeconds = existing->intervalSeconds;
    return unchanged;
}

std::optional<ScheduleText> ScheduleEditor::currentSchedule(const QString& systemZone) const {
    if (preset == SchedulePreset::now)
        return std::nullopt;
    // What "Done" would hand back, so the summary and the preview are of the text that is saved.
    if (auto unchanged = untouchedText())
        return unchanged;
    const auto payload = buildSchedule(systemZone);
    return ScheduleText{payload.cron, payload.intervalSeconds};
}

services::SchedulePayload ScheduleEditor::makePayload(const ScheduleText& text) const {
    services::SchedulePayload payload;
    payload.cron = text.cron;
    payload.intervalSeconds = text.intervalSeconds;
    payload.enabled = existing ? existing->enabled : true;
    if (existing) {
        payload.prompt = existing->prompt;
        payload.anchors = existing->anchors;
        payload.runAs = existing->runAs;
    }
    return payload;
}

std::optional<services::SchedulePayload> ScheduleEditor::commit(const QString& systemZone) const {
    if (preset == SchedulePreset::now)
        return std::nullopt;
    // The fields are not consulted here, since rebuilding could change the text: an untouched "0 9
    // * * *" stays without a zone, while the daily preset would write "TZ=<systemZone> 0 9 * * *".
    if (const auto unchanged = untouchedText())
        return makePayload(*unchanged);
    return buildSchedule(systemZone);
}

QString ScheduleEditor::stripTimeZone(const QString& text) {
    // For "TZ=UTC 0 9 * * *" the blank is at 6, so the zone is the three characters from 3 and the
    // rest is "0 9 * * *". A "TZ=" text without a blank comes back whole with no zone set, and
    // loadExisting then makes it custom.
    const qsizetype space = text.indexOf(u' ');
    if (text.startsWith(u"TZ="_s) && space >= 0) {
        cronTimezone = text.mid(3, space - 3);
        return text.mid(space + 1);
    }
    cronTimezone = std::nullopt;
    return text;
}

void ScheduleEditor::loadExisting(const model::ScheduleConfig& schedule) {
    // Cron is looked at first and the interval only without it. `existing` and `edited` are not
    // set here, yet untouchedText depends on both, so the caller has to keep them in step with
    // what is loaded.
    if (schedule.cron) {
        const QString rest = stripTimeZone(*schedule.cron);
        if (rest.startsWith(u"TZ="_s)) {
            // A second zone prefix: the custom text keeps both, or building would drop the outer one.
            cronTimezone = std::nullopt;
            customCron = *schedule.cron;
            preset = SchedulePreset::custom;
            return;
        }
        customCron = rest;
        // Empty parts are skipped, so doubled blanks still give five fields; the comparison with
        // `written` below is what notices them.
        const QStringList fields = rest.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() != 5) {
            preset = SchedulePreset::custom;
            return;
        }
        const auto m = plainNumber(fields[0], 0, 59);
        const auto h = plainNumber(fields[1], 0, 23);
        // Kept even when the text ends up as custom: "30 7 1 6 *" still leaves 7:30 in the fields
        // for a switch to another preset. If either number is unfit, both fields keep their
        // earlier values.
        if (m && h) {
            minute = *m;
            hour = *h;
        }
        const QString& dayField = fields[2];
        const QString& monthField = fields[3];
        const QString& weekdayField = fields[4];
        const auto weekdayValue = plainNumber(weekdayField, 0, 6);
        // Every month has a day 28; a text for day 29, 30 or 31 stays custom.
        const auto dayValue = plainNumber(dayField, 1, 28);
        const bool shapedTime = m && h && isStar(monthField);
        SchedulePreset shape = SchedulePreset::custom;
        // At most one of these tests can hold, as a field is never both a star and a number. With
        // numbers in both the day and the weekday, none holds and the text stays custom.
        if (shapedTime && isStar(dayField) && weekdayValue)
            shape = SchedulePreset::weekly;
        else if (shapedTime && dayValue && isStar(weekdayField))
            shape = SchedulePreset::monthly;
        else if (shapedTime && isStar(dayField) && isStar(weekdayField))
            shape = SchedulePreset::daily;
        // A preset shows the text it writes: one written otherwise ("05 09 * * *", "0 9 * * 01",
        // doubled or trailing blanks) stays custom, as it stands, so what the sheet shows,
        // summarises and previews is what "Done" saves.
        if (shape != SchedulePreset::custom) {
            // Any shape but custom implies that `m`, `h` and the number it needs are set, so they
            // can be read here.
            const QString written =
                QString::number(*m) + u' ' + QString::number(*h) + u' ' +
                (shape == SchedulePreset::monthly ? QString::number(*dayValue) : u"*"_s) + u" * "_s +
                (shape == SchedulePreset::weekly ? QString::number(*weekdayValue) : u"*"_s);
            if (rest != written)
                shape = SchedulePreset::custom;
        }
        preset = shape;
        // Set only after the comparison, so a text that falls back to custom leaves the weekday
        // and day as they were.
        if (shape == SchedulePreset::weekly)
            weekday = *weekdayValue + 1;
        else if (shape == SchedulePreset::monthly)
            day = *dayValue;
        return;
    }
    if (schedule.intervalSeconds) {
        preset = SchedulePreset::interval;
        interval = *schedule.intervalSeconds;
        return;
    }
    // With neither cron nor interval, `customCron` keeps what it held, which in a new editor is "0
    // 9 * * *".
    preset = SchedulePreset::custom;
}

std::vector<IntervalOption> ScheduleEditor::intervalOptions() const {
    std::vector<IntervalOption> options = presetIntervalOptions();
    const bool listed = std::any_of(options.begin(), options.end(),
                                    [this](const IntervalOption& o) { return o.seconds == interval; });
    if (listed)
        return options;
    // The label for an unlisted interval comes from the summary of a schedule holding just that
    // interval. Sorting then puts it in place: 5400 seconds lands between 1 hour and 2 hours.
    model::ScheduleConfig only;
    only.intervalSeconds = interval;
    only.enabled = true;
    options.push_back({interval, only.summary()});
    std::stable_sort(options.begin(), options.end(),
                     [](const IntervalOption& a, const IntervalOption& b) { return a.seconds < b.seconds; });
    return options;
}

QString ScheduleEditor::summary(const QString& systemZone) const {
    const auto current = currentSchedule(systemZone);
    if (!current)
        return {};
    model::ScheduleConfig only;
    only.cron = current->cron;
    only.intervalSeconds = current->intervalSeconds;
    only.enabled = true;
    return only.summary();
}

QString ScheduleEditor::previewKey(const QString& systemZone) const {
    const auto current = currentSchedule(systemZone);
    if (!current)
        return u"none"_s;
    if (current->cron)
        return *current->cron;
    // The "i:" keeps an interval key apart from a cron text: one hour gives "i:3600".
    return u"i:"_s + QString::number(current->intervalSeconds.value_or(0));
}

} // namespace tarvik::jobs::schedules
