#include "kit/KitServices.h"

#include "kit/KitRules.h"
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

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

namespace {
KitServices* s_installed = nullptr;
}

KitServices::KitServices(KitDependencies dependencies)
    : m_clock(dependencies.clock ? dependencies.clock : &model::Clock::system())
    , m_reportContent(std::move(dependencies.reportContent))
    , m_theme(std::make_unique<Theme>(nullptr))
    , m_palette(std::make_unique<PaletteColors>(*m_theme))
    , m_symbols(std::make_unique<Symbols>(nullptr))
    , m_images(std::make_unique<ImageCache>(dependencies.network))
    , m_fonts(std::make_unique<FontRegistry>(dependencies.network, dependencies.serverURL))
    , m_rules(std::make_unique<KitRules>(dependencies.serverURL))
    , m_icons(std::make_unique<IconCatalogue>(dependencies.icons)) {}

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
