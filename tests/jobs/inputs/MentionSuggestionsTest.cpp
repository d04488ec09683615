// The mention being typed, how candidates are chosen and ordered, and the list's rows.

#include "jobs/inputs/MentionSuggestions.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The rule the table pins down: the last "@" counts, it must open the text or follow a blank, a
// line break, a tab, an opening bracket or a quote, and only name characters may stand between it
// and the end.
TEST(MentionQueryRange, Table) {
    struct Case {
        QString text;
        // An empty string and none differ: "ask @" has a range with nothing typed yet, while
        // "hello" has no range at all.
        std::optional<QString> query; // what follows the "@"; none: no range
    };
    const std::vector<Case> cases{
        {u"hello"_s, std::nullopt},
        {u"@"_s, u""_s},
        {u"ask @"_s, u""_s},
        {u"ask @ann"_s, u"ann"_s},
        {u"mail bob@example"_s, std::nullopt}, // an address
        {u"(@ann"_s, u"ann"_s},
        {u"[@ann"_s, u"ann"_s},
        {u"{@ann"_s, u"ann"_s},
        {u"\"@ann"_s, u"ann"_s},
        {u"'@ann"_s, u"ann"_s},
        {u"line\n@ann"_s, u"ann"_s},
        {u"tab\t@ann"_s, u"ann"_s},
        {u"@ann bob"_s, std::nullopt},
        {u"@ann!"_s, std::nullopt},
        {u"@ann/x"_s, std::nullopt},
        {u"@ann and @bo"_s, u"bo"_s},
        {u"x@ann @bo"_s, u"bo"_s},
        {u"@ann x@bo"_s, std::nullopt}, // only the last counts
        {u"hi @@"_s, std::nullopt},
        {u"@first.last_name-2"_s, u"first.last_name-2"_s},
        {u"@Zoë"_s, u"Zoë"_s},
        {u"@名前"_s, u"名前"_s},
        {u"@x²"_s, u"x²"_s},
    };
    for (const Case& c : cases) {
        const auto range = mentionQueryRange(c.text);
        // A fatal check, because the lines below dereference both optionals. It ends the table at
        // the first text whose range is wrongly present or absent.
        ASSERT_EQ(range.has_value(), c.query.has_value()) << c.text.toStdString();
        if (range) {
            // The range includes the "@" and reaches the end of the text. For "ask @ann" it starts
            // at 4 with length 4, which gives the size 8, and the query begins at 5.
            EXPECT_EQ(range->location + range->length, c.text.size());
            EXPECT_EQ(c.text.mid(range->location + 1), *c.query) << c.text.toStdString();
        }
    }
}

// The order matters to the tests. "zed" begins with "ann" only in its display name, and "jann"
// merely contains it but stands before "ann", so sorting by match quality and keeping the input
// order give different lists.
std::vector<MentionCandidate> candidates() {
    return {{u"Tarvik"_s, u"Tarvik"_s, std::nullopt, true}, {u"zed"_s, u"Annabel Zed"_s, std::nullopt, false},
            {u"jann"_s, u"Jo Ann"_s, std::nullopt, false},  {u"bob"_s, u"Bob"_s, u"https://a/b.png"_s, false},
            {u"ann"_s, u"Ann"_s, std::nullopt, false},      {u"carl"_s, u"Carl"_s, std::nullopt, false},
            {u"dora"_s, u"Dora"_s, std::nullopt, false},    {u"eve"_s, u"Eve"_s, std::nullopt, false}};
}

std::vector<QString> usernames(const std::vector<MentionCandidate>& list) {
    std::vector<QString> out;
    for (const auto& c : list)
        out.push_back(c.username);
    return out;
}

// Case is ignored and both names are looked at. For "ANN", zed matches at the start of "Annabel
// Zed" and ann at the start of its username, so they come first in input order; jann only contains
// the text and drops to third.
TEST(FilterMentionCandidates, PrefixBeforeSubstringThenInputOrder) {
    EXPECT_EQ(usernames(filterMentionCandidates(candidates(), u"ANN"_s, 6)),
              (std::vector<QString>{u"zed"_s, u"ann"_s, u"jann"_s}));
    EXPECT_EQ(usernames(filterMentionCandidates(candidates(), u"nothing"_s, 6)), std::vector<QString>{});
    // An empty query keeps the input order, cut to the limit.
    EXPECT_EQ(usernames(filterMentionCandidates(candidates(), QString(), 6)),
              (std::vector<QString>{u"Tarvik"_s, u"zed"_s, u"jann"_s, u"bob"_s, u"ann"_s, u"carl"_s}));
    // Six of the candidates contain an "a", so the limit of 2 really cuts the list. A limit of 0
    // gives an empty list and does not mean unlimited.
    EXPECT_EQ(filterMentionCandidates(candidates(), u"a"_s, 2).size(), 2u);
    EXPECT_TRUE(filterMentionCandidates(candidates(), u"a"_s, 0).empty());
}

TEST(ApplyMention, ReplacesTheQueryWithTheHandleAndABlank) {
    const MentionCandidate ann{u"ann"_s, u"Ann"_s, std::nullopt, false};
    EXPECT_EQ(applyMention(u"ask @an"_s, ann), u"ask @ann "_s);
    EXPECT_EQ(applyMention(u"ask @"_s, ann), u"ask @ann "_s);
    // The "@" follows a letter, so there is no range to replace and the text comes back unchanged,
    // without even the added blank.
    EXPECT_EQ(applyMention(u"mail a@b"_s, ann), u"mail a@b"_s);
    // The prefix comes from the agent flag, which keeps a person and the agent apart even if their
    // usernames were equal.
    EXPECT_EQ(MentionCandidate(ann).id(), u"person:ann"_s);
    EXPECT_EQ((MentionCandidate{u"Tarvik"_s, u"Tarvik"_s, std::nullopt, true}).id(), u"agent:Tarvik"_s);
}

TEST(MentionSuggestionsModel, RowsHighlightTheFirstAndPick) {
    MentionSuggestionsModel model;
    // The tester follows the model's signals from here on and aborts on the first inconsistency,
    // so it must be attached before setRows().
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto rows = filterMentionCandidates(candidates(), QString(), 6);
    // The filter returned six rows, 0 to 5, so this one without a display name becomes row 6. It
    // is added by hand because the limit is already used up.
    rows.push_back({u"nobody"_s, QString(), std::nullopt, false});
    model.setRows(rows);
    EXPECT_TRUE(model.index(0).data(MentionSuggestionsModel::HighlightedRole).toBool());
    EXPECT_FALSE(model.index(1).data(MentionSuggestionsModel::HighlightedRole).toBool());
    EXPECT_EQ(model.index(0).data(MentionSuggestionsModel::SubtitleRole).toString(), u"asks the agent"_s);
    EXPECT_EQ(model.index(1).data(MentionSuggestionsModel::SubtitleRole).toString(), u"@zed"_s);
    // The initial is taken from the display name "Annabel Zed", not from the username "zed". For
    // row 6 there is no name, and the initial is empty instead of falling back to the username.
    EXPECT_EQ(model.index(1).data(MentionSuggestionsModel::InitialRole).toString(), u"A"_s);
    EXPECT_EQ(model.index(6).data(MentionSuggestionsModel::InitialRole).toString(), QString());
    QSignalSpy picked(&model, &MentionSuggestionsModel::picked);
    // Row 3 is bob. Row 42 does not exist and must be ignored without a signal, which is why
    // exactly one pick is counted.
    model.pick(3);
    model.pick(42);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<MentionCandidate>().username, u"bob"_s);
}

} // namespace
} // namespace tarvik::jobs::inputs::test
