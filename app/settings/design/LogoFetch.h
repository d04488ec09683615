#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QNetworkAccessManager;
class QObject;

namespace tarvik::settings::design {

// The bytes of a stored logo: only http and https addresses, without headers or the token; none
// for a transport error or a status of 400 and above. The download ends with `owner`: when the
// owner goes first the reply is aborted, and when the reply goes with its network manager the read
// ends with none, so the waiting coroutine always resumes.
QCoro::Task<std::optional<QByteArray>> fetchLogoData(QObject* owner, QNetworkAccessManager& network,
                                                     QString address);

} // namespace tarvik::settings::design
