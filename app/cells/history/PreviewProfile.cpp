#include "cells/history/PreviewProfile.h"

#include "widgets/web/held/HeldPages.h"

#include <QQuickWebEngineProfile>
#include <QVariant>
#include <QWebEngineScript>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

// In a world of its own, out of the page's reach: a click the user made (a trusted event the page
// did not cancel) on a web link asks for a new window, which the view hands to the system's opener.
// Links the page's scripts click, and every other navigation, stay refused by the view.
QWebEngineScript linkScript() {
    QWebEngineScript script;
    script.setName(u"tarvik-preview-links"_s);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(uR"((function () {
    window.addEventListener('click', function (event) {
        if (!event.isTrusted || event.defaultPrevented || event.button !== 0)
            return;
        var start = event.target && event.target.nodeType === 1 ? event.target : event.target && event.target.parentElement;
        var link = start && start.closest ? start.closest('a[href], area[href]') : null;
        if (!link || (link.protocol !== 'http:' && link.protocol !== 'https:'))
            return;
        event.preventDefault();
        window.open(link.href, '_blank');
    }, false);
})();)"_s);
    return script;
}

} // namespace

PreviewProfile::PreviewProfile(QObject* parent)
    : QObject(parent)
    , m_profile(new QQuickWebEngineProfile(this))
    , m_pages(new widgets::web::HeldPageHandler(m_profile)) {
    m_profile->setOffTheRecord(true);
    m_profile->setHttpCacheType(QQuickWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::NoPersistentCookies);
    m_profile->installUrlSchemeHandler(widgets::web::kHeldPageScheme, m_pages);
    if (auto* scripts = m_profile->property("userScripts").value<QObject*>())
        QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, linkScript()));
}

QObject* PreviewProfile::profile() const {
    return m_profile;
}

bool PreviewProfile::fitsInline(const QString& html) const {
    return widgets::web::fitsDataAddress(html);
}

QUrl PreviewProfile::hold(const QString& html, const QString& base) {
    return m_pages->hold(html, QUrl(base));
}

} // namespace tarvik::cells
