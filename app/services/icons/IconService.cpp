/*
 * Supplies the icon groups and tint colours, first from the local store and then from the server.
 * loadIcons() shows the stored copy at once through apply(), fetches the current catalogue,
 * applies that too and saves it for the next run. A failed fetch leaves the stored copy on show.
 * The service may be destroyed at each suspension, so its members are touched only after a check
 * that it still exists.
 */
#include "IconService.h"

#include "api/APIService.h"
#include "model/coding/WireHelpers.h"
#include "model/core/Log.h"

#include <QPointer>
#include <QUrl>

namespace tarvik::services {

namespace {

IconService* g_shared = nullptr;

const QString kSource = QStringLiteral("IconService");

// Each call creates new ids, so the same group has one id when applied from the store and another
// when applied from the server; ids must not be kept across a load.
std::vector<IconCategory> categories(const std::vector<IconsResponse::IconCategory>& groups) {
    std::vector<IconCategory> out;
    out.reserve(groups.size());
    for (const auto& g : groups)
        out.push_back({QUuid::createUuid(), g.name, g.icons});
    return out;
}

} // namespace

QCoro::Task<IconsResponse> fetchIcons(api::APIService& api, std::optional<QString> type) {
    QString path = QStringLiteral("/api/icons");
    // The type is percent-encoded: "a b" gives "/api/icons?type=a%20b".
    if (type)
        path += QStringLiteral("?type=") + QString::fromLatin1(QUrl::toPercentEncoding(*type));
    const QUrl url = api.serverURL(path);
    const api::HTTPReply reply = co_await api.perform(api.makeRequest(url));
    if (reply.status < 200 || reply.status > 299)
        throw api::APIError::serverError(model::refusalMessage(reply.body, reply.status));
    co_return model::sharedJSONDecoder().decode<IconsResponse>(reply.body);
}

IconService::IconService(api::APIService& api, IconStore& store, model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_store(store)
    , m_clock(clock) {}

IconService::~IconService() {
    if (g_shared == this)
        g_shared = nullptr;
}

IconService* IconService::shared() {
    return g_shared;
}
void IconService::setShared(IconService* service) {
    g_shared = service;
}

void IconService::apply(const std::optional<std::vector<IconsResponse::IconCategory>>& organizationIcons,
                        const std::optional<std::vector<IconsResponse::IconCategory>>& sceneIcons,
                        const std::vector<IconsResponse::TintColor>& tintColors) {
    // An unset list keeps the groups on show and emits nothing, whereas an empty list clears them
    // and does emit. Tint colours are replaced every time.
    if (organizationIcons) {
        m_organizationIcons = categories(*organizationIcons);
        Q_EMIT organizationIconsChanged();
    }
    if (sceneIcons) {
        m_sceneIcons = categories(*sceneIcons);
        Q_EMIT sceneIconsChanged();
    }
    m_tintColors.clear();
    for (const auto& t : tintColors)
        m_tintColors.push_back({t.hex, t.name});
    Q_EMIT tintColorsChanged();
}

QCoro::Task<void> IconService::loadIcons() {
    // A call during a running load returns at once without waiting for it. After a load that ended
    // with no groups, a later call tries again.
    if (m_hasIcons || m_inFlight)
        co_return;
    m_inFlight = true;
    QPointer<IconService> self(this);

    const std::optional<CachedIcons> cached = co_await m_store.loadIcons();
    if (!self)
        co_return;
    if (cached) {
        apply(cached->organizationIcons, cached->sceneIcons, cached->tintColors);
        model::log({model::LogLevel::debug, QStringLiteral("Loaded icons from cache"), kSource, {}, {}});
    }

    std::optional<IconsResponse> fetched;
    QString failure;
    try {
        fetched = co_await fetchIcons(m_api);
    } catch (const std::exception& error) {
        // The handlers only record the text, so success and failure both pass the check on self
        // before a member is used.
        failure = api::describeError(error);
    } catch (...) {
        failure = api::describeError(std::current_exception());
    }
    if (!self)
        co_return;

    if (fetched) {
        apply(fetched->organizationIcons, fetched->sceneIcons, fetched->tintColors);
        // A list the server left out keeps the stored one: the next run starts from what is shown.
        CachedIcons copy;
        copy.organizationIcons = fetched->organizationIcons
                                     ? fetched->organizationIcons
                                     : (cached ? cached->organizationIcons : std::nullopt);
        copy.sceneIcons =
            fetched->sceneIcons ? fetched->sceneIcons : (cached ? cached->sceneIcons : std::nullopt);
        copy.tintColors = fetched->tintColors;
        copy.cachedAt = m_clock.now();
        // The load still counts as in flight during the save, so a second one cannot start and
        // overlap the write.
        co_await m_store.saveIcons(std::move(copy));
        if (!self)
            co_return;
        model::log({model::LogLevel::info, QStringLiteral("Fetched icons from server"), kSource, {}, {}});
    } else {
        model::log(
            {model::LogLevel::error, QStringLiteral("Failed to fetch icons: ") + failure, kSource, {}, {}});
    }

    const bool wasLoaded = m_isLoaded;
    m_isLoaded = true;
    // Tint colours do not count. Stored groups do, even if the fetch failed, so later calls then
    // return without asking the server again.
    m_hasIcons = !m_sceneIcons.empty() || !m_organizationIcons.empty();
    m_inFlight = false;
    // Emitted once, when the first load ends, whether or not it succeeded. The flags are set
    // beforehand, so a connected slot sees the final state and may call loadIcons() itself.
    if (!wasLoaded)
        Q_EMIT isLoadedChanged();
}

} // namespace tarvik::services
