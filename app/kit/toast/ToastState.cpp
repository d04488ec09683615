/*
 * Holds one optional toast and clears it from a coroutine that waits on the clock. show() and
 * clear() both go through setToast(), which compares toasts by id, emits toastChanged() and
 * schedules a clear only when nothing was shown before.
 */
#include "ToastState.h"

#include "kit/KitServices.h"
#include "model/core/Clock.h"

#include <QPointer>

#include <chrono>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

QString Toast::symbolName(ToastStyle style) {
    switch (style) {
    case ToastStyle::Error:
        return u"exclamationmark.triangle.fill"_s;
    case ToastStyle::Success:
        return u"checkmark.circle.fill"_s;
    case ToastStyle::Info:
        break;
    }
    return u"info.circle.fill"_s;
}

namespace {

QCoro::Task<void> clearLater(QPointer<ToastState> state, model::Clock& clock) {
    co_await clock.sleep(std::chrono::milliseconds(ToastState::kShowMs));
    // The state may be destroyed during the wait; the QPointer is then null.
    if (state)
        state->clear();
}

} // namespace

ToastState::ToastState(QObject* parent)
    : QObject(parent)
    , m_clock(&KitServices::installedClock()) {}

ToastState::ToastState(model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(&clock) {}

void ToastState::setToast(std::optional<Toast> toast) {
    if (toast == m_toast)
        return;
    // Read before m_toast is overwritten. With toast A at 0 ms and B at 2000 ms, B is cleared at
    // 3000 ms.
    const bool arrives = !m_toast && toast;
    m_toast = std::move(toast);
    Q_EMIT toastChanged();
    if (arrives)
        scheduleClear();
}

void ToastState::show(const QString& message, Style style) {
    setToast(Toast{message, ToastStyle(int(style)), QUuid::createUuid()});
}

void ToastState::scheduleClear() {
    clearLater(QPointer<ToastState>(this), *m_clock);
}

} // namespace tarvik::kit
