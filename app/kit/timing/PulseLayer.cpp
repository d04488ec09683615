#include "kit/timing/PulseLayer.h"

#include "kit/timing/DotPulse.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>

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

// Where a mark lies in the window.
QRectF sceneRectOf(QQuickItem* mark) {
    return mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
}

// What a mark looks like, but for its opacity: where it lies in the window, its size and its colour.
QVariantList lookOf(QQuickItem* mark) {
    return {sceneRectOf(mark), mark->property("color")};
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
    // On the render thread, as the window draws.
    connect(window, &QQuickWindow::afterRendering, this, &PulseLayer::readFrame, Qt::DirectConnection);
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
    // Frames no pulse asked for: one on its own (the window leaving the marks out as they go apart,
    // a caret's blink, a clock's tick) changes something for a moment; frames in a run mean that
    // something moves.
    if (!m_apart && m_steppedSinceFrame) {
        m_steppedSinceFrame = false;
        return;
    }
    // The window's own frame that leaves the marks out is no other change to count the next by.
    const bool own = m_apart && m_ownFramePending;
    m_ownFramePending = false;
    const bool alone = own || !m_sinceOther.isValid() || m_sinceOther.elapsed() >= kAlone;
    if (!own)
        m_sinceOther.start();
    if (!m_apart) {
        if (!alone)
            m_quiet.start();
        return;
    }
    if (!alone) {
        comeBack();
        return;
    }
    // What lies under the marks may have changed with it: their places are looked at again as it is
    // drawn, or once it is.
    if (!marksLookTheSame()) {
        comeBack();
        return;
    }
    if (readsFrames()) {
        std::vector<QRect> places;
        for (DotPulse* pulse : m_pulses)
            places.push_back(pulse->m_pixels);
        const QMutexLocker lock(&m_readMutex);
        m_readPlaces = std::move(places);
        m_readHeight =
            static_cast<int>(std::lround(m_window->height() * m_window->effectiveDevicePixelRatio()));
        m_readGeneration = m_generation;
        m_readNext = true;
    } else if (!m_lookPending) {
        m_lookPending = true;
        QTimer::singleShot(0, this, &PulseLayer::lookAgain);
    }
}

bool PulseLayer::marksLookTheSame() const {
    return std::all_of(m_pulses.begin(), m_pulses.end(), [](DotPulse* pulse) {
        return pulse->m_target && lookOf(pulse->m_target) == pulse->m_look;
    });
}

bool PulseLayer::readsFrames() const {
    return m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
}

void PulseLayer::readFrame() {
    std::vector<QRect> places;
    int height = 0;
    int generation = 0;
    {
        const QMutexLocker lock(&m_readMutex);
        if (!m_readNext)
            return;
        m_readNext = false;
        places = std::move(m_readPlaces);
        height = m_readHeight;
        generation = m_readGeneration;
    }
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return;
    m_window->beginExternalCommands();
    QOpenGLFunctions* gl = context->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
    std::vector<QImage> read;
    for (const QRect& place : places) {
        QImage pixels(place.size(), QImage::Format_RGBA8888_Premultiplied);
        // GL counts rows from the bottom.
        gl->glReadPixels(place.x(), height - place.y() - place.height(), place.width(), place.height(),
                         GL_RGBA, GL_UNSIGNED_BYTE, pixels.bits());
        read.push_back(pixels.mirrored().convertToFormat(QImage::Format_RGB32));
    }
    m_window->endExternalCommands();
    QMetaObject::invokeMethod(
        this, [this, generation, read = std::move(read)] { compareRead(generation, read); },
        Qt::QueuedConnection);
}

void PulseLayer::compareRead(int generation, const std::vector<QImage>& read) {
    if (!m_apart || generation != m_generation || read.size() != m_pulses.size())
        return;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i] != m_pulses[i]->m_under) {
            comeBack();
            return;
        }
    }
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
        const QRect place = sceneRectOf(mark).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(bounds);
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
    ++m_generation;
    m_ownFramePending = true;
    m_sinceOther.invalidate();
    for (DotPulse* pulse : m_pulses)
        Q_EMIT pulse->drawnApartChanged();
}

void PulseLayer::lookAgain() {
    m_lookPending = false;
    if (!m_apart)
        return;
    m_grabbing = true;
    const QImage now = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
    m_grabbing = false;
    // The mark itself is left out of the picture: where it lies and its colour are looked at apart.
    const bool same =
        marksLookTheSame() && std::all_of(m_pulses.begin(), m_pulses.end(), [&](DotPulse* pulse) {
            return now.copy(pulse->m_pixels) == pulse->m_under;
        });
    if (!same) {
        comeBack();
    }
}

void PulseLayer::comeBack() {
    m_apart = false;
    // Apart again once the window is still.
    m_quiet.start();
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
