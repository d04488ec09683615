#pragma once

#include <QStringList>

#include <boost/json/value.hpp>

namespace tarvik::services {

// Whether any text of `value` (member names included) holds one of `secrets` (a secret of fewer
// than four characters only when a text is exactly it). What a page or a script answers is held
// back whenever it does: a value read from a password field never leaves as a result.
bool revealsSecret(const boost::json::value& value, const QStringList& secrets);

} // namespace tarvik::services
