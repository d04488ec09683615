/*
 * Turns the network layer's byte counts into fractions and runs the caller's function with them on
 * the application's event loop; the callback and the posted calls share ownership of the object,
 * so it must be held by a shared_ptr.
 */
#include "UploadProgressDelegate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tarvik::api {

UploadProgressDelegate::UploadProgressDelegate(qint64 totalBytes, std::function<void(double)> onProgress)
    : m_totalBytes(totalBytes)
    , m_onProgress(std::move(onProgress)) {}

void UploadProgressDelegate::didSendBodyData(qint64 totalBytesSent, qint64 totalBytesExpectedToSend) {
    if (totalBytesExpectedToSend <= 0 || !m_onProgress)
        return;
    // Divides by the total the transfer itself expects, not by m_totalBytes: 512 of 2048 bytes
    // sent gives 0.25.
    const double fraction =
        static_cast<double>(totalBytesSent) / static_cast<double>(totalBytesExpectedToSend);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The posted call holds the delegate, so a report still queued when the upload ends arrives.
    QMetaObject::invokeMethod(
        app, [self = shared_from_this(), fraction] { self->m_onProgress(fraction); }, Qt::QueuedConnection);
}

std::function<void(qint64, qint64)> UploadProgressDelegate::progressCallback() {
    return [self = shared_from_this()](qint64 sent, qint64 total) { self->didSendBodyData(sent, total); };
}

} // namespace tarvik::api
