#pragma once

#include "jobs/schedules/ScheduleEditor.h"
#include "model/coding/TKDate.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class JobsService;
}

namespace tarvik::jobs::schedules {

// What the schedule picker needs of the application.
struct SchedulePickerServices {
    // The next `count` run times of a schedule (none: no preview is asked for); throws on failure.
    using Preview = std::function<QCoro::Task<std::vector<model::TKDate>>(
        std::optional<QString> cron, std::optional<qint64> intervalSeconds, qint64 count, QString token)>;
    Preview preview;
    std::function<std::optional<QString>()> token;
    model::Clock* clock = nullptr;
    // The IANA id of the computer's zone; QTimeZone::systemTimeZoneId() in the program.
    QString zone;

    // The preview through the jobs client.
    static Preview through(services::JobsService& jobs);
};

// The schedule picker's state: the editor with its presets, the preview of the next three runs
// (asked for 350 ms after the last change, an answer for an older schedule dropped) and the
// result. Whoever opens the picker gives the schedule being edited (or none) and `onSchedule`,
// which "Done" calls exactly once: none for "Now", else the payload. "Cancel" calls nothing.
// Both end with `finished`, on which the presenter closes the sheet. Main thread.
class SchedulePickerModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that opens the schedule picker")
    Q_PROPERTY(QString preset READ presetText NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(int hour READ hour NOTIFY changed)
    Q_PROPERTY(int minute READ minute NOTIFY changed)
    Q_PROPERTY(int weekday READ weekday NOTIFY changed)
    Q_PROPERTY(int day READ day NOTIFY changed)
    Q_PROPERTY(qint64 interval READ interval NOTIFY changed)
    Q_PROPERTY(QString customCron READ customCron NOTIFY changed)
    Q_PROPERTY(QVariantList intervalOptions READ intervalOptions NOTIFY changed)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // Up to three rows of {relative, absolute, first}; empty shows the summary instead.
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY previewChanged)

  public:
    using OnSchedule = std::function<void(std::optional<services::SchedulePayload>)>;

    SchedulePickerModel(SchedulePickerServices services, std::optional<model::ScheduleConfig> existing,
                        OnSchedule onSchedule, QObject* parent = nullptr);
    ~SchedulePickerModel() override;

    const ScheduleEditor& editor() const { return m_editor; }
    const std::vector<model::TKDate>& previewDates() const { return m_previewDates; }
    QString presetText() const { return presetWord(m_editor.preset); }
    static QVariantList presets();
    int hour() const { return m_editor.hour; }
    int minute() const { return m_editor.minute; }
    int weekday() const { return m_editor.weekday; }
    int day() const { return m_editor.day; }
    qint64 interval() const { return m_editor.interval; }
    QString customCron() const { return m_editor.customCron; }
    QVariantList intervalOptions() const;
    static QStringList weekdays();
    QString summary() const { return m_editor.summary(m_services.zone); }
    QVariantList previewRows() const;

    // The sheet came on screen: loads the existing schedule and asks for the preview.
    Q_INVOKABLE void appear();
    // Takes a preset word ("daily"); unknown words change nothing.
    Q_INVOKABLE void selectPreset(const QString& word);
    Q_INVOKABLE void setTime(int hour, int minute);
    Q_INVOKABLE void setWeekday(int weekday);
    Q_INVOKABLE void setDay(int day);
    Q_INVOKABLE void setInterval(qint64 seconds);
    Q_INVOKABLE void setCustomCron(const QString& text);
    Q_INVOKABLE void commit();
    Q_INVOKABLE void cancel();
    // Redraws the relative times against the clock's present.
    Q_INVOKABLE void tick() { Q_EMIT previewChanged(); }

  Q_SIGNALS:
    void changed();
    void previewChanged();
    void finished();

  private:
    // After every change: the rows redraw, and a new key starts a new preview.
    void afterEdit(bool userEdit);
    void refreshPreview();
    QCoro::Task<void> runPreview(quint64 generation, std::optional<ScheduleText> schedule);

    SchedulePickerServices m_services;
    OnSchedule m_onSchedule;
    ScheduleEditor m_editor;
    std::vector<model::TKDate> m_previewDates;
    QString m_previewKey;
    quint64 m_generation = 0;
    bool m_done = false;
};

} // namespace tarvik::jobs::schedules
