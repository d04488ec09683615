#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QWindow;

namespace tarvik::kit {

class DotWindow;
class PulseLayer;

// The breathing of a small mark, such as a running job's status dot: one second down to 0.4 of its
// opacity and one second back up, eased in and out, for as long as `running` holds. Stopped, the
// mark is back at full opacity.
//
//   DotPulse { target: dot; running: card.onScreen && job.running }
//
// The fade is stepped 20 times a second, not once a frame: the mark takes a look unless the change
// since the one shown, with the next look's, stays within the step the fade makes at its middle,
// where the ease is fastest (0.06); the turn at either end is always shown.
//
// Each step would redraw the whole window for the few pixels of the mark. So once nothing else in
// the window has changed for a second, the window's pulses are drawn apart: each mark in a little
// window of its own over its place, made from what the window shows there with the mark at full
// opacity and without it (so whatever covers the mark covers it still), and the mark in the window
// itself left out. A frame the window draws on its own for something else (a caret's blink) has the
// marks' places looked at again, and frames in a run (something moving) put the marks back in it.
//
// With `blinking`, the mark is a text caret: shown and hidden in turn, each for half the platform's
// cursor flash time (always shown where the platform asks for no blinking), and shown afresh by
// restart() whenever the caret moves or the text changes. It is drawn apart in the same way, so a
// blink in a still window redraws the caret's few pixels, not the window.
//
//   DotPulse { target: caret; blinking: true; running: caret.visible }
class DotPulse : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    // A caret's blink, not a fade (see above).
    Q_PROPERTY(bool blinking READ blinking WRITE setBlinking NOTIFY blinkingChanged)
    // The opacity the mark shows at (1 at rest), drawn in the window or apart.
    Q_PROPERTY(qreal level READ level NOTIFY levelChanged)
    // Whether the mark is drawn apart from the window.
    Q_PROPERTY(bool drawnApart READ drawnApart NOTIFY drawnApartChanged)

  public:
    static constexpr int kInterval = 50; // ms between looks
    static constexpr qreal kStep = 0.06; // the largest change of a step
    static constexpr qreal kLowest = 0.4;

    explicit DotPulse(QObject* parent = nullptr);
    ~DotPulse() override;

    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    bool running() const { return m_running; }
    void setRunning(bool running);
    bool blinking() const { return m_blinking; }
    void setBlinking(bool blinking);
    // A blinking mark shown at once, its next blink a whole half period on; nothing for a fade.
    Q_INVOKABLE void restart();
    qreal level() const { return m_level; }
    bool drawnApart() const;
    // The window the mark is drawn in while apart; null when it is not, or when nothing of it shows.
    QWindow* apartWindow() const;

    // The look `elapsedMs` into the pulse.
    static qreal lookAt(qint64 elapsedMs);
    // Whether a mark shown at `shown` takes `look`, the look before which was `previous`.
    static bool takes(qreal look, qreal previous, qreal shown);

  Q_SIGNALS:
    void targetChanged();
    void runningChanged();
    void blinkingChanged();
    void levelChanged();
    void drawnApartChanged();

  private:
    friend class PulseLayer;

    // Joins the layer of the target's window while running with a target in a window; leaves it
    // otherwise.
    void place();
    void tick();
    // Shows `level` in the window, or apart while apart.
    void show(qreal level);

    QPointer<QQuickItem> m_target;
    QMetaObject::Connection m_windowWatch;
    bool m_running = false;
    bool m_blinking = false;
    qreal m_level = 1;
    qreal m_previousLook = 1;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<PulseLayer> m_layer;
    // Set by the layer while the window's pulses are drawn apart; the window is null when nothing of
    // the mark shows there.
    bool m_apart = false;
    QPointer<DotWindow> m_window;
    // Where the mark lies in the window's pixels while apart, and what the window shows there
    // without it.
    QRect m_pixels;
    QImage m_under;
    QVariantList m_look;
};

} // namespace tarvik::kit
