/*
 * Steps one mark's opacity from a timer, as a fade or as a caret's blink. A new target, a change
 * of `running` or a move to another window leads to place(), which joins or leaves the window's
 * PulseLayer. While joined, tick() picks a look, show() puts it on the item or on the little
 * window, and ticked() tells the layer. The layer itself sets m_apart and m_window.
 */
#include "kit/timing/DotPulse.h"

#include "kit/timing/PulseLayer.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace tarvik::kit {

DotPulse::DotPulse(QObject* parent)
    : QObject(parent) {
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &DotPulse::tick);
}

DotPulse::~DotPulse() {
    // The layer is a child of its window and may be gone first; the guarded pointer is then null.
    if (m_layer)
        m_layer->leave(this);
}

void DotPulse::setTarget(QQuickItem* target) {
    if (target == m_target)
        return;
    // Joined again below, with the new mark.
    if (m_layer) {
        m_layer->leave(this);
        m_layer = nullptr;
    }
    // Leaving the layer does not touch the mark's opacity, which may be 0 after being drawn apart,
    // so it is restored here.
    if (m_target)
        m_target->setOpacity(1);
    disconnect(m_windowWatch);
    m_target = target;
    if (m_target)
        m_windowWatch = connect(m_target, &QQuickItem::windowChanged, this, &DotPulse::place);
    place();
    Q_EMIT targetChanged();
}

void DotPulse::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    place();
    Q_EMIT runningChanged();
}

void DotPulse::setBlinking(bool blinking) {
    if (blinking == m_blinking)
        return;
    m_blinking = blinking;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // At least 1 ms, as a flash time of 0 would otherwise make the timer fire without pause.
    m_timer.setInterval(m_blinking ? std::max(flash / 2, 1) : kInterval);
    if (m_timer.isActive())
        m_timer.start();
    Q_EMIT blinkingChanged();
}

void DotPulse::restart() {
    if (!m_blinking || !m_layer)
        return;
    if (m_timer.isActive())
        m_timer.start(); // a whole half period shown from now
    if (m_level == 1)
        return;
    m_level = 1;
    show(1);
    Q_EMIT levelChanged();
    m_layer->ticked(true);
}

bool DotPulse::drawnApart() const {
    return m_apart;
}

QWindow* DotPulse::apartWindow() const {
    return m_window;
}

qreal DotPulse::lookAt(qint64 elapsedMs) {
    const double phase = static_cast<double>(elapsedMs % 2000) / 1000.0;
    const double u = phase < 1 ? phase : 2 - phase;
    // Half a second in, u is 0.5, eased is 0.5 and the look is 0.7; at 1500 ms the way back passes
    // the same value.
    const double eased = u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    return 1 - (1 - kLowest) * eased;
}

bool DotPulse::takes(qreal look, qreal previous, qreal shown) {
    // The look nearest a turn lies within a few thousandths of its end.
    const bool atEnd = (look > 0.995 && shown < 0.995) || (look < kLowest + 0.005 && shown > kLowest + 0.005);
    // From rest at 1, the looks 0.997, 0.988 and 0.973 are passed over (the last sums to 0.042);
    // 0.952 is taken, as 0.048 + 0.021 is 0.069.
    return atEnd || std::abs(look - shown) + std::abs(look - previous) > kStep;
}

void DotPulse::place() {
    QQuickWindow* window = m_target ? m_target->window() : nullptr;
    PulseLayer* layer = m_running && window ? PulseLayer::of(window) : nullptr;
    if (layer == m_layer)
        return;
    if (m_layer) {
        m_layer->leave(this);
        m_layer = nullptr;
    }
    if (!layer) {
        m_timer.stop();
        if (m_level != 1) {
            m_level = 1;
            Q_EMIT levelChanged();
        }
        if (m_target)
            m_target->setOpacity(1);
        return;
    }
    // A caret the platform does not blink is shown and left as it is.
    const bool blinks = !m_blinking || QGuiApplication::styleHints()->cursorFlashTime() >= 2;
    // A timer still running keeps its clock, so a mark moved straight to another window carries on
    // mid-fade.
    if (!m_timer.isActive() && blinks) {
        m_clock.start();
        m_previousLook = 1;
        m_timer.start();
    }
    m_layer = layer;
    m_layer->join(this);
}

void DotPulse::tick() {
    if (!m_layer)
        return;
    const qreal look = m_blinking ? (m_level == 1 ? 0 : 1) : lookAt(m_clock.elapsed());
    const bool changed = m_blinking || (takes(look, m_previousLook, m_level) && look != m_level);
    // Kept even when the look is not shown, since takes() judges the fade's speed from
    // neighbouring looks.
    m_previousLook = look;
    if (changed) {
        m_level = look;
        show(look);
        Q_EMIT levelChanged();
    }
    // Lets the layer put the next frame down to a pulse; counted as foreign, such frames would
    // keep putting off drawing apart.
    m_layer->ticked(changed);
}

void DotPulse::show(qreal level) {
    // While apart the item stays at opacity 0: setting it here would redraw the whole window and
    // show the mark there too.
    if (m_apart) {
        if (m_window)
            m_window->setLevel(level);
    } else if (m_target) {
        m_target->setOpacity(level);
    }
}

} // namespace tarvik::kit
