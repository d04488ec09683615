/*
 * Covers the list widget in three layers: ListViewModel, which picks layout, row count and taps
 * from payload, size and handler flags; listRowLook, which turns one item and its settings into a
 * map of drawing values; and QuickAddState, which holds the text of a new item while it is saved.
 * The first two are driven mostly by tables of JSON snippets and expected values. The last is
 * driven as a sequence of calls, because its answers depend on what was submitted, saved or failed
 * before.
 */
#include "widgets/list/ListViewModel.h"
#include "widgets/common/WidgetItem.h"
#include "widgets/list/ListRowLook.h"
#include "widgets/list/QuickAddState.h"

#include <QColor>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;
using Layout = ListViewModel::Layout;

// Makes n items titled "Item 0" onwards. The extra text goes in raw after the title's closing
// quote, so it must be empty or start with a comma.
WidgetPayload items(int n, const char* extra = "") {
    QByteArray json = R"({"type":"list","items":[)";
    for (int i = 0; i < n; ++i)
        json +=
            (i ? "," : "") + QByteArray(R"({"title":"Item )") + QByteArray::number(i) + "\"" + extra + "}";
    return WidgetPayload::fromJson(QByteArray(json + "]}"));
}

// Wraps one item's JSON in a list payload and decodes it, so the item goes through the same
// parsing as a real one. The text must be one item object, since front() needs a list that is not
// empty. The item is returned by value and so outlives the local payload.
model::ListWidgetItem item(const char* json) {
    const auto payload =
        WidgetPayload::fromJson(QByteArray(QByteArray(R"({"type":"list","items":[)") + json + "]}"));
    return payload.as<model::ListWidgetData>()->items.front();
}

TEST(ListViewModel, SizePicksTheLayout) {
    const std::pair<model::WidgetSize, Layout> cases[] = {
        {model::WidgetSize::icon, Layout::Nothing}, {model::WidgetSize::row, Layout::Summary},
        {model::WidgetSize::small, Layout::Small},  {model::WidgetSize::medium, Layout::Full},
        {model::WidgetSize::large, Layout::Full},   {model::WidgetSize::xlarge, Layout::Full},
    };
    for (const auto& [size, layout] : cases) {
        ListViewModel vm;
        vm.setPayload(items(3));
        vm.setSize(int(size));
        EXPECT_EQ(vm.layout(), layout) << int(size);
        // The icon and row sizes draw no list, so rows must stay empty there although the payload
        // has three items.
        if (layout == Layout::Nothing || layout == Layout::Summary) {
            EXPECT_TRUE(vm.rows().isEmpty());
        }
    }
}

TEST(ListViewModel, VisibleRowsLeaveOneForQuickAddButNeverNone) {
    struct Case {
        int items;
        int limit;
        bool quickAdd;
        int rows;
        bool empty;
        bool separator;
    };
    // The row count is the limit, less one when quick add is on, raised to at least 1 and capped
    // at the item count: 5 with quick add gives 4, 1 with quick add gives 0 and is raised to 1,
    // and -4 also gives 1. With no items the quick-add field takes the place of the empty message,
    // and it needs no separator because no row stands above it.
    const Case cases[] = {
        {10, 5, false, 5, false, false}, {10, 5, true, 4, false, true},   {3, 1, true, 1, false, true},
        {3, 0, false, 1, false, false},  {3, -4, false, 1, false, false}, {0, 5, true, 0, false, false},
        {0, 5, false, 0, true, false},   {0, -1, false, 0, true, false},
    };
    // The small and medium sizes use different layouts but must follow the same counting rules.
    for (auto size : {model::WidgetSize::small, model::WidgetSize::medium}) {
        for (const auto& c : cases) {
            ListViewModel vm;
            vm.setPayload(items(c.items));
            vm.setSize(int(size));
            vm.setMaxVisibleItems(c.limit);
            vm.setHasQuickAdd(c.quickAdd);
            const QVariantList rows = vm.rows();
            EXPECT_EQ(rows.size(), c.rows) << c.items << " " << c.limit << " " << c.quickAdd;
            EXPECT_EQ(vm.showsEmpty(), c.empty) << c.items << " " << c.limit;
            EXPECT_EQ(vm.showsQuickAdd(), c.quickAdd);
            EXPECT_EQ(vm.quickAddSeparator(), c.separator) << c.items << " " << c.limit;
            // Separators between rows only, none after the last.
            for (int i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i].toMap()[u"separator"_s].toBool(), i + 1 < rows.size());
        }
    }
}

TEST(ListViewModel, AnySubtitleOfTheWholeListMakesEveryFullRowFull) {
    ListViewModel vm;
    vm.setPayload(WidgetPayload::fromJson(
        R"({"type":"list","items":[{"title":"A"},{"title":"B","subtitle":""},{"title":"C","subtitle":"late"}]})"));
    // Only A is visible at this limit, yet C's subtitle further down decides the style, so rows
    // keep their height when the limit changes. B's empty subtitle does not count, as the second
    // payload shows.
    vm.setMaxVisibleItems(1);
    EXPECT_EQ(vm.rowStyle(), ListRow::Full);
    vm.setPayload(
        WidgetPayload::fromJson(R"({"type":"list","items":[{"title":"A"},{"title":"B","subtitle":""}]})"));
    EXPECT_EQ(vm.rowStyle(), ListRow::Single);
}

TEST(ListViewModel, TapsAnnotateItemsWithAnExternalIdElseOpenDetails) {
    struct Case {
        const char* json;
        bool annotate;
        model::WidgetSize size;
        int tap;
    };
    // At medium size an item with an external id is annotated if there is a handler for it;
    // failing that, content or details open the detail view, and an empty details array is enough
    // for that. At small size annotating needs no external id, and without an annotate handler a
    // tap does nothing even where there is content.
    const Case cases[] = {
        {R"({"title":"A","externalId":"e"})", true, model::WidgetSize::medium, ListRow::AnnotateTap},
        {R"({"title":"A","externalId":"e","content":"c"})", false, model::WidgetSize::medium,
         ListRow::SelectTap},
        {R"({"title":"A","details":[]})", true, model::WidgetSize::medium, ListRow::SelectTap},
        {R"({"title":"A"})", true, model::WidgetSize::medium, ListRow::NoTap},
        {R"({"title":"A"})", true, model::WidgetSize::small, ListRow::AnnotateTap},
        {R"({"title":"A","content":"c"})", false, model::WidgetSize::small, ListRow::NoTap},
    };
    for (const auto& c : cases) {
        ListViewModel vm;
        vm.setPayload(
            WidgetPayload::fromJson(QByteArray(QByteArray(R"({"type":"list","items":[)") + c.json + "]}")));
        vm.setSize(int(c.size));
        vm.setHasAnnotate(c.annotate);
        // Selecting is possible in every case, so a NoTap result comes from the item or the size
        // and not from a missing handler.
        vm.setHasSelect(true);
        EXPECT_EQ(vm.rows().front().toMap()[u"tap"_s].toInt(), c.tap) << c.json;
    }
}

TEST(ListViewModel, MenuHoldsOpenableLinksDetailAndActions) {
    struct Case {
        const char* json;
        bool select;
        bool action;
        const char* url;
        bool detail;
        int actions;
    };
    // The link is offered only if it can be opened, the detail entry needs both content and a
    // select handler, and actions need an action handler. The script link uses the raw string
    // delimiter j because its own text contains a parenthesis followed by a quote, which would end
    // a plain raw string early.
    const Case cases[] = {
        {R"({"title":"A","url":"https://example.com"})", true, true, "https://example.com", false, 0},
        {R"j({"title":"A","url":"javascript:alert(1)"})j", true, true, "", false, 0},
        {R"({"title":"A","url":"not a url"})", true, true, "", false, 0},
        {R"({"title":"A","content":"c"})", true, true, "", true, 0},
        {R"({"title":"A","content":"c"})", false, true, "", false, 0},
        {R"({"title":"A","actions":[{"id":"x","name":"X","icon":"trash","destructive":true}]})", true, true,
         "", false, 1},
        {R"({"title":"A","actions":[{"id":"x","name":"X","icon":"trash"}]})", true, false, "", false, 0},
    };
    for (const auto& c : cases) {
        ListViewModel vm;
        vm.setPayload(
            WidgetPayload::fromJson(QByteArray(QByteArray(R"({"type":"list","items":[)") + c.json + "]}")));
        vm.setHasSelect(c.select);
        vm.setHasAction(c.action);
        const auto row = vm.rows().front().toMap();
        EXPECT_EQ(row[u"url"_s].toString(), QString::fromUtf8(c.url)) << c.json;
        EXPECT_EQ(row[u"viewDetail"_s].toBool(), c.detail) << c.json;
        const QVariantList actions = row[u"actions"_s].toList();
        // This stops the test before front() is called on a list that came back shorter than
        // expected.
        ASSERT_EQ(actions.size(), c.actions) << c.json;
        if (c.actions) {
            EXPECT_TRUE(actions.front().value<WidgetItemAction>().destructive());
        }
    }
}

TEST(ListViewModel, SeparatorInsetFollowsTheIconAndLabelsComeByExternalId) {
    ListViewModel vm;
    vm.setPayload(WidgetPayload::fromJson(
        R"({"type":"list","items":[{"title":"A","icon":"star","externalId":"e1"},{"title":"B","externalId":"e2"},{"title":"C"}]})"));
    vm.setAssetId(u"cell"_s);
    // Labels are keyed by external id, so this marks the first item and leaves the second unmarked
    // although it has an id too.
    vm.setAnnotatedItemLabels({{u"e1"_s, u"A"_s}});
    const QVariantList rows = vm.rows();
    // With an icon the separator starts at 40, and without one at 12.
    EXPECT_EQ(rows[0].toMap()[u"separatorInset"_s].toInt(), 40);
    EXPECT_EQ(rows[1].toMap()[u"separatorInset"_s].toInt(), 12);
    // The anchor joins the asset id and the external id with a colon.
    EXPECT_EQ(rows[0].toMap()[u"anchorId"_s].toString(), u"cell:e1"_s);
    EXPECT_TRUE(rows[0].toMap()[u"tinted"_s].toBool());
    EXPECT_FALSE(rows[1].toMap()[u"tinted"_s].toBool());
    EXPECT_EQ(rows[0].toMap()[u"item"_s].value<WidgetItem>().externalId().toString(), u"e1"_s);
}

// A view handed another cell takes its id and its payload one after the other: with no item marked
// the id changes nothing it shows, so only the payload tells it; with a mark the anchors follow the id.
TEST(ListViewModel, AnotherCellsIdIsToldOnlyWhereAnItemIsMarked) {
    const char* marked = R"({"type":"list","items":[{"title":"A","externalId":"e1"}]})";
    ListViewModel vm;
    vm.setPayload(WidgetPayload::fromJson(marked));
    vm.setAssetId(u"one"_s);
    // The spies are attached after the first payload and id are in place, so they count just the
    // switch to the other cell.
    QSignalSpy changed(&vm, &ListViewModel::changed);
    QSignalSpy idChanged(&vm, &ListViewModel::assetIdChanged);
    vm.setAssetId(u"two"_s);
    vm.setPayload(items(2));
    // The one change comes from the payload. The new id on its own is told through assetIdChanged,
    // and a second changed signal would make the view rebuild its rows twice for one switch.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(idChanged.count(), 1);

    vm.setPayload(WidgetPayload::fromJson(marked));
    vm.setAnnotatedItemLabels({{u"e1"_s, u"A"_s}});
    // Drops the signals sent by the new payload and the labels, leaving only what the next id
    // causes.
    changed.clear();
    vm.setAssetId(u"three"_s);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(vm.rows()[0].toMap()[u"anchorId"_s].toString(), u"three:e1"_s);
}

// Delegates read a row member by member, by the names rowMembers gives: every member of every row,
// at both row sizes, is among them, and every name is a member of the rows.
TEST(ListViewModel, RowMembersNameEveryMemberOfARow) {
    // Both name lists are sorted and compared whole, so a missing, an extra or a doubled name
    // fails the test.
    QStringList members = ListViewModel::rowMembers();
    members.sort();
    for (const auto size : {model::WidgetSize::small, model::WidgetSize::large}) {
        ListViewModel vm;
        // The item carries an icon, subtitle, badge and details, so a member that is added only
        // when such a field is present would turn up here.
        vm.setPayload(WidgetPayload::fromJson(
            R"({"type":"list","items":[{"title":"A","icon":"star","subtitle":"s","badge":{"text":"b"},"details":[]}]})"));
        vm.setSize(int(size));
        vm.setHasAction(true);
        vm.setHasSelect(true);
        ASSERT_EQ(vm.rows().size(), 1) << int(size);
        QStringList keys = vm.rows().front().toMap().keys();
        keys.sort();
        EXPECT_EQ(keys, members) << int(size);
    }
}

TEST(ListViewModel, RowSizeSummarisesTheFirstItem) {
    struct Case {
        const char* json;
        const char* title;
        const char* subtitle;
        const char* count;
    };
    // The count is the number of further items in the payload: five items give "+4" and a single
    // item gives no text. The subtitle is the first item's own, so B's "t" is not borrowed.
    const Case cases[] = {
        {R"([{"title":"A","subtitle":"s"}])", "A", "s", ""},
        {R"([{"title":"A"},{"title":"B","subtitle":"t"},{"title":"C"},{"title":"D"},{"title":"E"}])", "A", "",
         "+4"},
        {R"([{"title":"A","subtitle":""},{"title":"B"}])", "A", "", "+1"},
        {R"([])", "", "", ""},
    };
    for (const auto& c : cases) {
        ListViewModel vm;
        // A total of 99 is sent with every case to show that the count text does not use it.
        vm.setPayload(WidgetPayload::fromJson(
            QByteArray(QByteArray(R"({"type":"list","totalItems":99,"items":)") + c.json + "}")));
        vm.setSize(int(model::WidgetSize::row));
        EXPECT_EQ(vm.firstTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(vm.firstSubtitle(), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(vm.countText(), QString::fromUtf8(c.count));
        EXPECT_EQ(vm.showsEmpty(), vm.listEmpty());
    }
}

// One row of the look table: the item's JSON and the row settings go in, and the single map entry
// named by key must equal expected. The name labels the case in test output.
struct LookCase {
    const char* name;
    const char* json;
    ListRowSettings settings;
    const char* key;
    QVariant expected;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of LookCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class ListRowLookTable : public ::testing::TestWithParam<LookCase> {};

TEST_P(ListRowLookTable, Holds) {
    const auto& c = GetParam();
    const QVariantMap look = listRowLook(item(c.json), c.settings);
    // Reading a missing key from a const map gives an empty variant, which would pass for the
    // cases that expect empty text. Checking for the key first makes a misspelt name fail.
    ASSERT_TRUE(look.contains(QString::fromUtf8(c.key))) << c.key;
    const QVariant got = look[QString::fromUtf8(c.key)];
    // Colours are compared as ARGB hex so that alpha counts: QColor(1, 1, 0, 1) becomes #01010100.
    // Everything else is compared as text, so 8 is matched as "8", false as "false", and an empty
    // variant equals an empty string.
    if (c.expected.typeId() == QMetaType::QColor)
        EXPECT_EQ(got.value<QColor>().name(QColor::HexArgb),
                  c.expected.value<QColor>().name(QColor::HexArgb));
    else
        EXPECT_EQ(got.toString(), c.expected.toString()) << got.toString().toStdString();
}

// The defaults describe a row with its leading icon on and an action handler present, so a case
// passes arguments only for what it takes away.
ListRowSettings settings(ListRow::Style style, bool leading = true, bool action = true) {
    ListRowSettings s;
    s.style = style;
    s.showLeadingIcon = leading;
    s.hasAction = action;
    return s;
}

// The label is what marks the row as annotated. The asset id may be empty, which leaves the row
// marked but without a full anchor.
ListRowSettings annotated(QString assetId) {
    ListRowSettings s = settings(ListRow::Single);
    s.assetId = std::move(assetId);
    s.annotationLabel = u"A"_s;
    return s;
}

// The chevron cases differ in whether annotating is possible, because a tap on the row is then
// taken and the details need a button of their own.
ListRowSettings drill(bool annotate) {
    ListRowSettings s = settings(ListRow::Full);
    s.showDrillDown = true;
    s.hasAnnotate = annotate;
    return s;
}

const char* kToggle =
    R"({"title":"T","icon":"circle","actions":[{"id":"todolist_toggle","name":"Done","icon":"checkmark"}]})";

// A toggle needs the action, an icon, the leading slot and a handler; without the handler it
// becomes a plain icon but keeps its body font. An icon colour beats the badge colour even when
// its hex is unreadable, which gives the near-transparent fallback. In Full style an empty
// subtitle still takes up a second line, while Compact leaves an empty one out. An anchor needs
// both asset id and external id, but the tint needs just the label. The chevron is a button only
// with details and an annotate handler.
INSTANTIATE_TEST_SUITE_P(
    Rows, ListRowLookTable,
    ::testing::Values(
        LookCase{"ToggleWithAction", kToggle, settings(ListRow::Single), "leading", int(ListRow::Toggle)},
        LookCase{"ToggleWithoutActionIsAnIcon", kToggle, settings(ListRow::Single, true, false), "leading",
                 int(ListRow::Icon)},
        LookCase{"ToggleKeepsBodyFontWithoutAction", kToggle, settings(ListRow::Full, true, false),
                 "titleFont", int(ListRow::BodyTitle)},
        LookCase{"ToggleWithoutIconIsNothing",
                 R"({"title":"T","actions":[{"id":"todolist_toggle","name":"Done","icon":"checkmark"}]})",
                 settings(ListRow::Single), "leading", int(ListRow::NoLeading)},
        LookCase{"LeadingIconOff", kToggle, settings(ListRow::Single, false), "leading",
                 int(ListRow::NoLeading)},
        LookCase{"IconColourWinsOverBadge",
                 R"({"title":"T","icon":"a","iconColor":"FF0000","badge":{"text":"b","color":"00FF00"}})",
                 settings(ListRow::Single), "iconColor", QColor(255, 0, 0)},
        LookCase{"BadgeColourWithoutIconColour",
                 R"({"title":"T","icon":"a","badge":{"text":"b","color":"00FF00"}})",
                 settings(ListRow::Single), "iconColor", QColor(0, 255, 0)},
        LookCase{"NoColourAtAll", R"({"title":"T","icon":"a"})", settings(ListRow::Single), "hasIconColor",
                 false},
        LookCase{"BadHexStillWins",
                 R"({"title":"T","icon":"a","iconColor":"nope","badge":{"text":"b","color":"00FF00"}})",
                 settings(ListRow::Single), "iconColor", QColor(1, 1, 0, 1)},
        LookCase{"CompactNeverMarksUnread", R"({"title":"T","unread":true})", settings(ListRow::Compact),
                 "unreadMark", false},
        LookCase{"SingleMarksUnread", R"({"title":"T","unread":true})", settings(ListRow::Single),
                 "unreadMark", true},
        LookCase{"UnreadIsSemibold", R"({"title":"T","unread":true})", settings(ListRow::Compact), "semibold",
                 true},
        LookCase{"CompactInlinesTheSubtitle", R"({"title":"T","subtitle":"S"})", settings(ListRow::Compact),
                 "inlineSubtitle", u"S"_s},
        LookCase{"CompactEmptySubtitleStaysOut", R"({"title":"T","subtitle":""})", settings(ListRow::Compact),
                 "inlineSubtitle", u""_s},
        LookCase{"CompactHasNoBadge", R"({"title":"T","badge":{"text":"b"}})", settings(ListRow::Compact),
                 "inlineBadge", QVariant()},
        LookCase{"SingleHidesTheSubtitle", R"({"title":"T","subtitle":"S"})", settings(ListRow::Single),
                 "secondLine", false},
        LookCase{"FullShowsASecondLineForABadge", R"({"title":"T","badge":{"text":"b"}})",
                 settings(ListRow::Full), "secondLine", true},
        LookCase{"FullShowsAnEmptySubtitlesLine", R"({"title":"T","subtitle":""})", settings(ListRow::Full),
                 "secondLine", true},
        LookCase{"SingleTitleIsSubheadline", R"({"title":"T"})", settings(ListRow::Single), "titleFont",
                 int(ListRow::SubheadlineTitle)},
        LookCase{"FullTitleIsFootnote", R"({"title":"T"})", settings(ListRow::Full), "titleFont",
                 int(ListRow::FootnoteTitle)},
        LookCase{"EmptyDetailShowsNothing", R"({"title":"T","detail":""})", settings(ListRow::Single),
                 "detail", u""_s},
        LookCase{"PlainDetailUnchanged", R"({"title":"T","detail":"soon"})", settings(ListRow::Single),
                 "detail", u"soon"_s},
        LookCase{"AnnotatedWithoutExternalIdHasNoAnchor", R"({"title":"T"})", annotated(u"cell"_s),
                 "anchorId", u""_s},
        LookCase{"AnnotatedWithoutAssetHasNoAnchor", R"({"title":"T","externalId":"e"})",
                 annotated(QString()), "anchorId", u""_s},
        LookCase{"AnnotatedIsTintedWithoutAnchor", R"({"title":"T"})", annotated(QString()), "tinted", true},
        LookCase{"AnnotatedReportsItsAnchor", R"({"title":"T","externalId":"e"})", annotated(u"cell"_s),
                 "anchorId", u"cell:e"_s},
        LookCase{"ChevronButtonNeedsDetailsAndAnnotate", R"({"title":"T","details":[]})", drill(true),
                 "chevron", int(ListRow::ChevronButton)},
        LookCase{"ContentOnlyChevronIsAnImage", R"({"title":"T","content":"c"})", drill(true), "chevron",
                 int(ListRow::ChevronImage)},
        LookCase{"NoAnnotateChevronIsAnImage", R"({"title":"T","details":[]})", drill(false), "chevron",
                 int(ListRow::ChevronImage)},
        LookCase{"DrillDownTightensTheTrailingEdge", R"({"title":"T","details":[]})", drill(false),
                 "trailingPadding", 8}));

TEST(QuickAddState, SubmitsTrimmedTextAndKeepsItUntilTheSaveSucceeds) {
    QuickAddState state;
    QSignalSpy submitted(&state, &QuickAddState::submitted);
    state.setText(u"  buy milk \n"_s);
    EXPECT_TRUE(state.canSubmit());
    state.submit();
    // The next line reads the first signal, so the test has to stop here if none was sent.
    ASSERT_EQ(submitted.size(), 1);
    EXPECT_EQ(submitted.front().front().toString(), u"buy milk"_s);
    EXPECT_TRUE(state.pending());
    // The field keeps the text exactly as typed, spaces included, while the trimmed copy is being
    // saved, so a failure loses nothing.
    EXPECT_EQ(state.text(), u"  buy milk \n"_s);
    // A second Return while the save runs starts nothing.
    state.submit();
    EXPECT_EQ(submitted.size(), 1);
    state.succeed();
    EXPECT_FALSE(state.pending());
    // Success is what clears the field, not the submit.
    EXPECT_EQ(state.text(), QString());
}

TEST(QuickAddState, AFailedSaveKeepsTheTextAndSaysWhy) {
    QuickAddState state;
    QSignalSpy submitted(&state, &QuickAddState::submitted);
    state.setText(u"call Ada"_s);
    state.submit();
    state.fail(u"Offline"_s);
    EXPECT_EQ(state.text(), u"call Ada"_s);
    EXPECT_EQ(state.error(), u"Offline"_s);
    // A failure also ends the pending state, or the retry below would be swallowed like a second
    // Return.
    EXPECT_TRUE(state.canSubmit());
    // Editing clears the message; submitting again retries.
    state.setText(u"call Ada today"_s);
    EXPECT_TRUE(state.error().isEmpty());
    state.submit();
    EXPECT_EQ(submitted.size(), 2);
    state.fail(QString());
    // A failure without a reason still has to show some message, so an empty text is replaced.
    EXPECT_FALSE(state.error().isEmpty());
}

TEST(QuickAddState, BlankTextSubmitsNothing) {
    for (const QString& text : {QString(), u"   "_s, u"\n\t "_s}) {
        QuickAddState state;
        QSignalSpy submitted(&state, &QuickAddState::submitted);
        state.setText(text);
        EXPECT_FALSE(state.canSubmit());
        state.submit();
        EXPECT_TRUE(submitted.isEmpty());
        // The blank text is left as typed, since a refused submit must not change the field.
        EXPECT_EQ(state.text(), text);
        EXPECT_FALSE(state.pending());
    }
    QuickAddState state;
    // Trimming touches the ends only: the double space and the line break inside stay.
    state.setText(u" a  b\nc "_s);
    QSignalSpy submitted(&state, &QuickAddState::submitted);
    state.submit();
    EXPECT_EQ(submitted.front().front().toString(), u"a  b\nc"_s);
}

} // namespace
} // namespace tarvik::widgets
