#pragma once

#include <QString>

#include <optional>

namespace tarvik::device {

class BLEAccess;
class BLECentral;
class TarvikToolKit;

// The central is made on the first Bluetooth call, not at start-up.
class BLECentralSource {
  public:
    virtual ~BLECentralSource() = default;
    virtual BLECentral& central() = 0;
};

// The stack's text of a service UUID an agent wrote: 4 or 8 hex digits, or the 36-character form
// (upper case; a standard short UUID written long comes out short). Nothing for any other text.
std::optional<QString> serviceUuidText(const QString& text);

// Registers "ios/ble" with its seven tools. Every tool asks `access` first.
void registerBLEProvider(TarvikToolKit& kit, BLECentralSource& centrals, BLEAccess& access);

} // namespace tarvik::device
