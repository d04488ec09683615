/*
 * Posts this computer's host facts to the workspace server, once when started and then after each
 * clock interval. start() records the asset, launches one heartbeat and then a tick loop that
 * launches further ones. The loop and start() share a generation counter, through which a restart
 * retires the loop before it. sendHeartbeat() works through its preconditions in order and returns
 * quietly at the first that is not met.
 */
#include "DeviceHeartbeatService.h"

#include "model/coding/CodingJSON.h"

#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"

#include <QPointer>
#include <QUrl>

namespace tarvik::services {

namespace {

DeviceHeartbeatService* g_shared = nullptr;

} // namespace

DeviceHeartbeatService::DeviceHeartbeatService(api::APIService& transport, model::Clock& clock,
                                               std::function<HostFacts()> hostFacts, QObject* parent)
    : QObject(parent)
    , m_transport(transport)
    , m_clock(clock)
    , m_hostFacts(std::move(hostFacts)) {}

DeviceHeartbeatService::~DeviceHeartbeatService() {
    // Only the registered instance clears the pointer, so destroying another one leaves shared()
    // as it was.
    if (g_shared == this)
        g_shared = nullptr;
}

DeviceHeartbeatService* DeviceHeartbeatService::shared() {
    return g_shared;
}
void DeviceHeartbeatService::setShared(DeviceHeartbeatService* service) {
    g_shared = service;
}

void DeviceHeartbeatService::start(const QString& assetId) {
    m_assetId = assetId;
    model::launch(this, sendHeartbeat(), QStringLiteral("heartbeat"));
    m_running = true;
    // Taking the next generation makes loops launched earlier stale, but they notice only when
    // their sleep ends. With starts at 0 s and 20 s, the first loop wakes at 60 s and quits, and
    // the second sends at 80 s.
    model::launch(this, tick(QPointer<DeviceHeartbeatService>(this), m_clock, m_timer.next()),
                  QStringLiteral("heartbeat timer"));
}

QCoro::Task<void> DeviceHeartbeatService::tick(QPointer<DeviceHeartbeatService> self, model::Clock& clock,
                                               model::Generation::Value generation) {
    for (;;) {
        co_await clock.sleep(heartbeatInterval);
        // The loop is static and holds a QPointer because the service may be destroyed during the
        // sleep; self must be tested before its timer is read.
        if (!self || !self->m_timer.isCurrent(generation))
            co_return;
        model::launch(self, self->sendHeartbeat(), QStringLiteral("heartbeat"));
    }
}

QCoro::Task<void> DeviceHeartbeatService::sendHeartbeat() {
    if (!m_assetId)
        co_return;
    const auto token = m_transport.environment().currentToken();
    if (!token || token->isEmpty())
        co_return;
    const auto segment = api::idPathSegment(*m_assetId);
    if (!segment)
        co_return;
    const auto url = api::webURL(m_transport.environment().currentServerURL() +
                                 QStringLiteral("/api/assets/") + *segment + QStringLiteral("/heartbeat"));
    if (!url)
        co_return;

    // Gathered anew for each heartbeat, since the uptime changes, and only after the checks above,
    // so a skipped heartbeat costs no file read.
    const HostFacts facts = m_hostFacts();
    const auto& encoder = model::plainJSONEncoder();
    boost::json::object body;
    body["hostname"] = encoder.encodeValue(facts.hostname);
    body["osVersion"] = encoder.encodeValue(facts.osVersion);
    body["chip"] = encoder.encodeValue(facts.chip);
    body["uptime"] = static_cast<std::int64_t>(facts.uptime);

    api::APIRequest request = api::APIService::makeServiceRequest(*url, token);
    request.method = QByteArrayLiteral("POST");
    request.setJSONBody(model::JSONEncoder::serialize(body));

    int status = 0;
    try {
        status = (co_await m_transport.send(std::move(request))).status;
    } catch (...) {
        co_return; // unreachable server, not an HTTP answer: the next tick tries again
    }
    // From the await on, only locals are used, no members.
    if (status != 200)
        model::log({model::LogLevel::warn,
                    QStringLiteral("Heartbeat failed with status %1").arg(status),
                    QStringLiteral("DeviceHeartbeat"),
                    {},
                    {}});
}

} // namespace tarvik::services
