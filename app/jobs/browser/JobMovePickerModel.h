#pragma once

#include "kit/toast/ToastState.h"
#include "model/workspace/Job.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tarvik::model {
class Clock;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::jobs::browser {

// Moves one job to another scene of its world: the candidate scenes (followed as the store
// changes), one move at a time, and an error toast on a refusal. A success dismisses the sheet and
// then calls `onMoved`, even when the sheet has gone meanwhile. Main thread.
class JobMovePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its job page")
    Q_PROPERTY(QVariantList scenes READ scenes NOTIFY scenesChanged)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY isMovingChanged)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(tarvik::kit::ToastState* toast READ toastState CONSTANT)

  public:
    JobMovePickerModel(store::DataStore& store, model::Clock& clock, model::Job job,
                       std::function<void()> onMoved, QObject* parent = nullptr);

    // [{id, name, iconName, tint}] in the order offered.
    QVariantList scenes() const;
    bool isMoving() const { return m_isMoving; }
    QString emptyText() const { return QStringLiteral("No other scenes available"); }
    QString title() const { return QStringLiteral("Move Job"); }
    kit::ToastState* toastState() { return &m_toast; }

    // Does nothing while a move runs.
    Q_INVOKABLE void move(const QString& sceneId);

  Q_SIGNALS:
    void scenesChanged();
    void isMovingChanged();
    void dismissRequested();

  private:
    store::DataStore& m_store;
    model::Job m_job;
    std::function<void()> m_onMoved;
    bool m_isMoving = false;
    kit::ToastState m_toast;
};

} // namespace tarvik::jobs::browser
