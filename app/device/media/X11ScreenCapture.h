#pragma once

#include "ScreenCapture.h"

#include <QObject>
#include <QRect>

class QProcess;

namespace tarvik::device {

// The X11 display through GStreamer (ximagesrc → H.264 → MP4), run as gst-launch-1.0 without a
// shell. Stopping asks the pipeline to end its stream (SIGINT with -e), so the file is finalised.
// The person's click on the record button is the consent: X11 has no question of its own.
class X11ScreenCapture final : public QObject, public ScreenCapture {
    Q_OBJECT
  public:
    // `display`: the X display (":0"); `area`: the part of it to record (empty: all of it).
    explicit X11ScreenCapture(QString display, QRect area = {});
    ~X11ScreenCapture() override;

    // The pipeline's arguments for a file.
    QStringList arguments(const QString& path) const;

    QCoro::Task<void> start(QString path) override;
    QCoro::Task<bool> stop() override;

  private:
    QString m_display;
    QRect m_area;
    QProcess* m_process = nullptr;
    QString m_path;
};

} // namespace tarvik::device
