#include "widgets/web/WebEngineSetup.h"

#include "widgets/web/bridge/PageTokenInterceptor.h"
#include "widgets/web/bridge/WebFileTransfer.h"
#include "widgets/web/experience/ExperienceScheme.h"
#include "widgets/web/held/HeldPages.h"

#include <QCoreApplication>
#include <QQuickWebEngineProfile>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

std::atomic<bool> available{false};
// Set as the widget profile is made (whose making starts the engine when no other profile did).
std::atomic<bool> widgetProfileMade{false};
PageTokenSource* tokenSource() {
    static PageTokenSource source;
    return &source;
}

QtMessageHandler previousHandler = nullptr;

// Qt 6.4's engine module warns about three of its own types when its QML types are registered; the
// warnings say nothing about this program.
void dropRegistrationNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isEngineRegistrationNotice(type, message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void initializeWebEngine() {
    if (available.exchange(true))
        return;
    // The engine reads its flags when it starts, which is after this (with the first profile).
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", engineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    registerExperienceScheme();
    registerHeldPageScheme();
    QtWebEngineQuick::initialize();
    previousHandler = qInstallMessageHandler(dropRegistrationNotice);
}

QByteArray engineFlags(const QByteArray& personFlags) {
    const QList<QByteArray> flags = personFlags.simplified().split(' ');
    auto names = [&flags](const char* name) {
        return std::any_of(flags.begin(), flags.end(), [name](const QByteArray& flag) {
            return flag == name || flag.startsWith(QByteArray(name).append('='));
        });
    };
    if (names("--process-per-tab") || names("--single-process"))
        return personFlags;
    QByteArray out = personFlags.trimmed().isEmpty() ? QByteArray() : personFlags;
    auto add = [&out, &names](const char* name, const char* flag) {
        if (names(name))
            return;
        if (!out.isEmpty())
            out += ' ';
        out += flag;
    };
    add("--process-per-site", "--process-per-site");
    add("--renderer-process-limit", "--renderer-process-limit=1");
    return out;
}

bool isEngineRegistrationNotice(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(u"QWebEngine"_s) &&
           message.endsWith(
               u" is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type."_s);
}

bool webEngineAvailable() {
    return available.load();
}

void setWidgetTokenSource(const PageTokenSource& token) {
    *tokenSource() = token;
}

QQuickWebEngineProfile* widgetProfile() {
    static QQuickWebEngineProfile* profile = [] {
        widgetProfileMade.store(true);
        auto* p = new QQuickWebEngineProfile(QCoreApplication::instance());
        p->setStorageName(u"widgets"_s);
        p->setOffTheRecord(false);
        p->setUrlRequestInterceptor(new PageTokenInterceptor(
            {[] { return tokenSource()->serverURL ? tokenSource()->serverURL() : QString(); },
             [] { return tokenSource()->token ? tokenSource()->token() : std::nullopt; }},
            p));
        WebFileTransfer::shared().watch(p);
        return p;
    }();
    return profile;
}

bool webEngineWaiting() {
    return webEngineAvailable() && !widgetProfileMade.load();
}

void startWebEngine() {
    if (webEngineWaiting())
        widgetProfile();
}

} // namespace tarvik::widgets::web
