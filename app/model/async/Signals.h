#pragma once

#include <QMetaObject>
#include <QObject>

#include <coroutine>

namespace tarvik::model {

namespace detail {

// Resumes one waiting coroutine once, on the source's signal or on its destruction, then goes.
class SignalRelay final : public QObject {
  public:
    SignalRelay(std::coroutine_handle<> handle, bool* signalled)
        : m_handle(handle)
        , m_signalled(signalled) {}

    template <class Source, class Signal> void watch(Source* source, Signal signal) {
        m_onSignal = QObject::connect(source, signal, this, [this] { fire(true); });
        m_onDestroyed = QObject::connect(source, &QObject::destroyed, this, [this] { fire(false); });
    }

  private:
    void fire(bool signalled) {
        QObject::disconnect(m_onSignal);
        QObject::disconnect(m_onDestroyed);
        *m_signalled = signalled;
        deleteLater();
        m_handle.resume();
    }

    std::coroutine_handle<> m_handle;
    bool* m_signalled;
    QMetaObject::Connection m_onSignal;
    QMetaObject::Connection m_onDestroyed;
};

} // namespace detail

// Waits for `signal` of `source`, or for `source` to be destroyed: true when the signal came, false
// when the source went away first (a reply deleted with its network manager, say). Unlike waiting
// for the signal alone, the waiting coroutine always resumes, so its frame never leaks. `source`
// must be alive when the wait begins; a null source reads as false without a wait.
//
//     auto finished = signalOrGone(reply, &QNetworkReply::finished);
//     if (!co_await finished)
//         co_return; // the reply, and what owned it, are gone
//
// The awaiter holds plain values only, so a copy (or a compiler that destroys a temporary awaiter
// twice) does no harm; name it anyway, as every awaiter here is.
template <class Source, class Signal> struct SignalOrGone {
    Source* source = nullptr;
    Signal signal;
    bool signalled = false;

    bool await_ready() const noexcept { return source == nullptr; }
    void await_suspend(std::coroutine_handle<> handle) {
        auto* relay = new detail::SignalRelay(handle, &signalled);
        relay->watch(source, signal);
    }
    bool await_resume() const noexcept { return signalled; }
};

template <class Source, class Signal>
SignalOrGone<Source, Signal> signalOrGone(Source* source, Signal signal) {
    return SignalOrGone<Source, Signal>{source, signal};
}

} // namespace tarvik::model
