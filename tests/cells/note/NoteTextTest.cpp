/*
 * Checks the text helpers behind a note's uploads with tables of cases: reading a number from a
 * page message, turning a selection into a range, and writing the link and the paragraph around
 * it. They work on values alone, so no fixture or server is needed. Positions count UTF-16 units,
 * as QString does.
 */
#include "cells/note/NoteText.h"

#include "model/coding/CodingJSON.h"

#include <gtest/gtest.h>

using namespace tarvik::cells;
using tarvik::model::AnyCodable;
using namespace Qt::Literals::StringLiterals;

TEST(NoteText, PayloadInteger) {
    struct Case {
        const char* body;
        std::optional<qint64> expected;
    };
    // Numbers lose their fraction toward zero: 41.9 gives 41 and -2.5 gives -2. A string must be a
    // whole integer with an optional sign, so "1.5" and " 1" give nothing, and neither does a
    // value too large for 64 bits.
    const Case cases[] = {
        {R"({"n": 42})", 42},    {R"({"n": 41.9})", 41},
        {R"({"n": -2.5})", -2},  {R"({"n": "17"})", 17},
        {R"({"n": "+17"})", 17}, {R"({"n": "-0"})", 0},
        {R"({"n": " 1"})", {}},  {R"({"n": "1.5"})", {}},
        {R"({"n": ""})", {}},    {R"({"n": "+"})", {}},
        {R"({"n": [1]})", {}},   {R"({"m": 1})", {}},
        {R"({"n": 1e300})", {}}, {R"({"n": "99999999999999999999"})", {}},
        {R"({"n": true})", {}},  {R"([1])", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(payloadInteger(u"n"_s, AnyCodable(boost::json::parse(c.body))), c.expected) << c.body;
    EXPECT_EQ(payloadInteger(u"n"_s, std::nullopt), std::nullopt);
}

TEST(NoteText, UploadInsertionRange) {
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // one character, 8 units
    // The emoji takes units 2 to 10 of 12. Positions 5 and 6 both fall inside it and move back to
    // 2, so an insertion never splits it.
    const QString text = u"ab"_s + family + u"cd"_s;
    using Range = std::pair<qsizetype, qsizetype>;
    EXPECT_EQ(uploadInsertionRange(text, std::nullopt, std::nullopt), Range(text.size(), text.size()));
    EXPECT_EQ(uploadInsertionRange(text, 1, 1), Range(1, 1));
    EXPECT_EQ(uploadInsertionRange(text, 11, 1), Range(1, 11));            // reversed
    EXPECT_EQ(uploadInsertionRange(text, -5, 500), Range(0, text.size())); // clamped
    EXPECT_EQ(uploadInsertionRange(text, 5, 6), Range(2, 2));              // inside the emoji: its start
    EXPECT_EQ(uploadInsertionRange(text, 2, 10), Range(2, 10));            // on its boundaries
}

TEST(NoteText, UploadBlockStandsAsItsOwnParagraph) {
    struct Case {
        QString text;
        std::pair<qsizetype, qsizetype> range;
        QString block;
    };
    const QString p = u"![a](u)"_s;
    // Line feeds already there count: after "one\n" one more is added, after "one" two.
    const Case cases[] = {
        {u""_s, {0, 0}, p + u"\n"_s},
        {u"one"_s, {3, 3}, u"\n\n"_s + p + u"\n"_s},
        {u"one\n"_s, {4, 4}, u"\n"_s + p + u"\n"_s},
        {u"one\ntwo"_s, {4, 4}, u"\n"_s + p + u"\n\n"_s},
        {u"one\n\ntwo"_s, {4, 4}, u"\n"_s + p + u"\n"_s},
        {u"one\r\ntwo"_s, {5, 5}, u"\n\n"_s + p + u"\n\n"_s}, // CR LF is not a line feed
        {u"xy"_s, {0, 0}, p + u"\n\n"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uploadBlock(p, c.text, c.range), c.block) << c.text.toStdString();
}

TEST(NoteText, FileLinksStayOneLink) {
    EXPECT_EQ(markdownFileLink(u"report.pdf"_s, u"https://files.example/r.pdf"_s, false),
              u"[report.pdf](https://files.example/r.pdf)"_s);
    EXPECT_EQ(markdownFileLink(u"a [draft] \\ v2.png"_s, u"https://files.example/a (1).png"_s, true),
              u"![a \\[draft\\] \\\\ v2.png](<https://files.example/a (1).png>)"_s);
    // The space calls for angle brackets, and a ">" inside them would end the address early, so it
    // becomes %3E.
    EXPECT_EQ(markdownFileLink(u"x"_s, u"https://e.org/a>b c"_s, false), u"[x](<https://e.org/a%3Eb c>)"_s);
}
