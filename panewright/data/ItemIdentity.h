#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace panewright {

// The id of a list item without an external id: "item-" and the decimal digits of `itemIdentityNumber`.
// The application's own list items derive their ids with this same code, so an item handed back by
// a view carries the id of the item it was built from.
QString itemIdentity(const QString& title, const std::optional<QString>& url);

// The magnitude of a signed 64-bit value taken from a SHA-256 digest of the title and the url (behind
// a presence marker), each in its canonical (NFC) UTF-8 and closed by a byte UTF-8 never holds. A
// fixed digest, so ids stay the same across runs and builds. Takes UTF-8 of any normal form.
std::uint64_t itemIdentityNumber(std::string_view titleUtf8, std::optional<std::string_view> urlUtf8);

// "item-" and the digits of a number made by `itemIdentityNumber`.
QString itemIdentityText(std::uint64_t number);

} // namespace panewright
