#pragma once

#include "GstRecording.h"
#include "ScreenCapture.h"

#include <QRect>

namespace tarvik::device {

// The X11 display through GStreamer (ximagesrc → H.264 → MP4). The person's click on the record
// button is the consent: X11 has no question of its own.
class X11ScreenCapture final : public ScreenCapture {
  public:
    // `display`: the X display (":0"); `area`: the part of it to record (empty: all of it).
    explicit X11ScreenCapture(QString display, QRect area = {});

    // The pipeline for a file.
    QStringList pipeline(const QString& path) const;

    QCoro::Task<void> start(QString path) override;
    QCoro::Task<bool> stop() override;

  private:
    QString m_display;
    QRect m_area;
    GstRecording m_recording;
};

// The encoding and muxing every screen pipeline ends with: H.264 into an MPEG-4 file at `path`.
QStringList movieEncoding(const QString& path);

} // namespace tarvik::device
