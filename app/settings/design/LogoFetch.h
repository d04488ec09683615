#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QNetworkAccessManager;

namespace tarvik::settings::design {

// The bytes of a stored logo: only http and https addresses, without headers or the token; none
// for a transport error or a status of 400 and above.
QCoro::Task<std::optional<QByteArray>> fetchLogoData(QNetworkAccessManager& network, QString address);

} // namespace tarvik::settings::design
