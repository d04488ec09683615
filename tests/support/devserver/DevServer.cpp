#include "DevServer.h"

#include "DevRoutes.h"

#include <QUuid>

namespace tarvik::devserver {

DevServer::DevServer(SeedState seed)
    : m_seed(std::move(seed))
    , m_auth(m_seed.user())
    , m_accountStream(std::make_shared<tarvik::testing::EventStream>()) {
    m_accountStream->setGreeting("data: {\"type\":\"hello\"}\n\n");
    // One route per method and path among the server's own: a second one is a fault of the server,
    // found here at start rather than as an edit that silently goes to the wrong handler.
    m_server.setUniqueRoutes(true);
    installConnectionRoutes(*this);
    installAuthRoutes(*this);
    installWorldRoutes(*this);
    installSceneRoutes(*this);
    installStreamRoutes(*this);
    installServiceRoutes(*this);
    installScheduleRoutes(*this);
    installPeopleRoutes(*this);
    installProviderRoutes(*this);
    installContentRoutes(*this);
    installKitRoutes(*this);
    installEditRoutes(*this);
    installChatRoutes(*this);
    installPlaceRoutes(*this);
    installJobPageRoutes(*this);
    installWebRoutes(*this);
    installWorldCellRoutes(*this);
    installCellRoutes(*this);
    installCellSheetRoutes(*this);
    installSettingsRoutes(*this);
    installExperienceRoutes(*this);
    installSceneSheetRoutes(*this);
    installBrandRoutes(*this);
    installProfileRoutes(*this);
    installWorldSheetRoutes(*this);
    // Tests may override a route deliberately from here on.
    m_server.setUniqueRoutes(false);
}

bool DevServer::start(quint16 port) {
    return m_server.start(port);
}

std::shared_ptr<tarvik::testing::EventStream> DevServer::sceneStream(const QString& sceneId) {
    std::lock_guard lock(m_streamsMutex);
    auto& stream = m_sceneStreams[sceneId];
    if (!stream) {
        stream = std::make_shared<tarvik::testing::EventStream>();
    }
    return stream;
}

void DevServer::pulseScene(const QString& sceneId) {
    sceneStream(sceneId)->sendData(QByteArrayLiteral("{\"type\":\"pulse\"}"));
}

void DevServer::sendKeepAlive() {
    m_accountStream->sendComment("keep-alive");
    std::lock_guard lock(m_streamsMutex);
    for (const auto& stream : std::as_const(m_sceneStreams)) {
        stream->sendComment("keep-alive");
    }
}

} // namespace tarvik::devserver

namespace tarvik::devserver {

QString Handoffs::mint() {
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::lock_guard lock(m_mutex);
    m_open.insert(token);
    return token;
}

bool Handoffs::take(const QString& token) {
    const std::lock_guard lock(m_mutex);
    return m_open.remove(token);
}

} // namespace tarvik::devserver
