/*
 * Keeps a settled copy of the page's brand, and the addresses and link styles handed to QML are
 * built from that copy rather than from the draft as it is being edited. Page changes arrive in
 * follow(), which either takes the brand at once or starts settle() to take it after a pause. Both
 * routes bump the revision and emit shownChanged, which makes bindings re-read.
 */
#include "settings/design/DesignPreviewModel.h"

#include "settings/design/DesignPageModel.h"
#include "settings/design/DesignRules.h"

#include "api/APIService.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"

#include "widgets/web/WebEngineSetup.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::design {

DesignPreviewModel::DesignPreviewModel(DesignPageModel& page)
    : QObject(&page)
    , m_page(page) {
    connect(&page, &DesignPageModel::draftChanged, this, &DesignPreviewModel::follow);
    connect(&page, &DesignPageModel::stateChanged, this, &DesignPreviewModel::follow);
    connect(&page, &DesignPageModel::draftChanged, this, &DesignPreviewModel::editableChanged);
    widgets::web::whenWebEngineFails(this, [this] { Q_EMIT webViewsChanged(); });
}

void DesignPreviewModel::setMode(const QString& mode) {
    if (m_mode == mode)
        return;
    m_mode = mode;
    Q_EMIT modeChanged();
}

void DesignPreviewModel::setTheme(const QString& theme) {
    if (m_theme == theme)
        return;
    m_theme = theme;
    Q_EMIT modeChanged();
}

bool DesignPreviewModel::editable() const {
    return m_page.hasDraft();
}

QString DesignPreviewModel::cellStyle() const {
    return linkStyle(shown(), u"cell"_s);
}

QString DesignPreviewModel::sceneStyle() const {
    return linkStyle(shown(), u"scene"_s);
}

bool DesignPreviewModel::webViews() const {
    return m_page.services().webPreviews && widgets::web::webEngineAvailable();
}

// Until follow() has run once there is no settled brand, so the page's current one stands in.
api::Brand DesignPreviewModel::shown() const {
    return m_settled ? *m_settled : m_page.shownBrand();
}

void DesignPreviewModel::appear(bool dark) {
    setTheme(dark ? u"dark"_s : u"light"_s);
    follow();
}

// Trailing slashes go because the page paths begin with "/". A missing service or a throwing
// lookup gives an empty text, from which pageURL builds no address.
QString DesignPreviewModel::server() const {
    const auto* api = m_page.services().api;
    if (!api)
        return {};
    try {
        QString base = api->serverURL(QString()).toString();
        while (base.endsWith(u'/'))
            base.chop(1);
        return base;
    } catch (...) {
        return {};
    }
}

QUrl DesignPreviewModel::exampleAddress(const QString& kind, bool tile) const {
    return exampleURL(server(), shown().fields, m_theme, kind, tile);
}

QUrl DesignPreviewModel::linkAddress(const QString& subject) const {
    return linkPreviewURL(server(), shown().fields, subject);
}

void DesignPreviewModel::pickLinkStyle(const QString& key, const QString& style) {
    if (editable())
        m_page.setLinkStyle(key, style);
}

QObject* DesignPreviewModel::webProfile() const {
    widgets::web::WebEngine* engine = widgets::web::loadWebEngine();
    return engine ? engine->designPreviewProfile() : nullptr;
}

// webViews() is tested first, so the engine is not loaded where previews are switched off or
// unavailable.
QUrl DesignPreviewModel::webViewPage() const {
    return webViews() && widgets::web::loadWebEngine()
               ? QUrl(u"qrc:/qt/qml/Tarvik/Settings/BrandPreviewWebView.qml"_s)
               : QUrl();
}

bool DesignPreviewModel::isServerPage(const QUrl& url) const {
    const QUrl own(server());
    return url.scheme() == own.scheme() && url.host() == own.host() && url.port() == own.port();
}

void DesignPreviewModel::openOutside(const QUrl& url) const {
    if ((url.scheme() == u"http"_s || url.scheme() == u"https"_s) && m_page.services().openURL)
        m_page.services().openURL(url);
}

double DesignPreviewModel::scaleFor(double width) const {
    return previewScale(width);
}

// The brand's JSON text serves as its identity, so a signal that leaves the fields unchanged
// neither restarts the wait nor reloads the previews.
void DesignPreviewModel::follow() {
    const api::Brand brand = m_page.shownBrand();
    const QString key = brandText(brand.fields);
    if (m_settled && key == m_key)
        return;
    m_key = key;
    // Taking a new number makes every settle() still waiting stale: of three edits 100 ms apart,
    // only the third is shown, 300 ms after it was made.
    const quint64 generation = ++m_generation;
    if (!m_settled || !m_page.services().clock) {
        m_settled = brand;
        ++m_revision;
        Q_EMIT shownChanged();
        return;
    }
    model::launch(this, settle(generation, brand), u"preview settle"_s);
}

// The brand is taken by value because the coroutine outlives the call in follow() that started it.
QCoro::Task<void> DesignPreviewModel::settle(quint64 generation, api::Brand brand) {
    QPointer<DesignPreviewModel> self(this);
    try {
        co_await m_page.services().clock->sleep(kSettleDelay);
    } catch (const model::ClockStopped&) {
        co_return;
    }
    // The model may have been destroyed during the sleep, so self is tested before any member is
    // read.
    if (!self || generation != self->m_generation)
        co_return;
    self->m_settled = std::move(brand);
    ++self->m_revision;
    Q_EMIT self->shownChanged();
}

} // namespace tarvik::settings::design
