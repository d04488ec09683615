/*
 * Lists the scenes a job can go to and runs the move as a coroutine. The list is computed afresh
 * from the store at each read, and the store's revision signal tells views to read it again.
 * move() raises m_isMoving, starts the update and returns without waiting for the answer; the
 * outcome comes later, either as a dismissal and the callback, or as a toast with the flag lowered
 * again.
 */
#include "jobs/browser/JobMovePickerModel.h"

#include "jobs/browser/JobPageRules.h"

#include "model/async/Launch.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

JobMovePickerModel::JobMovePickerModel(store::DataStore& store, model::Clock& clock, model::Job job,
                                       std::function<void()> onMoved, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_job(std::move(job))
    , m_onMoved(std::move(onMoved))
    , m_toast(clock) {
    connect(&m_store, &store::DataStore::revisionChanged, this, &JobMovePickerModel::scenesChanged);
}

QVariantList JobMovePickerModel::scenes() const {
    QVariantList rows;
    for (const auto& s : moveCandidates(m_store, m_job)) {
        rows << QVariantMap{{u"id"_s, s.id},
                            {u"name"_s, s.name},
                            {u"iconName"_s, s.iconName},
                            {u"tint"_s, s.tint.value_or(QString())}};
    }
    return rows;
}

void JobMovePickerModel::move(const QString& sceneId) {
    if (m_isMoving)
        return;
    m_isMoving = true;
    Q_EMIT isMovingChanged();
    // Not tied to the sheet: a move under way completes, and its callback runs, after it has gone.
    auto run = [](QPointer<JobMovePickerModel> self, store::DataStore& store, model::Job job, QString target,
                  std::function<void()> onMoved) -> QCoro::Task<void> {
        bool moved = false;
        try {
            co_await store.updateJob(std::move(job), std::move(target));
            moved = true;
        } catch (...) {
        }
        // m_isMoving stays set after a success, so this picker takes no second move while its
        // sheet goes away.
        if (moved) {
            if (self)
                Q_EMIT self->dismissRequested();
            if (onMoved)
                onMoved();
            co_return;
        }
        if (!self)
            co_return;
        self->m_toast.show(u"Failed to move job"_s, kit::ToastState::Style::Error);
        self->m_isMoving = false;
        Q_EMIT self->isMovingChanged();
    };
    // Launched on the store and given its own copies of the job, the target and the callback, so
    // the coroutine reaches the model only through the QPointer.
    model::launch(&m_store, run(QPointer<JobMovePickerModel>(this), m_store, m_job, sceneId, m_onMoved),
                  u"[JobMovePicker] move"_s);
}

} // namespace tarvik::jobs::browser
