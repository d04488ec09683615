#include "model/workspace/TextUnits.h"

#include <gtest/gtest.h>

namespace tarvik::model {
namespace {

TEST(TextUnits, GraphemeCountCountsWhatReadersSeeAsOneCharacter) {
    const struct {
        const char16_t* text;
        qsizetype count;
    } cases[] = {
        {u"", 0},
        {u"Road trip 12", 12},
        {u"a\r\nb", 3}, // CR LF is one
        {u"\r\n\r\n", 2},
        {u"\n\r", 2}, // LF CR is two
        {u"\r\r\n", 2},
        {u"tab\there", 8},
        {u"Cafe\u0301", 4}, // a combining accent joins its letter
        {u"Caf\u00E9 \r\n", 6},
        {u"\U0001F44D\U0001F3FD ok", 4}, // a thumb with its skin tone is one
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(graphemeCount(text), c.count);
        EXPECT_EQ(graphemeCount(text), graphemes(text).size());
    }
}

} // namespace
} // namespace tarvik::model
