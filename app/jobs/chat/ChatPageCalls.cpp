#include "jobs/chat/ChatPageCalls.h"

#include "jobs/chat/ChatPageStart.h"
#include "model/coding/CodingJSON.h"

#include <QVariant>

namespace tarvik::jobs {

namespace {

boost::json::string jsonText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(
        boost::json::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString literal(const boost::json::value& value) {
    return QString::fromUtf8(model::JSONEncoder::serialize(value));
}

// Runs `body` with the named arguments bound, and evaluates to true, or to the text of what the
// body threw.
QString wrapped(const QString& body, const QString& parameters = {}, const QString& arguments = {}) {
    return u"(function(" + parameters + u"){try{" + body +
           u";return true;}catch(e){return String(e&&e.message||e);}})(" + arguments + u')';
}

} // namespace

boost::json::object sendOptions(const model::WebViewMessage& m) {
    boost::json::object options;
    if (m.agentId)
        options["agent_id"] = jsonText(*m.agentId);
    if (m.reasoningEffort && !m.reasoningEffort->isEmpty())
        options["reasoning_effort"] = jsonText(*m.reasoningEffort);
    if (m.isPrivate)
        options["private"] = true;
    if (!m.assetIds.empty()) {
        boost::json::array ids;
        for (const auto& id : m.assetIds)
            ids.emplace_back(jsonText(id));
        options["selected_asset_ids"] = std::move(ids);
    }
    if (!m.files.empty()) {
        boost::json::array files;
        for (const auto& f : m.files)
            files.emplace_back(f.asDictionary());
        options["files"] = std::move(files);
    } else if (!m.fileUrls.empty()) {
        boost::json::array urls;
        for (const auto& u : m.fileUrls)
            urls.emplace_back(jsonText(u));
        options["files"] = std::move(urls);
    }
    if (m.anchors && !m.anchors->empty()) {
        boost::json::array anchors;
        for (const auto& a : *m.anchors) {
            boost::json::object o;
            o["asset_id"] = jsonText(a.assetId);
            if (a.anchor)
                o["anchor"] = jsonText(*a.anchor);
            if (a.targetAssetId)
                o["target_asset_id"] = jsonText(*a.targetAssetId);
            if (a.name)
                o["name"] = jsonText(*a.name);
            anchors.emplace_back(std::move(o));
        }
        options["anchors"] = std::move(anchors);
    }
    return options;
}

ChatPageCall sendCall(const model::WebViewMessage& message) {
    const QString arguments = jsStringLiteral(message.text) + u',' + literal(sendOptions(message));
    return {wrapped(QStringLiteral("window.tarvikChat?.send(message, options)"),
                    QStringLiteral("message,options"), arguments),
            u"Sending message, length: " + QString::number(message.text.size()),
            QStringLiteral("Failed to send message: ")};
}

ChatPageCall refreshCall(const std::optional<QString>& token) {
    if (!token)
        return {wrapped(QStringLiteral("window.tarvikChat?.refresh()")),
                QStringLiteral("Sending refresh signal"), QStringLiteral("Failed to refresh: ")};
    return {wrapped(QStringLiteral("window.tarvikChat?.refresh(); window.dispatchEvent(new "
                                   "CustomEvent('tarvik:credentialFilled', { detail: { token } }));"),
                    QStringLiteral("token"), jsStringLiteral(*token)),
            QStringLiteral("Sending refresh signal"), QStringLiteral("Failed to refresh: ")};
}

ChatPageCall stopCall() {
    return {wrapped(QStringLiteral("window.tarvikChat?.stop()")), QStringLiteral("Sending stop signal"),
            QStringLiteral("Failed to stop: ")};
}

ChatPageCall scrollCall(WebViewScrollSignal::ScrollPosition position) {
    if (position == WebViewScrollSignal::ScrollPosition::top)
        return {QStringLiteral("window.scrollTo({top: 0, behavior: 'smooth'})"), {}, {}};
    return {wrapped(QStringLiteral("window.tarvikChat?.scrollToBottom()")),
            {},
            QStringLiteral("Failed to scrollToBottom: ")};
}

bool callSucceeded(const QVariant& result) {
    return result.typeId() == QMetaType::Bool && result.toBool();
}

QString callFailure(const QVariant& result) {
    if (result.typeId() == QMetaType::QString)
        return result.toString();
    return QStringLiteral("the page could not run the script");
}

} // namespace tarvik::jobs
