#include "jobs/chat/ChatPageMessages.h"

#include "model/coding/CodingJSON.h"
#include "model/conversation/TokenCount.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QTextBoundaryFinder>
#include <QUuid>

#include <cmath>

namespace tarvik::jobs {

namespace {

const QString source = QStringLiteral("ChatWebView");

void info(const QString& text) {
    model::logInfo(text, source);
}
void warn(const QString& text) {
    model::logWarn(text, source);
}
void debug(const QString& text) {
    model::logDebug(text, source);
}

// The first `count` characters as a reader counts them (grapheme clusters): a cut never splits a
// surrogate pair, an emoji sequence or a letter from its accents.
QString firstCharacters(const QString& text, int count) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int taken = 0; taken < count; ++taken) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

QString qtext(const boost::json::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<QString> textOf(const boost::json::object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return qtext(v->get_string());
}

std::optional<bool> flagOf(const boost::json::object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    if (!v || !v->is_bool())
        return std::nullopt;
    return v->get_bool();
}

// A number that converts to an integer without loss.
std::optional<qint64> wholeNumberOf(const boost::json::value* v) {
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    if (v->is_uint64()) {
        if (v->get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(v->get_uint64());
    }
    if (v->is_double()) {
        const double d = v->get_double();
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    return std::nullopt;
}

std::optional<double> numberOf(const boost::json::value* v) {
    if (!v || !v->is_number())
        return std::nullopt;
    return v->to_number<double>();
}

template <class F, class... Args> void call(const F& f, Args&&... args) {
    if (f)
        f(std::forward<Args>(args)...);
}

void openImage(const boost::json::object& body, const ChatCallbacks& callbacks) {
    const auto url = textOf(body, "url");
    if (!url)
        return;
    QStringList urls;
    bool allTexts = false;
    if (const auto* list = body.if_contains("urls"); list && list->is_array()) {
        allTexts = true;
        for (const auto& e : list->get_array()) {
            if (!e.is_string()) {
                allTexts = false;
                break;
            }
            urls.append(qtext(e.get_string()));
        }
    }
    if (!allTexts)
        urls = QStringList{*url};
    qint64 index = wholeNumberOf(body.if_contains("index")).value_or(0);
    const qint64 last = urls.isEmpty() ? 0 : urls.size() - 1;
    index = std::clamp<qint64>(index, 0, last);
    call(callbacks.onImageTap, model::ImageGalleryPayload{urls, static_cast<int>(index)});
}

void setTokenUsage(const boost::json::object& body, const ChatCallbacks& callbacks) {
    const auto failed = [&] {
        warn(u"Failed to parse token usage from: " + QString::fromUtf8(model::JSONEncoder::serialize(body)));
    };
    const auto* usage = body.if_contains("tokenUsage");
    if (!usage || !usage->is_object())
        return failed();
    const auto& o = usage->get_object();
    const auto input = wholeNumberOf(o.if_contains("inputTokens"));
    const auto output = wholeNumberOf(o.if_contains("outputTokens"));
    const auto total = wholeNumberOf(o.if_contains("totalTokens"));
    const auto cost = numberOf(o.if_contains("estimatedCost"));
    if (!input || !output || !total || !cost)
        return failed();
    const model::TokenUsage parsed{*input, *output, *total, *cost};
    debug(u"Received token usage: " + model::formatTokenCount(*total) + u" tokens · $" +
          QString::number(*cost, 'f', *cost < 0.01 ? 4 : 2));
    call(callbacks.onTokenUsageChange, parsed);
}

std::optional<model::Asset> decodePreviewAsset(const boost::json::object& object) {
    try {
        const QByteArray bytes = model::JSONEncoder::serialize(object);
        return model::sharedJSONDecoder().decode<model::Asset>(bytes);
    } catch (const std::exception& e) {
        warn(u"Asset preview decode failed: " + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

std::optional<QString> nonEmpty(const boost::json::object& o, std::string_view key) {
    auto t = textOf(o, key);
    if (t && t->isEmpty())
        return std::nullopt;
    return t;
}

model::Asset buildPreviewAsset(const boost::json::object& o, model::Clock& clock) {
    model::Asset a;
    a.id = nonEmpty(o, "id").value_or(
        nonEmpty(o, "external_id")
            .value_or(nonEmpty(o, "externalId")
                          .value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())));
    a.name = nonEmpty(o, "name").value_or(nonEmpty(o, "title").value_or(QStringLiteral("Asset")));
    a.description = nonEmpty(o, "description").value_or(QString());
    a.type = nonEmpty(o, "type");
    a.externalId = nonEmpty(o, "external_id");
    if (!a.externalId)
        a.externalId = nonEmpty(o, "externalId");
    a.externalUrl = nonEmpty(o, "external_url");
    if (!a.externalUrl)
        a.externalUrl = nonEmpty(o, "externalUrl");
    if (const auto* fields = o.if_contains("fields"); fields && fields->is_object()) {
        model::AnyCodableMap map;
        for (const auto& m : fields->get_object())
            map.insert_or_assign(QString::fromUtf8(m.key().data(), static_cast<qsizetype>(m.key().size())),
                                 model::AnyCodable(m.value()));
        a.fields = std::move(map);
    }
    a.icon = nonEmpty(o, "icon");
    a.color = nonEmpty(o, "color");
    a.createdAt = clock.now();
    a.availableViews = std::vector<model::AssetTypeView>{};
    return a;
}

} // namespace

std::optional<model::Asset> parsePreviewAsset(const boost::json::value& value, model::Clock& clock) {
    if (!value.is_object())
        return std::nullopt;
    boost::json::object prepared = value.get_object();
    if (!prepared.contains("description"))
        prepared["description"] = "";
    if (!prepared.contains("created_at") && !prepared.contains("createdAt")) {
        const QByteArray now = model::formatISO8601(clock.now(), false).toUtf8();
        prepared["created_at"] =
            boost::json::string_view(now.constData(), static_cast<std::size_t>(now.size()));
    }
    if (auto asset = decodePreviewAsset(prepared))
        return asset;
    prepared.erase("view_config");
    prepared.erase("viewConfig");
    if (auto asset = decodePreviewAsset(prepared))
        return asset;
    prepared.erase("widget_data");
    prepared.erase("widgetData");
    if (auto asset = decodePreviewAsset(prepared))
        return asset;
    return buildPreviewAsset(prepared, clock);
}

void handleChatPageMessage(const boost::json::value& value, const ChatCallbacks& callbacks,
                           const ChatPageEffects& effects) {
    if (!value.is_object())
        return;
    const auto& body = value.get_object();
    const auto action = textOf(body, "action");
    if (!action)
        return;

    if (*action == u"ready") {
        info(QStringLiteral("Received ready signal from React"));
        if (effects.isReady)
            *effects.isReady = true;
        call(callbacks.onReady);
    } else if (*action == u"haptic") {
    } else if (*action == u"copy") {
        const auto text = textOf(body, "text");
        if (!text)
            return;
        call(effects.copyToClipboard, *text);
        call(callbacks.onCopy, *text);
    } else if (*action == u"openImage") {
        openImage(body, callbacks);
    } else if (*action == u"openAssetPreview") {
        const auto* asset = body.if_contains("asset");
        std::optional<model::Asset> parsed;
        if (asset && effects.clock)
            parsed = parsePreviewAsset(*asset, *effects.clock);
        if (!parsed) {
            warn(QStringLiteral("Failed to parse asset preview from web bridge"));
            return;
        }
        info(u"Opening asset preview from web bridge: " + parsed->name);
        call(callbacks.onOpenAssetPreview, *parsed);
    } else if (*action == u"openLink") {
        const auto text = textOf(body, "url");
        if (!text)
            return;
        const QUrl url(*text, QUrl::StrictMode);
        if (!url.isValid() || url.isEmpty())
            return;
        call(callbacks.onLinkTap, url);
    } else if (*action == u"retry") {
        call(callbacks.onRetry);
    } else if (*action == u"setTitle") {
        if (const auto title = textOf(body, "title"))
            call(callbacks.onTitleChange, *title);
    } else if (*action == u"setTokenUsage") {
        setTokenUsage(body, callbacks);
    } else if (*action == u"setStreaming") {
        const auto streaming = flagOf(body, "streaming");
        if (!streaming)
            return;
        debug(u"Received streaming status: " +
              (*streaming ? QStringLiteral("true") : QStringLiteral("false")));
        if (effects.wasStreaming)
            *effects.wasStreaming = *streaming;
        call(callbacks.onStreamingChange, *streaming);
    } else if (*action == u"scrollPositionChange") {
        if (const auto near = flagOf(body, "isNearBottom"))
            call(callbacks.onScrollPositionChange, *near);
    } else if (*action == u"startJobWithSummary") {
        const auto summary = textOf(body, "summary");
        if (!summary)
            return;
        const auto jobId = textOf(body, "jobId");
        info(u"Continue in new job with summary (" + firstCharacters(*summary, 50) + u"...) from " +
             jobId.value_or(QStringLiteral("current")));
        call(callbacks.onStartJobWithSummary, *summary, jobId);
    } else if (*action == u"fillCredentials") {
        const auto token = textOf(body, "token");
        if (!token || token->isEmpty())
            return;
        call(callbacks.onFillCredentials, *token);
    } else if (*action == u"jobCreated") {
        const auto jobId = textOf(body, "jobId");
        if (!jobId)
            return;
        info(u"Job created via WebView: " + firstCharacters(*jobId, 8));
        call(callbacks.onJobCreated, *jobId);
    } else if (*action == u"executeLocalTool") {
        const auto callId = textOf(body, "callId");
        const auto toolName = textOf(body, "toolName");
        if (!callId || !toolName)
            return;
        const auto jobId = textOf(body, "jobId");
        boost::json::object input;
        if (const auto* i = body.if_contains("input"); i && i->is_object())
            input = i->get_object();
        info(u"Execute local tool: " + *toolName + u" for call " + firstCharacters(*callId, 8));
        call(effects.startLocalTool, *callId, *toolName, jobId, input);
    } else {
        warn(u"Unknown action: " + *action);
    }
}

} // namespace tarvik::jobs
