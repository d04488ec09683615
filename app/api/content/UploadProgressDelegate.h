#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace tarvik::api {

// Tells the caller of an upload how far its body has been sent. One per upload attempt: each notice
// of the network layer becomes one call of `onProgress` with the fraction sent (bytes sent so far
// over the bytes the transfer expects), posted to the event loop and never awaited, so the last one
// may arrive after the upload has returned. Fractions are neither clamped nor rounded; a notice
// whose expected total is unknown (-1) or zero reports nothing.
class UploadProgressDelegate final : public std::enable_shared_from_this<UploadProgressDelegate> {
  public:
    UploadProgressDelegate(qint64 totalBytes, std::function<void(double)> onProgress);

    qint64 totalBytes() const { return m_totalBytes; }

    // A notice: the total sent so far and the total expected.
    void didSendBodyData(qint64 totalBytesSent, qint64 totalBytesExpectedToSend);

    // A callback for APIRequest::onUploadProgress that keeps the delegate alive.
    std::function<void(qint64, qint64)> progressCallback();

  private:
    qint64 m_totalBytes;
    std::function<void(double)> m_onProgress;
};

} // namespace tarvik::api
