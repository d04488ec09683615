#pragma once

#include <QString>

#include <optional>

namespace tarvik::model {

// A whole decimal number, optionally signed with "+" or "-", within the 64-bit range; nothing for
// any other text (empty, a lone sign, a space, a fraction, an exponent, a value out of range).
std::optional<qint64> parseWholeNumber(const QString& text);

} // namespace tarvik::model
