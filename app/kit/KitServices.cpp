#include "kit/KitServices.h"

#include "kit/KitRules.h"
#include "kit/accessibility/AccessibilityState.h"
#include "kit/colour/Palette.h"
#include "kit/fonts/FontRegistry.h"
#include "kit/image/ImageCache.h"
#include "kit/pickers/IconCatalogue.h"
#include "kit/symbols/Symbols.h"
#include "kit/theme/Theme.h"
#include "model/core/Clock.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

namespace {
KitServices* s_installed = nullptr;

// The icon font's package installs the same font a second and third time as web fonts (WOFF and
// WOFF2, same family and style), and the font database drew the icons from the WOFF2 copy: FreeType
// inflates it (Brotli) in each thread that reads it, 10-15 ms of every start spent on the window's
// and the render thread's way to the first frame. Fontconfig is told to leave those copies out, so
// the icons come from the TrueType file registered below. Qt reads its list of fonts from fontconfig
// when the font database is first used, which at a start is that registration.
void leaveOutIconWebFonts() {
    static constexpr char rule[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont><rejectfont><glob>*/material-design-icons-iconfont/*.woff*</glob></rejectfont></selectfont>
</fontconfig>)";
    FcConfig* config = FcInitLoadConfig();
    if (!config)
        return;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rule), FcFalse) ||
        !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return;
    }
    // The current configuration keeps its own reference.
    FcConfigDestroy(config);
}
} // namespace

KitServices::KitServices(KitDependencies dependencies)
    : m_clock(dependencies.clock ? dependencies.clock : &model::Clock::system())
    , m_reportContent(std::move(dependencies.reportContent))
    , m_theme(std::make_unique<Theme>(nullptr))
    , m_palette(std::make_unique<PaletteColors>(*m_theme))
    , m_symbols(std::make_unique<Symbols>(nullptr))
    , m_images(std::make_unique<ImageCache>(dependencies.network))
    , m_fonts(std::make_unique<FontRegistry>(dependencies.network, dependencies.serverURL))
    , m_rules(std::make_unique<KitRules>(dependencies.serverURL))
    , m_icons(std::make_unique<IconCatalogue>(dependencies.icons))
    , m_accessibility(std::make_unique<AccessibilityState>(nullptr)) {}

KitServices::~KitServices() {
    if (s_installed == this)
        s_installed = nullptr;
}

void KitServices::install() {
    s_installed = this;
}

model::Clock& KitServices::installedClock() {
    return s_installed ? *s_installed->m_clock : model::Clock::system();
}

bool KitServices::isInstalled() {
    return s_installed != nullptr;
}

KitServices& KitServices::installed() {
    if (!s_installed)
        qFatal("The kit's services are used before the composition root installed them");
    return *s_installed;
}

bool installKitFonts() {
    static const bool loaded = [] {
        const QString iconFont =
            u"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"_s;
        if (QFile::exists(iconFont))
            leaveOutIconWebFonts();
        const bool icons = QFontDatabase::addApplicationFont(iconFont) >= 0;
        for (const auto* name :
             {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf"}) {
            const QString path = u"/usr/share/fonts/opentype/inter/"_s + QLatin1String(name);
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
        if (QFontDatabase::hasFamily(u"Inter"_s)) {
            QFont ui(u"Inter"_s);
            ui.setPointSizeF(QGuiApplication::font().pointSizeF());
            QGuiApplication::setFont(ui);
        }
        return icons;
    }();
    return loaded;
}

} // namespace tarvik::kit
