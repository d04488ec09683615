/*
 * Passes texts and links to the desktop, or to a replacement function while one is set. The
 * replacement is looked up on each call, so an empty function brings the system's back. open()
 * applies the WidgetLinks rule before openUrl(), which takes its address as given.
 */
#include "widgets/common/Pasteboard.h"

#include "widgets/links/WidgetLinks.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlEngine>

namespace tarvik::widgets {

namespace {
Pasteboard::Copier& copier() {
    static Pasteboard::Copier c;
    return c;
}
Pasteboard::Opener& opener() {
    static Pasteboard::Opener o;
    return o;
}
} // namespace

Pasteboard* Pasteboard::create(QQmlEngine* engine, QJSEngine*) {
    return new Pasteboard(engine);
}

void Pasteboard::copy(const QString& text) const {
    if (copier()) {
        copier()(text);
        return;
    }
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

bool Pasteboard::open(const QString& link) const {
    if (!WidgetLinks::openable(link))
        return false;
    // Strict parsing doesn't mend a malformed address, so blanks at its ends come off first.
    return openUrl(QUrl(link.trimmed(), QUrl::StrictMode));
}

bool Pasteboard::openUrl(const QUrl& url) {
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

void Pasteboard::setCopier(Copier c) {
    copier() = std::move(c);
}

void Pasteboard::setOpener(Opener o) {
    opener() = std::move(o);
}

} // namespace tarvik::widgets
