/*
 * Captures the primary screen, encodes it as a JPEG and answers a tool call with the uploaded
 * image's address and size. ScreenGrab's two callbacks keep display access apart from the
 * coroutine, which runs in a fixed order: check access, wait for consent, grab, encode, upload. A
 * failing step ends the call, so the screen is read only once consent has been given.
 */
#include "device/capture/DesktopScreenshot.h"

#include "device/pim/PrivacyConsent.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/DescribedError.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

const QString kPermission = u"Screen recording permission is required to capture screenshots."_s;

} // namespace

ScreenGrab ScreenGrab::standard() {
    ScreenGrab capture;
    capture.access = [] {
        // The cast fails when no application exists or it is a plain QCoreApplication, so the
        // primary screen is asked for only in a GUI application.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
            !QGuiApplication::primaryScreen())
            return Access::none;
        return QGuiApplication::platformName() == u"xcb"_s ? Access::grabbed : Access::denied;
    };
    capture.grab = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage() : QImage();
    };
    return capture;
}

DesktopScreenshot::DesktopScreenshot(PrivacyConsent& consent, ScreenGrab capture)
    : m_consent(consent)
    , m_capture(std::move(capture)) {}

QCoro::Task<LocalToolResult> DesktopScreenshot::take(JSONObject) {
    const ScreenGrab::Access access = m_capture.access ? m_capture.access() : ScreenGrab::Access::none;
    if (access == ScreenGrab::Access::none)
        co_return LocalToolResult::failure(u"No display found for screenshot"_s);
    if (access == ScreenGrab::Access::denied)
        co_return LocalToolResult::failure(kPermission, u"permission"_s);
    const bool allowed = co_await m_consent.request();
    if (!allowed)
        co_return LocalToolResult::failure(kPermission, u"permission"_s);
    const QImage image = m_capture.grab();
    // The wait for consent has no limit here, so the screen may have gone since the access check.
    if (image.isNull())
        co_return LocalToolResult::failure(u"No display found for screenshot"_s);
    // The inner block ends the buffer's hold on these bytes before they are moved into the upload.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(70);
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
            co_return LocalToolResult::failure(u"Failed to encode screenshot as JPEG"_s);
    }
    if (!m_upload)
        throw model::UserFacingError(u"Screenshots cannot be uploaded: no workspace is signed in"_s);
    // The local copy stays alive while the upload is suspended, even if setUpload replaces the
    // member meanwhile.
    const ScreenshotUpload upload = m_upload;
    const QString url = co_await upload(std::move(jpeg));
    boost::json::object out;
    out["image_url"] = url.toStdString();
    out["width"] = image.width();
    out["height"] = image.height();
    out["source"] = "mac_screenshot";
    co_return LocalToolResult::success(jsonText(out));
}

void DesktopScreenshot::install(LocalToolExecutor& executor) {
    // The handler keeps a bare this, so this object must outlive the executor's use of it.
    executor.setBuiltin(u"mac_screenshot"_s, [this](JSONObject input) { return take(std::move(input)); });
}

} // namespace tarvik::device
