/*
 * Builds, as text, the JavaScript a chat page runs before its own, and finds two of the values
 * that go into it: the stored local tool target id and the computer's name. One colour table feeds
 * the style sheet, which the start script places in the document under a fixed element id; the
 * appearance script later finds that element by the same id and replaces its text. Text values
 * reach the scripts through jsStringLiteral, so a quote or line break inside one cannot end its
 * literal early.
 */
#include "jobs/chat/ChatPageStart.h"

#include "model/coding/CodingJSON.h"
#include "model/core/Settings.h"
#include "widgets/web/bridge/ScriptText.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QSysInfo>
#include <QUuid>

namespace tarvik::jobs {

namespace {

const QString targetIdKey = QStringLiteral("Tarvik.localToolTargetId");

// The colour variables of the page's chat root: name, dark value, light value.
struct ChatColour {
    const char* name;
    const char* dark;
    const char* light;
};
constexpr ChatColour chatColours[] = {
    {"--tarvik-chat-bg", "#17150f", "#eae5da"},
    {"--tarvik-chat-surface", "#1e1c16", "#f2eee5"},
    {"--tarvik-chat-elevated", "#25231c", "#faf8f2"},
    {"--tarvik-chat-border", "#302d27", "rgba(27,27,29,0.14)"},
    {"--tarvik-chat-border-strong", "#434039", "rgba(27,27,29,0.28)"},
    {"--tarvik-chat-text", "#ece8df", "#1b1b1d"},
    {"--tarvik-chat-muted", "#97948c", "rgba(27,27,29,0.66)"},
    {"--tarvik-chat-dim", "#6c6961", "rgba(27,27,29,0.5)"},
    {"--tarvik-chat-user-bubble", "#25231c", "#e3ddd0"},
};

// Joins the whole table into one run of CSS declarations, so the dark run begins
// "--tarvik-chat-bg:#17150f;--tarvik-chat-surface:#1e1c16;". Each entry ends in a semicolon, which
// lets the caller put the run straight between braces.
QString colourDeclarations(bool light) {
    QString out;
    for (const auto& c : chatColours)
        out += QLatin1String(c.name) + u':' + QLatin1String(light ? c.light : c.dark) + u';';
    return out;
}

// The id of the style element of the overrides, by which a change of appearance finds it.
const QString styleId = QStringLiteral("tarvik-chat-colours");

} // namespace

QString chatOverrideStyle(bool dark) {
    // Two rules below share this run. With dark true the middle rule becomes "@media not all{...}"
    // and never applies, so the dark colours of the plain .tarvik-chat rule hold; the last rule
    // stands outside the media query, so a page that chose light still gets light. With dark false
    // the middle rule applies, and its more specific selector wins over the plain one.
    const QString light = colourDeclarations(true);
    // The light rule holds while the application's appearance is light: a media query that always
    // or never matches takes the place of the engine's colour-scheme query.
    return QStringLiteral("html,body,#root,#__next,.tarvik-chat{background:transparent!important;"
                          "background-color:transparent!important;}") +
           u".tarvik-chat{" + colourDeclarations(false) + u'}' + u"@media " +
           (dark ? QStringLiteral("not all") : QStringLiteral("all")) +
           u"{:root:not([data-theme=\"dark\"]) .tarvik-chat{" + light + u"}}" +
           u":root[data-theme=\"light\"] .tarvik-chat{" + light + u'}';
}

// Replaces the full text of the existing style element, so no rule of the former appearance stays
// behind. When the start script has not placed the element yet, the script does nothing.
QString chatAppearanceScript(bool dark) {
    return u"(function(){var style=document.getElementById(" + jsStringLiteral(styleId) +
           u");if(style)style.textContent=" + jsStringLiteral(chatOverrideStyle(dark)) + u";})()";
}

QString jsStringLiteral(const QString& text) {
    const QString literal = widgets::web::scriptString(text);
    // Even an empty literal has two quotes, so a shorter result is no literal at all; an empty
    // string takes its place, because a gap after "=" would make the whole script fail to parse.
    return literal.size() < 2 ? QStringLiteral("\"\"") : literal;
}

QString chatStartScript(const ChatStartValues& v) {
    const auto s = [](const QString& text) { return jsStringLiteral(text); };
    QString context = u"{userId:" + s(v.userId) + u",orgId:" + s(v.worldId) + u",sceneId:" + s(v.sceneId) +
                      u",platform:\"macos\"";
    // The context leaves out the two optional ids when they are empty, so the page finds no such
    // key; the harness object further down carries targetId in either case.
    if (!v.targetId.isEmpty())
        context += u",localToolTargetId:" + s(v.targetId);
    if (!v.macAssetId.isEmpty())
        context += u",macAssetId:" + s(v.macAssetId);
    context += u'}';

    QString script;
    script += u"window.__TARVIK_AUTH_TOKEN__=" + s(v.token) + u";\n";
    script += u"window.__TARVIK_NATIVE_LOCAL_TOOL_BRIDGE__=true;\n";
    script += u"window.__TARVIK_PAGE_DRAWS_LOADING__=true;\n";
    script += u"window.__TARVIK_PENDING_ASK__=" + s(v.pendingAsk) + u";\n";
    script += u"window.__TARVIK_LOCAL_HARNESS__={kind:\"macos\",targetId:" + s(v.targetId) +
              u",name:\"This Mac\",hostname:" + s(v.hostName) + u",osVersion:" + s(v.osVersion) +
              u",workdir:" + s(v.homeFolder) + u"};\n";
    script += u"window.__TARVIK_FEATURE_FLAGS__={debugLogging:" +
              (v.debugLogging ? QStringLiteral("true") : QStringLiteral("false")) + u"};\n";
    script += u"window.__TARVIK_CONTEXT__=" + context + u";\n";
    // At document creation the document has no root yet: the viewport and the style go into the head
    // as soon as the parser makes it (or into the root element, when the page has no head by the time
    // its content is loaded), once.
    script +=
        u"(function(){var done=false;"
        u"function place(){var at=document.head||document.documentElement;if(done||!at)return;done=true;"
        u"var meta=document.createElement('meta');meta.name='viewport';"
        u"meta.content='width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no, "
        u"viewport-fit=cover';at.appendChild(meta);"
        u"var style=document.createElement('style');style.id=" +
        s(styleId) + u";style.textContent=" + s(chatOverrideStyle(v.dark)) +
        u";at.appendChild(style);}"
        u"if(document.head){place();return;}"
        u"var watch=new MutationObserver(function(){if(document.head){watch.disconnect();place();}});"
        u"watch.observe(document,{childList:true,subtree:true});"
        u"document.addEventListener('DOMContentLoaded',function(){watch.disconnect();place();});})();\n";
    return script;
}

// The browser's origin is scheme, host and any non-default port, with no path or trailing slash.
// The comparison is exact, so `origin` must have that form or none of the globals are set.
QString guardedChatStartScript(const ChatStartValues& values, const QString& origin) {
    return u"if(window.location.origin===" + jsStringLiteral(origin) + u"){\n" + chatStartScript(values) +
           u"}\n";
}

QString localToolTargetId(model::Settings& appSettings) {
    // An empty stored id counts as missing and is replaced. The new id is written before it is
    // returned, so later calls get the same one: 10 characters of prefix and 36 of UUID.
    if (const auto stored = appSettings.text(targetIdKey); stored && !stored->isEmpty())
        return *stored;
    const QString made = u"local-mac-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    appSettings.setText(targetIdKey, made);
    return made;
}

QString localHostName() {
    QDBusInterface hostname(QStringLiteral("org.freedesktop.hostname1"),
                            QStringLiteral("/org/freedesktop/hostname1"),
                            QStringLiteral("org.freedesktop.hostname1"), QDBusConnection::systemBus());
    // Without a reachable service, or with an empty pretty name, control falls through to the
    // system's plain host name.
    if (hostname.isValid()) {
        const QString pretty = hostname.property("PrettyHostname").toString();
        if (!pretty.isEmpty())
            return pretty;
    }
    return QSysInfo::machineHostName();
}

} // namespace tarvik::jobs
