#pragma once

#include "kit/report/ContentReport.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace tarvik::model {
class Clock;
}

namespace tarvik::services {
class IconService;
}

namespace tarvik::kit {

class AccessibilityState;
class IconCatalogue;
class Theme;
class PaletteColors;
class Symbols;
class ImageCache;
class FontRegistry;
class KitRules;

// What the kit needs from the rest of the application.
struct KitDependencies {
    // Fetches pictures and fonts. Requests are made without any authorisation.
    QNetworkAccessManager* network = nullptr;
    // The base address of the account's own server, read on every use.
    std::function<QString()> serverURL;
    // Timers of toasts and sheets.
    model::Clock* clock = nullptr;
    // Sends a content report (reportContent over the application's API client).
    std::function<QCoro::Task<void>(ContentReport)> reportContent;
    // The icon catalogue of the icon pickers; none leaves them empty.
    services::IconService* icons = nullptr;
};

// The kit's shared objects, built and owned by the composition root (or a test), in dependency
// order. install() makes them the ones the QML singletons hand out; until then a QML singleton
// access is a programming error. Main thread.
class KitServices {
  public:
    explicit KitServices(KitDependencies dependencies);
    ~KitServices();
    KitServices(const KitServices&) = delete;
    KitServices& operator=(const KitServices&) = delete;

    void install();
    static KitServices& installed();
    static bool isInstalled();
    // The installed kit's clock, the system clock when none is installed.
    static model::Clock& installedClock();

    Theme& theme() { return *m_theme; }
    PaletteColors& palette() { return *m_palette; }
    Symbols& symbols() { return *m_symbols; }
    ImageCache& images() { return *m_images; }
    FontRegistry& fonts() { return *m_fonts; }
    KitRules& rules() { return *m_rules; }
    IconCatalogue& icons() { return *m_icons; }
    AccessibilityState& accessibility() { return *m_accessibility; }
    model::Clock& clock() { return *m_clock; }
    const std::function<QCoro::Task<void>(ContentReport)>& contentReporter() const { return m_reportContent; }

  private:
    model::Clock* m_clock;
    std::function<QCoro::Task<void>(ContentReport)> m_reportContent;
    std::unique_ptr<Theme> m_theme;
    std::unique_ptr<PaletteColors> m_palette;
    std::unique_ptr<Symbols> m_symbols;
    std::unique_ptr<ImageCache> m_images;
    std::unique_ptr<FontRegistry> m_fonts;
    std::unique_ptr<KitRules> m_rules;
    std::unique_ptr<IconCatalogue> m_icons;
    std::unique_ptr<AccessibilityState> m_accessibility;
};

// Registers the icon font and the UI font that scripts/setup installs (Debian's Material Icons and
// Inter) and makes Inter the application font, the platform font standing in when it is missing.
// False when the icon font could not be loaded. Call once, after the QGuiApplication exists.
bool installKitFonts();

} // namespace tarvik::kit
