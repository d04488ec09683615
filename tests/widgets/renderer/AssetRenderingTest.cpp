/*
 * Exercises the plain functions and the status card model that decide what a cell's renderer
 * shows, with no QML involved. Most inputs start as JSON, go through WidgetAsset or WidgetPayload,
 * and are then passed to the function under test, so the reading of the fields is covered along
 * with the decision. The status card is tested both as a pure look computed from a status and as
 * an object whose change signals are counted. The preview card tests build their data directly, to
 * leave single fields unset.
 */
#include "widgets/renderer/AssetRendering.h"
#include "kit/icons/ChipRules.h"
#include "widgets/renderer/RendererCards.h"
#include "widgets/renderer/StatusCardModel.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QColor>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The failure is recorded with EXPECT because ASSERT can only be used in a function returning
// void. An asset that does not read is replaced by a default one, so the pointer from asset() is
// dereferenced only when it is valid.
model::Asset assetFrom(const char* json) {
    const WidgetAsset asset = WidgetAsset::fromJson(QByteArrayView(json));
    EXPECT_TRUE(asset.valid()) << json;
    return asset.valid() ? *asset.asset() : model::Asset{};
}

constexpr const char* kBase = R"("id": "a1", "name": "Cell", "createdAt": "2026-01-01T00:00:00.000Z")";

// The separator is added only when there is something after it, since a trailing comma would make
// the JSON invalid. The callers pass the result's c_str() within the same expression, which keeps
// the temporary string alive for the whole call to assetFrom.
std::string cell(const std::string& rest) {
    return "{" + std::string(kBase) + (rest.empty() ? "" : ", " + rest) + "}";
}

TEST(AssetRendering, BodyPrefersPayloadThenPreviewThenPlaceholder) {
    // Both members are present here, so the result shows which one takes precedence and not merely
    // which one exists.
    const auto both = assetFrom(cell(R"("widgetData": {"type": "status", "state": "live", "message": "ok"},
                                        "previewData": {"head": "a", "base": "b"})")
                                    .c_str());
    EXPECT_EQ(rendererBody(both), RendererBody::widget);
    const auto preview = assetFrom(cell(R"("previewData": {"title": "Fix"})").c_str());
    EXPECT_EQ(rendererBody(preview), RendererBody::preview);
    const auto neither = assetFrom(cell("").c_str());
    EXPECT_EQ(rendererBody(neither), RendererBody::placeholder);
}

// The icon tile's logo, read from the cell, is the chip's rule applied to the cell's fields as the
// tile's script would pass them.
TEST(AssetRendering, ChipLogoIsTheRuleOverTheFields) {
    // image_url comes first, then logo_url. A value that is not a string, such as 7 or true, or an
    // empty string counts as absent and lets logo_url through. Other keys, icon_url among them,
    // are not considered. The nullptr row leaves out the fields member altogether, unlike the row
    // with an empty object.
    const struct {
        const char* fields;
        const char* logo;
    } cases[] = {
        {nullptr, ""},
        {R"({})", ""},
        {R"({"image_url": "https://a.example/i.png", "logo_url": "https://a.example/l.png"})",
         "https://a.example/i.png"},
        {R"({"logo_url": "https://a.example/l.png"})", "https://a.example/l.png"},
        {R"({"image_url": 7, "logo_url": "https://a.example/l.png"})", "https://a.example/l.png"},
        {R"({"image_url": true, "logo_url": null})", ""},
        {R"({"image_url": "", "logo_url": "https://a.example/l.png"})", "https://a.example/l.png"},
        {R"({"image_url": "http://[bad", "other": "https://a.example/o.png"})", ""},
        {R"({"icon_url": "https://a.example/o.png"})", ""},
    };
    for (const auto& c : cases) {
        const std::string json = c.fields ? cell(std::string(R"("fields": )") + c.fields) : cell("");
        const WidgetAsset asset = WidgetAsset::fromJson(QByteArrayView(json));
        ASSERT_TRUE(asset.valid()) << json;
        // An empty expected string makes an empty QUrl, so "no logo" is compared in the same way
        // as an address.
        EXPECT_EQ(asset.chipLogo(), QUrl(QString::fromUtf8(c.logo))) << json;
        // The rule returns an optional, and value_or turns its missing result into the empty URL
        // that chipLogo gives.
        EXPECT_EQ(asset.chipLogo(), kit::chipLogoURL(asset.fields()).value_or(QUrl())) << json;
    }
}

TEST(AssetRendering, PlaceholderShowsDescriptionElseFixedNote) {
    const auto described = assetFrom(cell(R"("description": "Nightly build")").c_str());
    EXPECT_EQ(placeholderText(described).text, u"Nightly build"_s);
    EXPECT_TRUE(placeholderText(described).isDescription);
    // An empty description is treated like a missing one, so the fixed note appears and
    // isDescription is false.
    const auto bare = assetFrom(cell(R"("description": "")").c_str());
    EXPECT_EQ(placeholderText(bare).text, u"No preview available"_s);
    EXPECT_FALSE(placeholderText(bare).isDescription);
}

TEST(AssetRendering, DrawnKindOfFallbackIsTheWrappedKind) {
    struct Case {
        const char* payload;
        const char* kind;
        const char* drawn;
        const char* fallbackType;
    };
    // A type that is not known is judged by its content: "gauge" with items is drawn as a list,
    // and with pairs as key_value, while fallbackType keeps the name "gauge". With neither there
    // is nothing to wrap, so the kind is unknown and the fallback type is empty.
    const Case cases[] = {
        {R"({"type": "key_value", "pairs": [{"key": "k", "value": "v"}]})", "key_value", "key_value", ""},
        {R"({"type": "gauge", "items": [{"title": "A"}]})", "fallback", "list", "gauge"},
        {R"({"type": "gauge", "pairs": [{"key": "k", "value": "v"}]})", "fallback", "key_value", "gauge"},
        {R"({"type": "gauge"})", "unknown", "unknown", ""},
    };
    for (const Case& c : cases) {
        const WidgetPayload payload = WidgetPayload::fromJson(QByteArrayView(c.payload));
        ASSERT_TRUE(payload.valid()) << c.payload;
        EXPECT_EQ(payload.kind(), QString::fromUtf8(c.kind)) << c.payload;
        EXPECT_EQ(drawnKind(payload), QString::fromUtf8(c.drawn)) << c.payload;
        EXPECT_EQ(fallbackType(payload), QString::fromUtf8(c.fallbackType)) << c.payload;
    }
    // A payload that was never read has no kind at all, which is different from "unknown".
    EXPECT_EQ(drawnKind(WidgetPayload()), QString());
}

TEST(AssetRendering, ItemLabelsKeepOnlyThisCellsItems) {
    // Keys have the form cell id, colon, item id. The prefix removed is "a1:" with its colon,
    // which is why "a10:row-1" does not match. Only that first part is cut, so "a1:b:c" becomes
    // "b:c". A key with nothing after the colon, with no colon, or with an empty cell id is
    // dropped.
    const QHash<QString, QString> labels{{u"a1:row-3"_s, u"Done"_s},  {u"a2:row-3"_s, u"Skip"_s},
                                         {u"a1"_s, u"x"_s},           {u":a1"_s, u"y"_s},
                                         {u"a1:b:c"_s, u"Deep"_s},    {u"a1:"_s, u"z"_s},
                                         {u"a10:row-1"_s, u"Other"_s}};
    const QHash<QString, QString> expected{{u"row-3"_s, u"Done"_s}, {u"b:c"_s, u"Deep"_s}};
    EXPECT_EQ(itemLabels(u"a1"_s, labels), expected);
}

TEST(AssetRendering, KeyValueWindow) {
    struct Case {
        qsizetype pairs;
        int maxItems;
        bool full;
        qsizetype shown;
        qsizetype hidden;
    };
    // The window holds twice maxItems, at least one, and no more than there are: 10 pairs at 3
    // show 6 and hide 4, 4 pairs at 3 show all 4, and 3 pairs at -2 show 1 and hide 2. The minimum
    // of one does not invent a row when there are no pairs. Full content shows all 10 and ignores
    // maxItems.
    const Case cases[] = {
        {5, 0, false, 1, 4},  {10, 3, false, 6, 4}, {4, 3, false, 4, 0},
        {10, 3, true, 10, 0}, {0, 3, false, 0, 0},  {3, -2, false, 1, 2},
    };
    for (const Case& c : cases) {
        const PairWindow w = keyValueWindow(c.pairs, c.maxItems, c.full);
        EXPECT_EQ(w.shown, c.shown) << c.pairs << " pairs, " << c.maxItems;
        EXPECT_EQ(w.hidden, c.hidden) << c.pairs << " pairs, " << c.maxItems;
    }
}

TEST(AssetRendering, LimitsAndAffordances) {
    // An empty optional means no limit, either because full content lifts the host's 3 or because
    // the host set none.
    EXPECT_EQ(planStepLimit(true, 3), std::nullopt);
    EXPECT_EQ(planStepLimit(false, 3), 3);
    EXPECT_EQ(planStepLimit(false, std::nullopt), std::nullopt);

    // Selection needs both a host that selects and a size other than row.
    EXPECT_FALSE(offersItemSelection(model::WidgetSize::row, true));
    EXPECT_TRUE(offersItemSelection(model::WidgetSize::small, true));
    EXPECT_FALSE(offersItemSelection(model::WidgetSize::large, false));

    // The type is compared exactly, so a different case or a missing type gives no quick-add.
    EXPECT_TRUE(offersQuickAdd(assetFrom(cell(R"("type": "tarvik/todolist")").c_str())));
    EXPECT_FALSE(offersQuickAdd(assetFrom(cell(R"("type": "tarvik/TodoList")").c_str())));
    EXPECT_FALSE(offersQuickAdd(assetFrom(cell("").c_str())));
}

TEST(AssetRendering, ModuleListOnlyForAnOpenWorldThatAsksAndNoAnnotation) {
    const QVariantMap on{{u"panewrightListRenderer"_s, true}};
    const QVariantMap off{{u"panewrightListRenderer"_s, false}};
    // QVariant::toBool() would turn the text "true" into true, so the expected result here
    // requires a look at the stored type and not just a conversion.
    const QVariantMap text{{u"panewrightListRenderer"_s, u"true"_s}};
    EXPECT_TRUE(usesModuleList(on, false));
    EXPECT_FALSE(usesModuleList(on, true));
    EXPECT_FALSE(usesModuleList(off, false));
    EXPECT_FALSE(usesModuleList(text, false));
    EXPECT_FALSE(usesModuleList(QVariantMap{}, false));
    EXPECT_FALSE(usesModuleList(std::nullopt, false));
}

TEST(AssetRendering, CameraChangeKeepsTheCellsConfigOrStartsAtOneByOne) {
    const model::Camera3DConfig camera{30, 15, 8, 1, 2, 3};
    // A cell without a viewConfig has no size to keep, so the new configuration starts at one by
    // one with the camera as its only other content.
    const model::AssetViewConfig fresh = cameraConfig(assetFrom(cell("").c_str()), camera);
    EXPECT_EQ(fresh.widgetSize, 1);
    EXPECT_EQ(fresh.widgetRows, 1);
    EXPECT_FALSE(fresh.sortOrder);
    EXPECT_FALSE(fresh.hideTitle);
    EXPECT_EQ(fresh.camera3D, camera);

    const auto configured = assetFrom(
        cell(R"("viewConfig": {"widgetSize": 4, "widgetRows": 2, "sortOrder": 7, "hideTitle": true})")
            .c_str());
    // The camera is the one thing that changes; size, rows, order and the hidden title come from
    // the cell, because a configuration saved without them would lose the user's layout.
    const model::AssetViewConfig kept = cameraConfig(configured, camera);
    EXPECT_EQ(kept.widgetSize, 4);
    EXPECT_EQ(kept.widgetRows, 2);
    EXPECT_EQ(kept.sortOrder, 7);
    EXPECT_EQ(kept.hideTitle, true);
    EXPECT_EQ(kept.camera3D, camera);

    // The QML form reads back to the same configuration.
    EXPECT_EQ(viewConfigFromMap(viewConfigMap(kept)), kept);
}

TEST(StatusCard, HeaderBadgeAndReconnectPerState) {
    struct Case {
        const char* state;
        const char* colour;
        bool healthy;
        const char* badge;
        bool expired;
    };
    // States are matched without regard to case, as RUNNING and EXPIRED show. A healthy state has
    // no badge, and the others show their own words capitalised, so "not found" reads "Not Found".
    // A state outside the known ones is grey but still not healthy. Expired and pending share one
    // orange, so the expired flag is what tells them apart.
    const Case cases[] = {
        {"RUNNING", "3FB950", true, "", false},           {"failed", "F85149", false, "Failed", false},
        {"EXPIRED", "FF9500", false, "Expired", true},    {"pending", "FF9500", false, "Pending", false},
        {"sleeping", "8B949E", false, "Sleeping", false}, {"not found", "8B949E", false, "Not Found", false},
    };
    for (const Case& c : cases) {
        model::StatusWidgetData status{QString::fromUtf8(c.state), u"Message"_s, std::nullopt, std::nullopt};
        const StatusCardLook look = statusCardLook(status);
        EXPECT_EQ(look.colorHex, QString::fromUtf8(c.colour)) << c.state;
        EXPECT_EQ(look.healthy, c.healthy) << c.state;
        EXPECT_EQ(look.badge, QString::fromUtf8(c.badge)) << c.state;
        EXPECT_EQ(look.expired, c.expired) << c.state;
    }
}

// What the card's view reads: its header, the details as {key, value} rows in order, each told once
// per payload; and for a payload of another kind the card with no status (a grey dot, no state
// badge, no Reconnect, no details).
TEST(StatusCard, ViewReadsItsModelAndAQuietCardForAnotherKind) {
    StatusCardModel card;
    int told = 0;
    QObject::connect(&card, &StatusCardModel::changed, [&told] { ++told; });
    card.setPayload(WidgetPayload::fromJson(QByteArrayView(
        R"({"type": "status", "state": "expired", "message": "m",
            "details": [{"key": "Account", "value": "ops"}, {"key": "Region", "value": "eu"}]})")));
    // One payload gives one changed signal, although message, colour, badge and details all change
    // with it.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(card.message(), u"m"_s);
    EXPECT_EQ(card.color(), QColor(0xFF, 0x95, 0x00));
    // QColor::rgb() reports an opaque value, so this compares the hue alone and leaves the alpha
    // to the next line.
    EXPECT_EQ(card.badgeFill().rgb(), card.color().rgb());
    // The tolerance leaves room for rounding: 0.12 held in 8 bits is 31/255, about 0.1216.
    EXPECT_NEAR(card.badgeFill().alphaF(), 0.12, 0.005);
    EXPECT_FALSE(card.healthy());
    EXPECT_EQ(card.badge(), u"Expired"_s);
    EXPECT_TRUE(card.expired());
    EXPECT_EQ(card.details(), (QVariantList{QVariantMap{{u"key"_s, u"Account"_s}, {u"value"_s, u"ops"_s}},
                                            QVariantMap{{u"key"_s, u"Region"_s}, {u"value"_s, u"eu"_s}}}));

    // The same card takes the second payload, so this also proves that the message's badge and
    // details are cleared and not carried over. Healthy is true here although the dot is grey,
    // which keeps the badge away.
    card.setPayload(WidgetPayload::fromJson(
        QByteArrayView(R"({"type": "key_value", "pairs": [{"key": "k", "value": "v"}]})")));
    EXPECT_EQ(told, 2);
    EXPECT_EQ(card.look().colorHex, u"8B949E"_s);
    EXPECT_TRUE(card.healthy());
    EXPECT_TRUE(card.badge().isEmpty());
    EXPECT_FALSE(card.expired());
    EXPECT_TRUE(card.details().isEmpty());
}

// The colour is told only when it changes (a card handed a cell of the same state reads no colour
// again), and always when it does, through a payload of another kind and back.
TEST(StatusCard, ColourToldOnlyWhenItChanges) {
    StatusCardModel card;
    int told = 0;
    QObject::connect(&card, &StatusCardModel::colorChanged, [&told] { ++told; });
    // State and message are joined into the JSON unescaped, so neither may contain quotes or
    // backslashes.
    const auto status = [](const char* state, const char* message) {
        return WidgetPayload::fromJson(QByteArray(QByteArray(R"({"type": "status", "state": ")") + state +
                                                  R"(", "message": ")" + message + R"("})"));
    };
    struct Step {
        WidgetPayload payload;
        int told;
        QColor color;
    };
    const QColor grey(0x8B, 0x94, 0x9E), orange(0xFF, 0x95, 0x00);
    // The counts are running totals. The second step changes only the message and leaves the total
    // at 1; the key_value payload turns the card grey for 2, and the way back to orange makes 3.
    const Step steps[] = {
        {status("expired", "a"), 1, orange},
        {status("expired", "b"), 1, orange},
        {WidgetPayload::fromJson(QByteArrayView(R"({"type": "key_value", "pairs": []})")), 2, grey},
        {status("expired", "c"), 3, orange},
    };
    for (const Step& step : steps) {
        card.setPayload(step.payload);
        EXPECT_EQ(told, step.told) << card.message().toStdString();
        EXPECT_EQ(card.color(), step.color) << card.message().toStdString();
        EXPECT_EQ(card.badgeFill().rgb(), step.color.rgb());
    }
}

TEST(PreviewCard, PartsNeedAllTheirData) {
    model::PreviewData none;
    const PreviewCardLook empty = previewCardLook(none);
    EXPECT_FALSE(empty.branchLine);
    EXPECT_FALSE(empty.additions);
    EXPECT_FALSE(empty.bodyPreview);
    EXPECT_TRUE(empty.labels.isEmpty());

    // Each of these fields lacks a partner: a head without a base gives no branch line, and
    // additions without deletions give no counts. The number of files is set, yet it is withheld
    // as well, because it is shown only along with both counts.
    model::PreviewData halves;
    halves.head = u"feature"_s;
    halves.additions = 12;
    halves.changedFiles = 4;
    const PreviewCardLook half = previewCardLook(halves);
    EXPECT_FALSE(half.branchLine);
    EXPECT_FALSE(half.additions);
    EXPECT_FALSE(half.changedFiles);

    model::PreviewData full;
    full.head = u"feature"_s;
    full.base = u"main"_s;
    full.additions = 12345;
    full.deletions = 3;
    full.changedFiles = 1;
    full.bodyPreview = QString(); // present but empty still shows
    full.labels = std::vector<QString>{u"bug"_s, u"bug"_s, u"ui"_s};
    // Deletions are stored as a plain 3 and get their sign in the text. Numbers are not grouped,
    // "files" stays plural for 1, and repeated labels are kept in order.
    const PreviewCardLook look = previewCardLook(full);
    EXPECT_EQ(look.branchLine, u"feature -> main"_s);
    EXPECT_EQ(look.additions, u"+12345"_s);
    EXPECT_EQ(look.deletions, u"-3"_s);
    EXPECT_EQ(look.changedFiles, u"1 files"_s);
    EXPECT_EQ(look.bodyPreview, QString());
    EXPECT_EQ(look.labels, (QStringList{u"bug"_s, u"bug"_s, u"ui"_s}));

    // With the other parts complete, a missing file count is still left out and not shown as 0.
    full.changedFiles.reset();
    EXPECT_FALSE(previewCardLook(full).changedFiles);
}

} // namespace
} // namespace tarvik::widgets
