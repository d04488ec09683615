/*
 * Turns asset records to and from JSON and answers questions about them: whether one is a note or
 * a web view, which link it opens, what schedule it describes. Decoding reads the widget payload
 * several times, once as typed data and then through small peeks for members kept on the asset
 * itself; encoding merges those members back into the payload object. Free-form fields go through
 * tolerant readings that yield nothing for a missing or unsuitable value, and the schedule is
 * built from these. The link, note and web view checks combine the type text with the typed
 * payload.
 */
#include "Asset.h"
#include "WidgetData.h"

#include "model/coding/CodingJSON.h"

#include "model/core/WholeNumber.h"
#include "model/workspace/ScheduleConfig.h"

#include <QRegularExpression>

#include <cmath>

namespace tarvik::model {

namespace {

// The peeks read the payload's raw object; each is dropped whole when it cannot be read.
struct WidgetDataViewsExtractor {
    std::optional<std::vector<AssetTypeView>> availableViews;
    static WidgetDataViewsExtractor decode(const KeyedReader& r) {
        return {r.optional<std::vector<AssetTypeView>>("availableViews")};
    }
};

struct WidgetDataChromeExtractor {
    std::optional<bool> selfTitled;
    static WidgetDataChromeExtractor decode(const KeyedReader& r) { return {r.optional<bool>("selfTitled")}; }
};

// --- readings of free-form field values -----------------------------------------------------------------

std::optional<QString> textReading(const AnyCodable* v) {
    return v ? v->textValue() : std::nullopt;
}

// Accepts an integer, a double cut towards zero (90.7 gives 90, -2.7 gives -2) or a text that
// parseWholeNumber can read. A null pointer, meaning a missing key, gives nothing, so callers can
// pass the result of a find directly.
std::optional<qint64> integerReading(const AnyCodable* v) {
    if (!v)
        return std::nullopt;
    if (auto i = v->intValue())
        return i;
    if (auto d = v->doubleValue()) {
        if (!std::isfinite(*d))
            return std::nullopt;
        const double t = std::trunc(*d);
        // The bounds are -2^63 and 2^63. The lower one is a valid qint64 and is let through; the
        // upper one is one past the largest, hence >=. Casting a double outside this range is
        // undefined behaviour, so the test must come before the cast.
        if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
            return std::nullopt; // outside the 64-bit range: nothing
        return static_cast<qint64>(t);
    }
    if (auto s = v->textValue())
        return parseWholeNumber(*s);
    return std::nullopt;
}

// Texts must match exactly: "True" or "1" gives nothing, and so does the integer 1. The caller's
// default then applies.
std::optional<bool> boolReading(const AnyCodable* v) {
    if (!v)
        return std::nullopt;
    if (auto b = v->boolValue())
        return b;
    if (auto s = v->textValue()) {
        if (*s == QLatin1String("true"))
            return true;
        if (*s == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

} // namespace

Asset Asset::decode(const KeyedReader& r) {
    Asset a;
    a.id = r.decode<QString>("id");
    a.name = r.decode<QString>("name");
    a.description = r.lenient<QString>("description", QString());
    a.type = r.optional<QString>("type");
    a.externalId = r.optional<QString>("externalId");
    a.externalUrl = r.optional<QString>("externalUrl");
    a.fields = r.optional<AnyCodableMap>("fields");
    a.accountId = r.optional<QString>("accountId");
    a.orgId = r.optional<QString>("orgId");
    a.userId = r.optional<QString>("userId");
    a.sceneOwnerId = r.optional<QString>("sceneOwnerId");
    a.previewData = r.optional<PreviewData>("previewData");
    // The same key is read four times, independently: an unreadable availableViews costs neither
    // the typed payload nor selfTitled. Each peek assigns its member only if it could be read,
    // which otherwise keeps its initial value.
    a.widgetData = CellPayload::of(r.lenient<WidgetData>("widgetData"));
    if (auto views = r.lenient<WidgetDataViewsExtractor>("widgetData"))
        a.availableViews = std::move(views->availableViews);
    if (auto chrome = r.lenient<WidgetDataChromeExtractor>("widgetData"))
        a.selfTitled = chrome->selfTitled.value_or(false);
    if (auto toolbar = r.lenient<CellToolbarPeek>("widgetData"))
        a.toolbarActions = std::move(toolbar->actions);
    a.viewConfig = r.optional<AssetViewConfig>("viewConfig");
    a.refreshedAt = r.optional<TKDate>("refreshedAt");
    a.updatedAt = r.optional<TKDate>("updatedAt");
    a.icon = r.optional<QString>("icon");
    a.color = r.optional<QString>("color");
    a.group = r.optional<QString>("group");
    a.isInfrastructure = r.optional<bool>("is_infrastructure");
    a.layerId = r.optional<QString>("layerId");
    a.layerSlug = r.optional<QString>("layerSlug");
    a.layerValue = r.optional<QString>("layerValue");
    a.linkShared = r.lenient<bool>("linkShared", false);
    a.createdAt = r.decode<TKDate>("createdAt");
    return a;
}

void Asset::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("description", description);
    w.encode("type", type);
    w.encode("fields", fields);
    w.encode("icon", icon);
    w.encode("color", color);
    w.encode("group", group);
    w.encode("orgId", orgId);
    w.encode("userId", userId);
    w.encode("externalId", externalId);
    w.encode("externalUrl", externalUrl);
    w.encode("accountId", accountId);
    w.encode("sceneOwnerId", sceneOwnerId);
    w.encode("previewData", previewData);
    if (widgetData) {
        // The peeked members travel inside the payload object, where they are read back from, so a
        // cell read from the disk cache keeps its views, toolbar and chrome.
        boost::json::object payload;
        KeyedWriter pw(payload, w.options());
        // The typed payload writes into the object first and the peeked members are added after
        // it, all before the object is moved into the outer writer. They have no place of their
        // own in the record, so without widgetData none of them is written.
        widgetData->encode(pw);
        pw.encode("availableViews", availableViews);
        if (!toolbarActions.empty())
            pw.encode("toolbar", toolbarActions);
        // Written only when true; decode reads a missing member as false, so nothing is lost.
        if (selfTitled)
            pw.encode("selfTitled", selfTitled);
        w.encodeJSON("widgetData", std::move(payload));
    }
    w.encode("viewConfig", viewConfig);
    w.encode("refreshedAt", refreshedAt);
    w.encode("updatedAt", updatedAt);
    w.encode("createdAt", createdAt);
    w.encode("layerId", layerId);
    w.encode("layerSlug", layerSlug);
    w.encode("layerValue", layerValue);
    w.encode("linkShared", linkShared);
    w.encode("is_infrastructure", isInfrastructure);
}

// Gives nothing unless the type is exactly "tarvik/schedule". With that type a config always
// results, even without fields, because the lookups then go to an empty map and return null.
std::optional<ScheduleConfig> Asset::scheduleConfig() const {
    if (!type || *type != QLatin1String("tarvik/schedule"))
        return std::nullopt;
    const AnyCodableMap empty;
    const AnyCodableMap& f = fields ? *fields : empty;
    auto at = [&](const char* key) { return f.find(QLatin1String(key)); };

    ScheduleConfig c;
    // An interval wins over a cron text: with both "interval_seconds": 300 and a cron present, the
    // cron is not read and stays unset.
    c.intervalSeconds = integerReading(at("interval_seconds"));
    if (!c.intervalSeconds)
        c.cron = textReading(at("cron"));
    // A schedule counts as enabled unless the field reads as false, so a missing or unreadable
    // value such as "no" gives true.
    c.enabled = boolReading(at("enabled")).value_or(true);
    c.prompt = textReading(at("prompt"));
    c.runAs = textReading(at("run_as"));
    c.scheduleSummary = textReading(at("schedule_summary"));
    c.triggerKind = textReading(at("kind"));
    c.inboundURL = textReading(at("inbound_url"));
    c.runKind = textReading(at("run_kind"));
    // The kind is checked before get_array, which requires an array. Entries that don't convert
    // are skipped one by one, and if none remains the anchors stay unset, unlike the steps below.
    if (const AnyCodable* anchors = at("anchors"); anchors && anchors->kind() == AnyCodable::Kind::list) {
        std::vector<AnchorRef> refs;
        for (const auto& e : anchors->json().get_array())
            if (auto ref = AnchorRef::fromFieldValue(e))
                refs.push_back(std::move(*ref));
        if (!refs.empty())
            c.anchors = std::move(refs);
    }
    if (const AnyCodable* steps = at("steps"); steps && steps->kind() == AnyCodable::Kind::list) {
        std::vector<TriggerStep> list;
        for (const auto& e : steps->json().get_array())
            if (auto step = TriggerStep::fromFieldValue(e))
                list.push_back(std::move(*step));
        c.steps = std::move(list); // kept even when it ends up empty
    }
    return c;
}

bool Asset::isWebView() const {
    if (widgetData && widgetData->kind() == WidgetData::Kind::web)
        return true;
    return type && (*type == QLatin1String("tarvik/webview") || *type == QLatin1String("webview"));
}

// Goes by the type text alone, whereas isWebView also accepts a web payload under another type.
bool Asset::supportsShareLink() const {
    return type && (*type == QLatin1String("tarvik/webview") || *type == QLatin1String("webview") ||
                    *type == QLatin1String("tarvik/note"));
}

// The first link present wins: preview page, external address, the web widget's share link, then
// the payload's own link. That last one is passed over when isRenderURL recognises it as a
// rendering address.
std::optional<QString> Asset::openURL() const {
    if (previewData && previewData->htmlUrl)
        return previewData->htmlUrl;
    if (externalUrl)
        return externalUrl;
    if (widgetData) {
        if (const auto* web = widgetData->as<WebWidgetData>(); web && web->shareUrl)
            return web->shareUrl;
        if (auto link = widgetData->linkURL(); link && !isRenderURL(*link))
            return link;
    }
    return std::nullopt;
}

// Needs both a note type and a document payload. Non-empty content settles it; with no content,
// the asset is still a note unless it has a source address, so a new blank note qualifies but a
// document that merely points elsewhere does not.
bool Asset::isNote() const {
    if (!type || (*type != QLatin1String("tarvik/note") && *type != QLatin1String("tarvik/notes") &&
                  *type != QLatin1String("note")))
        return false;
    const auto* doc = widgetData ? widgetData->as<DocumentWidgetData>() : nullptr;
    if (!doc)
        return false;
    if (doc->content && !doc->content->isEmpty())
        return true;
    return !doc->sourceUrl || doc->sourceUrl->isEmpty();
}

// Works on a copy and fills gaps only: an existing view config, content or content time is kept as
// it is. The requested type decides whether note fields are added; the asset's own type is neither
// consulted nor changed.
Asset Asset::withNoteContent(const QString& requestedTypeId, TKDate now) const {
    Asset copy = *this;
    if (!copy.viewConfig) {
        AssetViewConfig config;
        config.widgetSize = 4;
        config.widgetRows = 1;
        copy.viewConfig = config;
    }
    if (requestedTypeId == QLatin1String("tarvik/note")) {
        // This map shares its contents with the original asset until the first insert, which makes
        // a private copy, so the original's fields stay untouched.
        AnyCodableMap f = copy.fields.value_or(AnyCodableMap());
        if (!f.contains(QStringLiteral("content")))
            f.insert_or_assign(QStringLiteral("content"), AnyCodable(QString(QLatin1String(""))));
        if (!f.contains(QStringLiteral("content_updated_at")))
            f.insert_or_assign(QStringLiteral("content_updated_at"), AnyCodable(formatISO8601(now, false)));
        copy.fields = std::move(f);
    }
    return copy;
}

AnyCodableMap Asset::newNoteFields(TKDate now) {
    return AnyCodableMap{{QStringLiteral("content"), AnyCodable(QString(QLatin1String("")))},
                         {QStringLiteral("content_updated_at"), AnyCodable(formatISO8601(now, false))}};
}

// The first form must end the text, so "/view/abc" matches and "/view/abc/edit" does not. The
// second may be followed by more, as in "/api/views/7/render/x".
bool Asset::isRenderURL(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("/view/[^/]+$|/api/(?:views|widgets)/[^/]+/render"));
    QString subject = text;
    // Keeps the first non-empty piece around '?', so "/view/abc?x=1" is tested as "/view/abc";
    // with the query left on, a slash inside it could defeat the end anchor. A text with no such
    // piece is tested whole.
    for (const QString& piece : text.split(QLatin1Char('?'), Qt::SkipEmptyParts)) {
        subject = piece;
        break;
    }
    return pattern.match(subject).hasMatch();
}

Asset::Asset() noexcept = default;
Asset::Asset(const Asset&) = default;
Asset::Asset(Asset&&) noexcept = default;
Asset& Asset::operator=(const Asset&) = default;
Asset& Asset::operator=(Asset&&) noexcept = default;
Asset::~Asset() = default;

} // namespace tarvik::model
