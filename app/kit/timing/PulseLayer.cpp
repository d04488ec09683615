#include "kit/timing/PulseLayer.h"

#include "kit/timing/DotPulse.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvik::kit {

namespace {

bool drawingApart = true;

// Platforms whose child windows are laid over their parent's pixels and can be left out of its input.
bool platformDrawsChildWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform == u"xcb" || platform == u"offscreen" || platform.startsWith(u"wayland");
}

// What a mark looks like, but for its opacity: where it lies in the window, its size and its colour.
QVariantList lookOf(QQuickItem* mark) {
    return {mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height())), mark->property("color")};
}

} // namespace

DotWindow::DotWindow(QWindow* parent, const QRect& place, QImage under, QImage over, qreal level)
    : m_under(std::move(under))
    , m_over(std::move(over)) {
    // Of the kind that never takes the keyboard from the window as it shows, wherever it is shown.
    setFlags(Qt::ToolTip | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    setParent(parent);
    setGeometry(place);
    compose(level);
    show();
}

void DotWindow::setLevel(qreal level) {
    compose(level);
    update();
}

void DotWindow::compose(qreal level) {
    if (m_shown.size() != m_under.size())
        m_shown = QImage(m_under.size(), QImage::Format_RGB32);
    // As the window blends a mark drawn at an opacity: in 255ths.
    const int weight = static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * 255));
    for (int y = 0; y < m_shown.height(); ++y) {
        const auto* under = reinterpret_cast<const QRgb*>(m_under.constScanLine(y));
        const auto* over = reinterpret_cast<const QRgb*>(m_over.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(m_shown.scanLine(y));
        for (int x = 0; x < m_shown.width(); ++x) {
            const auto mix = [&](int a, int b) { return (a * (255 - weight) + b * weight + 127) / 255; };
            out[x] = qRgb(mix(qRed(under[x]), qRed(over[x])), mix(qGreen(under[x]), qGreen(over[x])),
                          mix(qBlue(under[x]), qBlue(over[x])));
        }
    }
    m_shown.setDevicePixelRatio(m_under.devicePixelRatio());
}

void DotWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), m_shown);
}

PulseLayer* PulseLayer::of(QQuickWindow* window) {
    if (auto* layer = window->findChild<PulseLayer*>(QString(), Qt::FindDirectChildrenOnly))
        return layer;
    return new PulseLayer(window);
}

void PulseLayer::setDrawingApart(bool on) {
    drawingApart = on;
}

PulseLayer::PulseLayer(QQuickWindow* window)
    : QObject(window)
    , m_window(window) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuiet);
    connect(&m_quiet, &QTimer::timeout, this, &PulseLayer::goApart);
    connect(window, &QQuickWindow::afterAnimating, this, &PulseLayer::frame);
}

void PulseLayer::join(DotPulse* pulse) {
    if (m_apart)
        comeBack();
    m_pulses.push_back(pulse);
    m_refused = false;
    m_quiet.start();
}

void PulseLayer::leave(DotPulse* pulse) {
    const auto at = std::find(m_pulses.begin(), m_pulses.end(), pulse);
    if (at == m_pulses.end())
        return;
    m_pulses.erase(at);
    // The pulse may be going: its mark is left to it, and only its window taken away.
    delete pulse->m_window.data();
    pulse->m_apart = false;
    if (m_apart)
        comeBack();
    m_refused = false;
    if (m_pulses.empty())
        m_quiet.stop();
    else
        m_quiet.start();
}

void PulseLayer::ticked(bool changed) {
    if (!m_apart && changed)
        m_steppedSinceFrame = true;
}

void PulseLayer::frame() {
    if (m_grabbing || m_pulses.empty())
        return;
    if (m_apart) {
        // The first frame is the window leaving the marks out, perhaps with something else that
        // changed meanwhile: once it is drawn, the marks' places are looked at again.
        if (!m_firstFrameSeen) {
            m_firstFrameSeen = true;
            QTimer::singleShot(0, this, &PulseLayer::lookAgain);
            return;
        }
        // Something else changed: what lies under the marks may have too.
        comeBack();
        m_quiet.start();
        return;
    }
    // A frame no pulse asked for: the window is not still yet.
    if (!m_steppedSinceFrame)
        m_quiet.start();
    m_steppedSinceFrame = false;
}

void PulseLayer::goApart() {
    if (!drawingApart || m_apart || m_refused || m_pulses.empty() || !platformDrawsChildWindows())
        return;
    if (!m_window->isVisible() || !m_window->isExposed()) {
        m_quiet.start();
        return;
    }
    if (std::any_of(m_pulses.begin(), m_pulses.end(), [](DotPulse* pulse) { return !pulse->m_target; }))
        return;
    const qreal ratio = m_window->devicePixelRatio();
    // A little window is opaque: over a translucent one it would not show what lies behind.
    if (ratio != std::round(ratio) || m_window->format().hasAlpha()) {
        m_refused = true;
        return;
    }
    // What the window shows with every mark at full opacity, then without them; they are left out of
    // the window from here on.
    m_grabbing = true;
    for (DotPulse* pulse : m_pulses)
        pulse->m_target->setOpacity(1);
    const QImage over = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
    for (DotPulse* pulse : m_pulses)
        pulse->m_target->setOpacity(0);
    const QImage under = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
    m_grabbing = false;
    if (over.isNull() || over.size() != under.size()) {
        m_refused = true;
        for (DotPulse* pulse : m_pulses)
            pulse->m_target->setOpacity(pulse->m_level);
        return;
    }
    const QRect bounds(QPoint(0, 0), m_window->size());
    const int scale = static_cast<int>(ratio);
    for (DotPulse* pulse : m_pulses) {
        QQuickItem* mark = pulse->m_target;
        // A pixel more on every side, for the edge of a mark that does not sit on whole pixels.
        const QRect place = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()))
                                .toAlignedRect()
                                .adjusted(-1, -1, 1, 1)
                                .intersected(bounds);
        const QRect pixels(place.topLeft() * scale, place.size() * scale);
        QImage markUnder = under.copy(pixels);
        QImage markOver = over.copy(pixels);
        pulse->m_apart = true;
        pulse->m_pixels = pixels;
        pulse->m_under = markUnder;
        pulse->m_look = lookOf(mark);
        // Nothing of a mark covered or clipped away shows: it needs no window.
        if (!place.isEmpty() && markUnder != markOver) {
            markUnder.setDevicePixelRatio(ratio);
            markOver.setDevicePixelRatio(ratio);
            pulse->m_window =
                new DotWindow(m_window, place, std::move(markUnder), std::move(markOver), pulse->m_level);
        }
    }
    m_apart = true;
    m_firstFrameSeen = false;
    for (DotPulse* pulse : m_pulses)
        Q_EMIT pulse->drawnApartChanged();
}

void PulseLayer::lookAgain() {
    if (!m_apart)
        return;
    m_grabbing = true;
    const QImage now = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
    m_grabbing = false;
    // The mark itself is left out of the picture: where it lies and its colour are looked at apart.
    const bool same = std::all_of(m_pulses.begin(), m_pulses.end(), [&](DotPulse* pulse) {
        return pulse->m_target && lookOf(pulse->m_target) == pulse->m_look &&
               now.copy(pulse->m_pixels) == pulse->m_under;
    });
    if (!same) {
        comeBack();
        m_quiet.start();
    }
}

void PulseLayer::comeBack() {
    m_apart = false;
    for (DotPulse* pulse : m_pulses) {
        delete pulse->m_window.data();
        pulse->m_apart = false;
        pulse->m_under = QImage();
        if (pulse->m_target)
            pulse->m_target->setOpacity(pulse->m_level);
    }
    for (DotPulse* pulse : m_pulses)
        Q_EMIT pulse->drawnApartChanged();
}

} // namespace tarvik::kit
