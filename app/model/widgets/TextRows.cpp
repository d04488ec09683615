/*
 * Stores a table's texts end to end in one buffer, with two lists of end offsets that mark texts
 * and rows. Adding appends a text, and closing a row records how many texts exist so far. For the
 * rows {"a", "bc"} and {}, the bytes are "abc", the text ends 1, 3 and the row ends 2, 2.
 */
#include "TextRows.h"

namespace tarvik::model {

TextRows::TextRows(std::initializer_list<std::initializer_list<QString>> rows) {
    for (const auto& row : rows) {
        for (const QString& text : row)
            add(text.toStdString());
        // Also needed for a row without texts: it repeats the previous end, which is how an empty
        // row is kept.
        endRow();
    }
}

void TextRows::add(std::string_view text) {
    m_bytes.append(text);
    m_textEnds.push_back(static_cast<std::uint32_t>(m_bytes.size()));
}

QString TextRows::text(std::size_t text) const {
    const auto bytes = utf8(text);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

TextRows TextRows::decode(const ValueReader& v) {
    TextRows out;
    const ArrayReader rows = v.array();
    // A first look finds how many texts and bytes there are, so that each buffer is made once at its
    // size; it meets any failure first, in the same place.
    std::size_t texts = 0;
    std::size_t bytes = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ArrayReader row = rows.at(r).array();
        texts += row.size();
        for (std::size_t c = 0; c < row.size(); ++c)
            bytes += row.at(c).utf8().size();
    }
    out.m_rowEnds.reserve(rows.size());
    out.m_textEnds.reserve(texts);
    out.m_bytes.reserve(bytes);
    // Same walk as above, now storing; the counts must match it for the reservations to fit.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ArrayReader row = rows.at(r).array();
        for (std::size_t c = 0; c < row.size(); ++c)
            out.add(row.at(c).utf8());
        out.endRow();
    }
    return out;
}

void TextRows::encode(ValueWriter& w) const {
    ArrayWriter rows = w.array(size());
    for (std::size_t r = 0; r < size(); ++r) {
        const Row row = (*this)[r];
        auto slot = rows.append();
        ArrayWriter texts = slot.array(row.size());
        for (std::size_t c = 0; c < row.size(); ++c)
            texts.append().utf8(utf8(row.m_begin + c));
    }
}

// Row ends are compared first, so the same texts split differently into rows are unequal.
bool operator==(const TextRows& a, const TextRows& b) {
    if (a.m_rowEnds != b.m_rowEnds || a.m_textEnds.size() != b.m_textEnds.size())
        return false;
    if (a.m_textEnds == b.m_textEnds && a.m_bytes == b.m_bytes)
        return true;
    // Differing bytes do not settle it: an accented letter may be one code point or a letter plus
    // a combining mark.
    for (std::size_t t = 0; t < a.m_textEnds.size(); ++t)
        if (!utf8TextEquals(a.utf8(t), b.utf8(t)))
            return false;
    return true;
}

// Text ends stay out of the hash, since equal texts can differ in byte length and must still hash
// alike.
void TextRows::hash(Hasher& h) const {
    for (std::size_t t = 0; t < m_textEnds.size(); ++t)
        h.combine(utf8TextHash(utf8(t)));
    for (const auto end : m_rowEnds)
        h.combine(end);
}

} // namespace tarvik::model
