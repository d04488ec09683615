/*
 * Builds a GStreamer pipeline description as a flat list of tokens and hands it to a GstRecording,
 * which does the recording. start() refuses an empty display name, then pipeline() joins the X11
 * source, a 30 frames per second filter and the shared tail from movieEncoding(). stop() passes on
 * the recording's own answer.
 */
#include "X11ScreenCapture.h"

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

// The list begins with a link mark, so it must follow a source and cannot stand alone.
QStringList movieEncoding(const QString& path) {
    return {u"!"_s,
            u"videoconvert"_s,
            u"!"_s,
            u"video/x-raw,format=I420"_s,
            u"!"_s,
            u"x264enc"_s,
            u"speed-preset=veryfast"_s,
            u"tune=zerolatency"_s,
            u"!"_s,
            u"mp4mux"_s,
            u"!"_s,
            u"filesink"_s,
            u"location="_s + path};
}

X11ScreenCapture::X11ScreenCapture(QString display, QRect area)
    : m_display(std::move(display))
    , m_area(area) {}

QStringList X11ScreenCapture::pipeline(const QString& path) const {
    QStringList source{u"ximagesrc"_s, u"display-name="_s + m_display, u"use-damage=false"_s,
                       u"show-pointer=true"_s};
    // QRect::right() is left + width - 1, the last pixel inside: left 100 and width 800 give
    // startx=100 and endx=899.
    if (!m_area.isEmpty())
        source << u"startx=%1"_s.arg(m_area.left()) << u"starty=%1"_s.arg(m_area.top())
               << u"endx=%1"_s.arg(m_area.right()) << u"endy=%1"_s.arg(m_area.bottom());
    return source + QStringList{u"!"_s, u"video/x-raw,framerate=30/1"_s} + movieEncoding(path);
}

QCoro::Task<void> X11ScreenCapture::start(QString path) {
    if (m_display.isEmpty())
        throw ScreenCaptureError(u"No X11 display to record"_s);
    co_await m_recording.start(pipeline(path), path, u"display "_s + m_display);
}

QCoro::Task<bool> X11ScreenCapture::stop() {
    co_return co_await m_recording.stop();
}

} // namespace tarvik::device
