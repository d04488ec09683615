/*
 * Backs the shell's QML singleton: install() records one context in a process-wide pointer, and
 * create() gives that same object to the QML engine. The setters for the sign-in state, login and
 * server address emit only on a real change. Shortcut rows become variant maps for QML on each
 * call. A root view made before the window is held here until placeRootView() gives it away.
 */
#include "shell/entry/ShellContext.h"

#include "kit/keys/ShortcutRow.h"
#include "navigation/NavigationCoordinator.h"

#include <QDesktopServices>
#include <QJSEngine>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

ShellContext* g_installed = nullptr;

QVariantMap rowMap(const kit::ShortcutRow& s) {
    return {{u"id"_s, s.id},
            {u"title"_s, s.title},
            {u"sequence"_s, s.portableSequence()},
            {u"caps"_s, s.keyCaps()}};
}

// The match is exact: "file" finds a menu, "File" gives nullopt, which menuRows() turns into an
// empty list.
std::optional<kit::ShortcutMenu> menuFromName(const QString& name) {
    if (name == u"file"_s)
        return kit::ShortcutMenu::file;
    if (name == u"view"_s)
        return kit::ShortcutMenu::view;
    if (name == u"compose"_s)
        return kit::ShortcutMenu::compose;
    if (name == u"go"_s)
        return kit::ShortcutMenu::go;
    if (name == u"help"_s)
        return kit::ShortcutMenu::help;
    return std::nullopt;
}

} // namespace

ShellContext::ShellContext(navigation::NavigationCoordinator& navigation, model::Clock& clock,
                           QObject* parent)
    : QObject(parent)
    , m_navigation(navigation)
    , m_clock(clock)
    , m_main(navigation, clock) {}

ShortcutsOverlayState* ShellContext::newOverlayState() {
    return new ShortcutsOverlayState(m_navigation, m_clock); // no parent: QML owns it
}

ShellContext::~ShellContext() {
    delete m_rootViewAhead.data();
    // Cleared only if it still points here, so a context destroyed after another was installed
    // leaves the later one in place.
    if (g_installed == this) {
        g_installed = nullptr;
    }
}

QQuickItem* ShellContext::placeRootView(QQuickItem* place) {
    QQuickItem* view = m_rootViewAhead.data();
    if (!view || !place)
        return nullptr;
    // Forgotten before it is handed over: a second call returns null, and neither the destructor
    // nor setRootViewAhead() deletes a view that now belongs to `place`.
    m_rootViewAhead.clear();
    view->setParent(place);
    view->setParentItem(place);
    return view;
}

void ShellContext::setRootViewAhead(QQuickItem* view) {
    delete m_rootViewAhead.data();
    m_rootViewAhead = view;
    // Keeps the JavaScript garbage collector from deleting the view while it waits here without a
    // parent.
    if (view)
        QJSEngine::setObjectOwnership(view, QJSEngine::CppOwnership);
}

ShellContext* ShellContext::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT_X(g_installed, "ShellContext", "install() before loading the shell's QML");
    // Without this the engine would take ownership of the object create() returns and delete it,
    // although C++ owns it.
    QJSEngine::setObjectOwnership(g_installed, QJSEngine::CppOwnership);
    return g_installed;
}

void ShellContext::install() {
    g_installed = this;
}

ShellContext* ShellContext::installed() {
    return g_installed;
}

void ShellContext::setSignedIn(bool value) {
    if (m_signedIn != value) {
        m_signedIn = value;
        Q_EMIT signedInChanged();
    }
}

void ShellContext::setLogin(QObject* login) {
    if (m_login == login) {
        return;
    }
    m_login = login;
    Q_EMIT loginChanged();
}

void ShellContext::setServerURL(const QString& url) {
    if (m_serverURL != url) {
        m_serverURL = url;
        Q_EMIT serverURLChanged();
    }
}

QVariantList ShellContext::menuRows(const QString& menu) const {
    QVariantList out;
    if (const auto m = menuFromName(menu)) {
        for (const kit::ShortcutRow* s : kit::ShortcutRow::forMenu(*m)) {
            out.append(rowMap(*s));
        }
    }
    return out;
}

QVariantList ShellContext::overlayGroups() const {
    QVariantList out;
    for (kit::ShortcutGroup g : kit::allShortcutGroups) {
        QVariantList rows;
        for (const kit::ShortcutRow* s : kit::ShortcutRow::forOverlayGroup(g)) {
            rows.append(rowMap(*s));
        }
        // A group without rows is still added, with an empty list.
        out.append(QVariantMap{{u"title"_s, rawValue(g).toUpper()}, {u"rows"_s, rows}});
    }
    return out;
}

QStringList ShellContext::keyCaps(const QString& shortcutId) const {
    const kit::ShortcutRow* s = kit::ShortcutRow::lookup(shortcutId);
    return s ? s->keyCaps() : QStringList();
}

QUrl ShellContext::documentationURL(const QString& path) const {
    // Address and path are joined as plain text, so any slash between them must come from one of
    // the two. With no server address, "/help" has no scheme and gives an empty URL.
    const QUrl url(m_serverURL + path, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s) || url.host().isEmpty()) {
        return {};
    }
    return url;
}

void ShellContext::openExternal(const QUrl& url) const {
    // Any other scheme, such as file:, is ignored without a message.
    if (url.isValid() && (url.scheme() == u"https"_s || url.scheme() == u"http"_s)) {
        QDesktopServices::openUrl(url);
    }
}

} // namespace tarvik::shell
