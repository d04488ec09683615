/*
 * Offers a Bluetooth LE central to agents as a set of named tools and registers them with the kit
 * as one provider. Each handler takes a typed input record, waits for the access check, then calls
 * the central and packs the result into an output record. Scan and write check their input before
 * they ask for access, so a malformed call fails early. The central is fetched only after access
 * is granted, so a refused call does not cause it to be made. Errors leave a handler as
 * exceptions, and an output record is built only on success.
 */
#include "device/ble/BLEProvider.h"

#include "device/ble/BLEAccess.h"
#include "device/ble/BLECentral.h"
#include "device/ble/BLERecords.h"
#include "device/tools/TarvikToolKit.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// A scan without `seconds` uses 8. Given values are pulled into the range, so 0.2 becomes 1 and
// 500 becomes 60. The upper limit also stays below the 90 that ble_scan passes as its timeout.
constexpr double kDefaultScanSeconds = 8;
constexpr double kMinScanSeconds = 1;
constexpr double kMaxScanSeconds = 60;

// Returns normally only when access was granted; a refusal throws, so code after the co_await
// needs no check of its own. It has to run before `source.central()`, which may create the
// central.
QCoro::Task<void> requireAccess(BLEAccess* access) {
    const bool allowed = co_await access->request();
    if (!allowed)
        throw ToolError::permissionDenied(u"Bluetooth access was not allowed on this computer"_s);
}

// Adapts a tool body to the one handler signature that Tool::typed takes. The handler keeps the
// two pointers and a copy of the body, and hands the body references.
template <class In, class Out, class Body>
Tool bleTool(const QString& name, double timeout, BLECentralSource* centrals, BLEAccess* access, Body body) {
    std::function<QCoro::Task<Out>(In, ToolCallContext)> handler =
        [centrals, access, body](In input, ToolCallContext context) -> QCoro::Task<Out> {
        // Input and context are moved into by-value parameters, which live in the body's coroutine
        // frame and so survive its suspensions. The bodies below capture nothing for the same
        // reason: a capture would live in the lambda object, not in the frame.
        co_return co_await body(*centrals, *access, std::move(input), std::move(context));
    };
    return Tool::typed<In, Out>(name, timeout, std::move(handler));
}

} // namespace

// "180d", "0000180D" and "0000180d-0000-1000-8000-00805f9b34fb" all come out as "180D". The single
// spelling matters because the Qt backend compares scan filters with advertised UUIDs as plain
// text.
std::optional<QString> serviceUuidText(const QString& text) {
    static const QRegularExpression shortForm(u"^[0-9A-Fa-f]{4}$|^[0-9A-Fa-f]{8}$"_s);
    if (shortForm.match(text).hasMatch()) {
        const QString upper = text.toUpper();
        // Four leading zeros mean that the 8-digit form names a 16-bit UUID, so it is cut to the
        // four digits uuidText would write. "12345678" keeps all eight.
        if (upper.size() == 8 && upper.startsWith(u"0000"_s))
            return upper.mid(4);
        return upper;
    }
    static const QRegularExpression longForm(
        u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
    if (longForm.match(text).hasMatch())
        return uuidText(QUuid::fromString(text));
    return std::nullopt;
}

// The handlers keep the addresses of `centrals` and `access` after this function returns, so both
// must outlive every use of the registered tools.
void registerBLEProvider(TarvikToolKit& kit, BLECentralSource& centrals, BLEAccess& access) {
    std::vector<Tool> tools;
    tools.push_back(bleTool<ScanInput, ScanOutput>(
        u"ble_scan"_s, 90, &centrals, &access,
        [](BLECentralSource& source, BLEAccess& gate, ScanInput input,
           ToolCallContext context) -> QCoro::Task<ScanOutput> {
            const double seconds =
                std::clamp(input.seconds.value_or(kDefaultScanSeconds), kMinScanSeconds, kMaxScanSeconds);
            // Left without a value when the input has no list, but set to an empty list when the
            // input's list is empty. The Qt backend's filter lets all devices through in both
            // cases.
            std::optional<QStringList> services;
            if (input.service_uuids) {
                services.emplace();
                for (const QString& text : *input.service_uuids) {
                    const auto uuid = serviceUuidText(text);
                    // One bad entry fails the whole scan instead of being dropped, since a shorter
                    // filter would change which devices match.
                    if (!uuid)
                        throw ToolError::invalidInput(u"Invalid service UUID: "_s + text);
                    services->append(*uuid);
                }
            }
            co_await requireAccess(&gate);
            // Awaited apart from the record's braces: GCC 12 mishandles a co_await inside them.
            std::vector<BLEDevice> devices =
                co_await source.central().scan(seconds, input.name_contains, services, context.cancel);
            co_return ScanOutput{std::move(devices)};
        }));
    tools.push_back(bleTool<DeviceInput, ConnectOutput>(
        u"ble_connect"_s, 60, &centrals, &access,
        [](BLECentralSource& source, BLEAccess& gate, DeviceInput input,
           ToolCallContext context) -> QCoro::Task<ConnectOutput> {
            co_await requireAccess(&gate);
            // A failed connect has to leave by exception, which is why `connected` can be a
            // constant true in the record below.
            auto services = co_await source.central().connect(input.device_id, context.cancel);
            co_return ConnectOutput{input.device_id, true, std::move(services)};
        }));
    tools.push_back(bleTool<CharacteristicInput, ReadOutput>(
        u"ble_read"_s, 30, &centrals, &access,
        [](BLECentralSource& source, BLEAccess& gate, CharacteristicInput input,
           ToolCallContext context) -> QCoro::Task<ReadOutput> {
            co_await requireAccess(&gate);
            const QByteArray bytes =
                co_await source.central().read(input.device_id, input.characteristic, context.cancel);
            // The hex text is there for any value, the UTF-8 text only when the bytes are valid.
            // Bytes 48 69 give "4869" and "Hi"; a single FF gives "ff" and no text.
            co_return ReadOutput{hexString(bytes), utf8Text(bytes)};
        }));
    tools.push_back(bleTool<WriteInput, OKOutput>(
        u"ble_write"_s, 30, &centrals, &access,
        [](BLECentralSource& source, BLEAccess& gate, WriteInput input,
           ToolCallContext context) -> QCoro::Task<OKOutput> {
            // `utf8` wins when both fields are given. An empty string in the chosen field still
            // counts as a value and writes zero bytes, while hex such as "4" or "zz" leaves this
            // unset and is refused.
            std::optional<QByteArray> bytes;
            if (input.utf8)
                bytes = input.utf8->toUtf8();
            else if (input.hex)
                bytes = bytesFromHex(*input.hex);
            if (!bytes)
                throw ToolError::invalidInput(u"Provide either `utf8` or `hex` (valid hex string)"_s);
            co_await requireAccess(&gate);
            // A write asks for a response unless the input says false.
            co_await source.central().write(input.device_id, input.characteristic, *bytes,
                                            input.with_response.value_or(true), context.cancel);
            co_return OKOutput{true};
        }));
    tools.push_back(bleTool<CharacteristicInput, OKOutput>(
        u"ble_subscribe"_s, 30, &centrals, &access,
        [](BLECentralSource& source, BLEAccess& gate, CharacteristicInput input,
           ToolCallContext context) -> QCoro::Task<OKOutput> {
            co_await requireAccess(&gate);
            co_await source.central().setNotify(input.device_id, input.characteristic, true, context.cancel);
            co_return OKOutput{true};
        }));
    tools.push_back(bleTool<DrainInput, NotificationsOutput>(
        u"ble_notifications"_s, 30, &centrals, &access,
        [](BLECentralSource& source, BLEAccess& gate, DrainInput input,
           ToolCallContext) -> QCoro::Task<NotificationsOutput> {
            co_await requireAccess(&gate);
            // Not awaited: the answer is what the central returns at that moment, with no wait for
            // a new value.
            co_return NotificationsOutput{
                source.central().drainNotifications(input.device_id, input.characteristic)};
        }));
    tools.push_back(
        bleTool<DeviceInput, OKOutput>(u"ble_disconnect"_s, 30, &centrals, &access,
                                       [](BLECentralSource& source, BLEAccess& gate, DeviceInput input,
                                          ToolCallContext) -> QCoro::Task<OKOutput> {
                                           co_await requireAccess(&gate);
                                           // Also not awaited, so `ok` says that the request was
                                           // made, not that the link is already down.
                                           source.central().disconnect(input.device_id);
                                           co_return OKOutput{true};
                                       }));
    kit.registerProvider(
        ToolProvider{u"ios/ble"_s, u"BLE"_s, u"antenna.radiowaves.left.and.right"_s, std::move(tools)});
}

} // namespace tarvik::device
