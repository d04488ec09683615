/*
 * Holds one report's fields and sends them once through a coroutine. Each setter drops an
 * unchanged value and otherwise emits the single changed signal. send() raises the sending flag
 * and starts run(), which awaits the reporter and settles the flags. Nothing lowers m_sent again,
 * so a model delivers at most one successful report.
 */
#include "ReportContentModel.h"

#include "kit/KitServices.h"

#include <QPointer>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

const QStringList& ReportContentModel::reasonTexts() {
    // The index into this list is the stored reason, and the text at that index goes into the
    // report, so reordering changes what a held index means.
    static const QStringList texts{u"Inappropriate content"_s, u"Abusive or harassing"_s, u"Spam"_s,
                                   u"Something else"_s};
    return texts;
}

QString ReportContentModel::failureText() {
    return u"Couldn't send the report. Check the connection and try again."_s;
}

ReportContentModel::ReportContentModel(QObject* parent)
    : QObject(parent) {}

void ReportContentModel::setSceneId(const QString& id) {
    if (id == m_sceneId)
        return;
    m_sceneId = id;
    Q_EMIT changed();
}

void ReportContentModel::setJobIdText(const QString& id) {
    // Empty text becomes no job, which also switches title() to the scene wording.
    std::optional<QString> next = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    if (next == m_jobId)
        return;
    m_jobId = std::move(next);
    Q_EMIT changed();
}

void ReportContentModel::setSubject(const QString& subject) {
    if (subject == m_subject)
        return;
    m_subject = subject;
    Q_EMIT changed();
}

QString ReportContentModel::title() const {
    return m_jobId ? u"Report Job"_s : u"Report Scene"_s;
}

void ReportContentModel::setReason(int reason) {
    if (reason < 0 || reason >= reasonTexts().size() || reason == m_reason)
        return;
    m_reason = reason;
    Q_EMIT changed();
}

void ReportContentModel::setNote(const QString& note) {
    if (note == m_note)
        return;
    m_note = note;
    Q_EMIT changed();
}

ReportContentModel::Reporter ReportContentModel::reporter() const {
    if (m_reporter)
        return m_reporter;
    return KitServices::isInstalled() ? KitServices::installed().contentReporter() : Reporter();
}

void ReportContentModel::send() {
    if (m_isSending || m_sent)
        return;
    // Raised before run(), because a QCoro task starts at once: a reporter that fails without
    // suspending has already lowered it when run() returns.
    m_isSending = true;
    m_failure.reset();
    Q_EMIT changed();
    run(ContentReport{m_sceneId, m_jobId, reasonTexts().at(m_reason), m_note});
}

QCoro::Task<void> ReportContentModel::run(ContentReport report) {
    QPointer<ReportContentModel> self(this);
    // A local copy keeps the callable and its captures alive through the await, even if the model
    // is destroyed. With no reporter, ok stays false and the failure line shows.
    const Reporter send = reporter();
    bool ok = false;
    try {
        if (send) {
            co_await send(std::move(report));
            ok = true;
        }
    } catch (...) {
        ok = false;
    }
    // Closing the sheet while sending does not cancel the request; its answer has no one to tell.
    if (!self)
        co_return;
    if (ok) {
        m_sent = true;
    } else {
        m_failure = failureText();
    }
    m_isSending = false;
    Q_EMIT changed();
}

} // namespace tarvik::kit
