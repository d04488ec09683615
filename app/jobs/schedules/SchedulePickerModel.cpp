/*
 * Turns the picker's edits into a delayed preview of the coming run times and, at the end, into
 * one result. Each setter checks its input, writes it to m_editor and calls afterEdit(), which
 * asks for a new preview when the editor's preview key has changed. m_generation ties the preview
 * coroutines to the present state: refreshPreview(), commit() and cancel() raise it, and a
 * coroutine holding an older number ends without touching m_previewDates. The constructor only
 * stores an existing schedule, so appear() must run before its values reach the editor's fields.
 */
#include "jobs/schedules/SchedulePickerModel.h"

#include "jobs/schedules/RelativeText.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/workspace/RelativeDateFormatter.h"
#include "services/jobs/JobsService.h"

#include <QPointer>
#include <QVariantMap>

namespace tarvik::jobs::schedules {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

SchedulePickerServices::Preview SchedulePickerServices::through(services::JobsService& jobs) {
    // The lambda holds the service by reference, so jobs must outlive each copy of the returned
    // function.
    return [&jobs](std::optional<QString> cron, std::optional<qint64> interval, qint64 count, QString token) {
        return jobs.previewSchedule(std::move(cron), interval, count, std::move(token));
    };
}

SchedulePickerModel::SchedulePickerModel(SchedulePickerServices services,
                                         std::optional<model::ScheduleConfig> existing, OnSchedule onSchedule,
                                         QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_onSchedule(std::move(onSchedule)) {
    m_editor.existing = std::move(existing);
}

SchedulePickerModel::~SchedulePickerModel() = default;

QVariantList SchedulePickerModel::presets() {
    QVariantList rows;
    for (const SchedulePreset preset : allPresets())
        rows.push_back(QVariantMap{{u"word"_s, presetWord(preset)},
                                   {u"label"_s, presetLabel(preset)},
                                   {u"symbol"_s, presetSymbol(preset)}});
    return rows;
}

QVariantList SchedulePickerModel::intervalOptions() const {
    QVariantList rows;
    for (const auto& option : m_editor.intervalOptions())
        rows.push_back(QVariantMap{{u"seconds"_s, option.seconds}, {u"label"_s, option.label}});
    return rows;
}

QStringList SchedulePickerModel::weekdays() {
    QStringList names;
    for (const QString& name : weekdayNames())
        names << name;
    return names;
}

QVariantList SchedulePickerModel::previewRows() const {
    QVariantList rows;
    // The present is read once, so the rows are all measured against the same moment; without a
    // clock the system time stands in.
    const model::TKDate now = m_services.clock ? m_services.clock->now() : model::TKDate::systemNow();
    for (std::size_t i = 0; i < m_previewDates.size() && i < 3; ++i) {
        const model::TKDate date = m_previewDates[i];
        rows.push_back(QVariantMap{{u"relative"_s, model::fullRelativeFormatter().string(date, now)},
                                   {u"absolute"_s, shortDateTime(date)},
                                   {u"first"_s, i == 0}});
    }
    return rows;
}

void SchedulePickerModel::appear() {
    if (m_editor.existing)
        m_editor.loadExisting(*m_editor.existing);
    // Forgetting the last key lets a reopened sheet ask for fresh dates even when its schedule
    // gives the same key as before.
    m_previewKey.clear();
    // Loading is no user edit, so the editor's edited flag is not raised here.
    afterEdit(false);
}

void SchedulePickerModel::selectPreset(const QString& word) {
    const auto preset = presetFromWord(word);
    if (!preset || *preset == m_editor.preset)
        return;
    m_editor.preset = *preset;
    afterEdit(true);
}

void SchedulePickerModel::setTime(int hour, int minute) {
    // The pair is taken or refused as a whole: setTime(23, 60) changes neither the minute nor the
    // hour.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        (hour == m_editor.hour && minute == m_editor.minute))
        return;
    m_editor.hour = hour;
    m_editor.minute = minute;
    afterEdit(true);
}

void SchedulePickerModel::setWeekday(int weekday) {
    if (weekday < 1 || weekday > 7 || weekday == m_editor.weekday)
        return;
    m_editor.weekday = weekday;
    afterEdit(true);
}

void SchedulePickerModel::setDay(int day) {
    // Day 28 is the last one that every month has, so 29 to 31 are refused.
    if (day < 1 || day > 28 || day == m_editor.day)
        return;
    m_editor.day = day;
    afterEdit(true);
}

void SchedulePickerModel::setInterval(qint64 seconds) {
    if (seconds <= 0 || seconds == m_editor.interval)
        return;
    m_editor.interval = seconds;
    afterEdit(true);
}

void SchedulePickerModel::setCustomCron(const QString& text) {
    if (text == m_editor.customCron)
        return;
    m_editor.customCron = text;
    afterEdit(true);
}

void SchedulePickerModel::commit() {
    if (m_done)
        return;
    // Set before the callback and the signal, so a commit() or cancel() made from inside either of
    // them returns at once.
    m_done = true;
    ++m_generation; // no preview lands after the sheet has ended
    const auto result = m_editor.commit(m_services.zone);
    if (m_onSchedule)
        m_onSchedule(result);
    Q_EMIT finished();
}

void SchedulePickerModel::cancel() {
    if (m_done)
        return;
    m_done = true;
    ++m_generation;
    Q_EMIT finished();
}

void SchedulePickerModel::afterEdit(bool userEdit) {
    if (userEdit)
        m_editor.edited = true;
    Q_EMIT changed();
    const QString key = m_editor.previewKey(m_services.zone);
    // An edit that leaves the key unchanged keeps the shown dates and any preview still under way.
    if (key == m_previewKey)
        return;
    m_previewKey = key;
    refreshPreview();
}

void SchedulePickerModel::refreshPreview() {
    // Raised before the schedule is looked at, so an edit that leaves no valid schedule also drops
    // the answer to an earlier request.
    const quint64 generation = ++m_generation;
    const auto schedule = m_editor.currentSchedule(m_services.zone);
    if (!schedule) {
        if (!m_previewDates.empty()) {
            m_previewDates.clear();
            Q_EMIT previewChanged();
        }
        return;
    }
    model::launch(this, runPreview(generation, schedule), u"schedule preview"_s);
}

QCoro::Task<void> SchedulePickerModel::runPreview(quint64 generation, std::optional<ScheduleText> schedule) {
    QPointer<SchedulePickerModel> self(this);
    model::Clock& clock = m_services.clock ? *m_services.clock : model::Clock::system();
    try {
        // Waits for the edits to settle. With changes at 0, 100 and 200 ms, the coroutines wake at
        // 350, 450 and 550 ms; the first two find a newer generation and stop, so one request goes
        // out.
        co_await clock.sleep(350ms);
    } catch (const model::ClockStopped&) {
        co_return;
    }
    // The pointer is tested first, because m_generation cannot be read once the model is gone.
    if (!self || generation != m_generation)
        co_return;
    const auto token = m_services.token ? m_services.token() : std::nullopt;
    if (!token || !m_services.preview)
        co_return;
    std::vector<model::TKDate> dates;
    bool failed = false;
    try {
        // schedule holds a value here, since refreshPreview() launches this coroutine only after
        // checking it.
        dates = co_await m_services.preview(schedule->cron, schedule->intervalSeconds, 3, *token);
    } catch (...) {
        failed = true;
    }
    // Tested a second time because the model can be edited, ended or destroyed while the request
    // runs.
    if (!self || generation != m_generation)
        co_return;
    // A failed request clears the dates, so runs of an earlier schedule do not stay on screen
    // under the new one.
    m_previewDates = failed ? std::vector<model::TKDate>{} : std::move(dates);
    Q_EMIT previewChanged();
}

} // namespace tarvik::jobs::schedules
