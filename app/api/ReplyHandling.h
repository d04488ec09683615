#pragma once

#include <QNetworkReply>

#include <memory>

namespace tarvik::api {

// True when the reply was cut off or never got an answer. With a status, content and server errors
// only restate it (404, 500, ...); network-layer and proxy errors, and a broken protocol stream, mean
// the answer was cut off.
bool isTransportFailure(QNetworkReply::NetworkError error, bool hasStatus);

// Aborts the reply from the event loop. Aborting resumes the coroutine waiting for the reply, which
// may end and destroy the timer or the object whose signal is still being delivered; from a timer's
// or another signal's handler, a reply is therefore always aborted this way.
void abortLater(QNetworkReply* reply);

// Aborts the reply (from the event loop) once its declared length or the bytes received pass
// `maxBytes`, for replies read only once they have ended, without APIService: a server cannot fill
// memory with an endless picture or font. The flag says the reply was too large, also when it
// ended before the abort came.
std::shared_ptr<bool> abortPast(QNetworkReply* reply, qint64 maxBytes);

} // namespace tarvik::api
