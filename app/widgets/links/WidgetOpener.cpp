/*
 * Checks a link against the link rule and hands it, as a URL, to the current opener's function.
 * The current opener is the installed one, or else a desktop one built on first use.
 */
#include "widgets/links/WidgetOpener.h"

#include "widgets/links/WidgetLinks.h"

#include <QDesktopServices>
#include <QJSEngine>

namespace tarvik::widgets {

namespace {
WidgetOpener* g_installed = nullptr;

WidgetOpener& desktopOpener() {
    static WidgetOpener opener([](const QUrl& url) { QDesktopServices::openUrl(url); });
    return opener;
}
} // namespace

WidgetOpener::WidgetOpener(Open open, QObject* parent)
    : QObject(parent)
    , m_open(std::move(open)) {}

void WidgetOpener::install(WidgetOpener* opener) {
    // Only the pointer is kept, so an installed opener must outlive its use or be replaced with
    // null first.
    g_installed = opener;
}

WidgetOpener& WidgetOpener::installed() {
    return g_installed ? *g_installed : desktopOpener();
}

WidgetOpener* WidgetOpener::create(QQmlEngine*, QJSEngine*) {
    WidgetOpener* opener = &installed();
    // Without this the QML engine would own the singleton its factory returned and could delete an
    // object that belongs to C++.
    QJSEngine::setObjectOwnership(opener, QJSEngine::CppOwnership);
    return opener;
}

bool WidgetOpener::open(const QString& link) {
    if (!WidgetLinks::openable(link))
        return false;
    if (m_open)
        m_open(QUrl(link.trimmed(), QUrl::StrictMode));
    // True says that the rule allowed the link, not that a program took it.
    return true;
}

} // namespace tarvik::widgets
