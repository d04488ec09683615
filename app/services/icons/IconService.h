#pragma once

#include "model/core/Clock.h"
#include "services/icons/IconRecords.h"
#include "services/icons/IconStore.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}

namespace tarvik::services {

// GET "/api/icons" (with "?type=<type>" when one is given) through the API client's standard road;
// a status outside 200 to 299 is a serverError with the server's text.
QCoro::Task<IconsResponse> fetchIcons(api::APIService& api, std::optional<QString> type = std::nullopt);

// The icon groups for worlds and scenes and the tint colours that pickers offer. Shows the copy on
// disk at once, then the server's, and keeps the server's on disk for the next run. Once a load has
// left icon groups in place the catalogue is final for the run. Main thread.
class IconService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged)

  public:
    IconService(api::APIService& api, IconStore& store, model::Clock& clock = model::Clock::system(),
                QObject* parent = nullptr);
    ~IconService() override;

    static IconService* shared();
    static void setShared(IconService* service);

    const std::vector<IconCategory>& organizationIcons() const { return m_organizationIcons; }
    const std::vector<IconCategory>& sceneIcons() const { return m_sceneIcons; }
    const std::vector<TintColor>& tintColors() const { return m_tintColors; }
    bool isLoaded() const { return m_isLoaded; }

    // Never fails. Returns at once while a load runs or once the catalogue is final.
    QCoro::Task<void> loadIcons();
    // Absent lists of groups leave the published ones; the tints are always replaced.
    void apply(const std::optional<std::vector<IconsResponse::IconCategory>>& organizationIcons,
               const std::optional<std::vector<IconsResponse::IconCategory>>& sceneIcons,
               const std::vector<IconsResponse::TintColor>& tintColors);

  Q_SIGNALS:
    void organizationIconsChanged();
    void sceneIconsChanged();
    void tintColorsChanged();
    void isLoadedChanged();

  private:
    api::APIService& m_api;
    IconStore& m_store;
    model::Clock& m_clock;
    std::vector<IconCategory> m_organizationIcons;
    std::vector<IconCategory> m_sceneIcons;
    std::vector<TintColor> m_tintColors;
    bool m_isLoaded = false;
    bool m_hasIcons = false;
    bool m_inFlight = false;
};

} // namespace tarvik::services
