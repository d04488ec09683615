#pragma once

#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::device {

class LocalToolExecutor;
class PrivacyConsent;

// How this computer's screen can be captured.
struct ScreenGrab {
    enum class Access {
        none,    // no display at all
        denied,  // a display, but no way to capture it that the person can allow
        grabbed, // the display server lets this program read the screen (X11)
    };
    std::function<Access()> access;
    // The whole screen; a null image when it could not be read.
    std::function<QImage()> grab;

    // The program's own: X11 reads the primary screen through Qt; other display servers
    // (Wayland, the offscreen platform) give no screen to read.
    static ScreenGrab standard();
};

// Sends the JPEG bytes to the workspace and answers the file's address.
using ScreenshotUpload = std::function<QCoro::Task<QString>(QByteArray jpeg)>;

// "mac_screenshot": the whole screen as a JPEG (quality 70) uploaded as a file, answered as
// {"image_url", "width", "height", "source": "mac_screenshot"}. The person is asked first (the
// "screen" consent); without a display "No display found for screenshot"; where the screen cannot be
// read, or the person refuses, the permission failure "Screen recording permission is required to
// capture screenshots.". Screenshots are never logged. GUI thread.
class DesktopScreenshot {
  public:
    DesktopScreenshot(PrivacyConsent& consent, ScreenGrab capture);

    // Installed by the composition root (uploads need the signed-in workspace).
    void setUpload(ScreenshotUpload upload) { m_upload = std::move(upload); }
    QCoro::Task<LocalToolResult> take(JSONObject input);
    void install(LocalToolExecutor& executor);

  private:
    PrivacyConsent& m_consent;
    ScreenGrab m_capture;
    ScreenshotUpload m_upload;
};

} // namespace tarvik::device
