/*
 * Builds the script texts for widget pages and the keys by which their addresses are compared;
 * running the scripts is left to the caller. Cameras, anchors, languages and sessions are written
 * as JSON or through scriptString before they are joined to a script. The text sessionMessage
 * makes can be passed to sessionReceiveScript as its argument.
 */
#include "widgets/web/page/WidgetPageScripts.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"
#include "widgets/web/bridge/ScriptText.h"

#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

boost::json::string jsonText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace

// "/w?ws=1&id=7" and "/w?ws=2&id=7" both give "/w?id=7". The fragment stays, unlike in pageKey.
QString requestIdentity(const QUrl& url) {
    if (!url.isValid())
        return url.toString();
    QUrl out = url;
    QUrlQuery query(url);
    query.removeAllQueryItems(u"ws"_s);
    // A null query removes the question mark as well, so "/w?ws=1" and "/w" give the same text.
    if (query.isEmpty())
        out.setQuery(QString());
    else
        out.setQuery(query);
    if (!url.hasQuery())
        out.setQuery(QString());
    return out.toString(QUrl::FullyEncoded);
}

QString pageKey(const QUrl& url) {
    if (!url.isValid())
        return url.toString();
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

QString initialCameraScript(const MapCamera& camera) {
    return u"window.__tarvik_initial_camera = "_s + QString::fromUtf8(encodeCamera(camera)) + u';';
}

// In a page that has not defined the function the camera is dropped, not kept for later.
QString applyCameraScript(const MapCamera& camera) {
    return u"if (window.__tarvik_apply_camera) window.__tarvik_apply_camera("_s +
           QString::fromUtf8(encodeCamera(camera)) + u");"_s;
}

// The mode is set before the anchors. With no anchors the page still gets a call, with an empty
// array.
QString selectionScript(bool selectionMode, const std::vector<WebSelectedAnchor>& anchors) {
    boost::json::array list;
    for (const auto& a : anchors)
        list.push_back(boost::json::object{{"anchor", jsonText(a.anchor)}, {"label", jsonText(a.label)}});
    return u"if (window.tarvikSelection) { tarvikSelection.setMode("_s +
           (selectionMode ? u"true"_s : u"false"_s) + u"); tarvikSelection.setSelected("_s +
           QString::fromUtf8(model::JSONEncoder::serialize(list)) + u"); }"_s;
}

// No language passes a bare null, which the page can tell from a quoted text.
QString translationScript(const std::optional<QString>& language) {
    return u"if (window.tarvikTranslate) { tarvikTranslate.setLanguage("_s +
           (language ? scriptString(*language) : u"null"_s) + u"); }"_s;
}

QString sessionMessage(const std::optional<QString>& session) {
    boost::json::object message{{"type", "session"}};
    if (session)
        message["session"] = jsonText(*session);
    else
        message["session"] = nullptr;
    return QString::fromUtf8(model::JSONEncoder::serialize(message));
}

// The message is inserted unquoted, so it must be a valid script expression. JSON object text
// arrives as an object, not as a string; plain words would be read as variable names.
QString sessionReceiveScript(const QString& message) {
    return u"window.tarvikSession && window.tarvikSession.receive("_s + message + u");"_s;
}

} // namespace tarvik::widgets::web
