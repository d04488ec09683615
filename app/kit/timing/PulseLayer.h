#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QRasterWindow>
#include <QTimer>

#include <vector>

class QQuickWindow;

namespace tarvik::kit {

class DotPulse;

// A mark drawn apart from its window: a little child window over the mark's place, showing what the
// window shows there blended between the mark left out (`under`) and at full opacity (`over`), by
// the mark's level. It takes no input and no focus: the pointer goes to the window beneath.
class DotWindow : public QRasterWindow {
    Q_OBJECT

  public:
    DotWindow(QWindow* parent, const QRect& place, QImage under, QImage over, qreal level);

    void setLevel(qreal level);
    // What it shows, in device pixels.
    const QImage& shown() const { return m_shown; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void compose(qreal level);

    QImage m_under;
    QImage m_over;
    QImage m_shown;
};

// The pulses of one window, which it draws apart from itself while it has drawn nothing else for a
// while (see DotPulse). Made for a window with its first pulse, and kept with it.
class PulseLayer : public QObject {
    Q_OBJECT

  public:
    // How long the window shows nothing new before its pulses are drawn apart.
    static constexpr int kQuiet = 1000; // ms
    // A frame no pulse asked for this long after the one before it stands alone.
    static constexpr int kAlone = 250; // ms

    static PulseLayer* of(QQuickWindow* window);
    // Whether pulses may be drawn apart at all (on unless told otherwise): off, every step is drawn
    // by the window, as for pictures of the window that must show the marks.
    static void setDrawingApart(bool on);

    void join(DotPulse* pulse);
    void leave(DotPulse* pulse);
    // A pulse looked again; `changed` when its level moved.
    void ticked(bool changed);
    bool apart() const { return m_apart; }

  private:
    explicit PulseLayer(QQuickWindow* window);

    void frame();
    void goApart();
    // Whether every mark still lies where it lay as it went apart, of the same colour.
    bool marksLookTheSame() const;
    // Whether the marks' places are read from the frames the window draws (GL), rather than from a
    // picture made of the window anew.
    bool readsFrames() const;
    // On the render thread, as a frame is drawn: reads the marks' places from it when asked to.
    void readFrame();
    // Back in the window when the places read do not show what they showed as the marks went apart.
    void compareRead(int generation, const std::vector<QImage>& read);
    // The same, from a picture of the window.
    void lookAgain();
    // The marks back in the window, and the wait for a still window begun again.
    void comeBack();

    QQuickWindow* m_window;
    std::vector<DotPulse*> m_pulses;
    QTimer m_quiet;
    bool m_apart = false;
    bool m_grabbing = false;
    bool m_lookPending = false;
    // Asked of the render thread: the places to read from the next frame it draws.
    QMutex m_readMutex;
    bool m_readNext = false;
    std::vector<QRect> m_readPlaces;
    int m_readHeight = 0; // of the window, in pixels
    int m_readGeneration = 0;
    // Counts the times the pulses went apart: a place read for an earlier time is not compared.
    int m_generation = 0;
    bool m_ownFramePending = false;
    QElapsedTimer m_sinceOther; // since the last frame no pulse asked for
    bool m_steppedSinceFrame = false;
    // The window could not be drawn apart from (its pictures failed, or it is not of whole pixels);
    // not tried again until its pulses change.
    bool m_refused = false;
};

} // namespace tarvik::kit
