#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tarvik::model {

// The rows of texts of a table, on the wire a list of lists of texts. The texts are kept as UTF-8 in
// one buffer and made into QStrings as they are read: a table of many short cells takes three blocks
// instead of one a row and one a cell. Equal when every row holds equal texts.
class TextRows {
  public:
    // One row: its texts by column.
    class Row {
      public:
        std::size_t size() const { return m_end - m_begin; }
        bool empty() const { return m_begin == m_end; }
        QString operator[](std::size_t column) const { return m_rows->text(m_begin + column); }
        QString front() const { return (*this)[0]; }

      private:
        friend class TextRows;
        Row(const TextRows* rows, std::size_t begin, std::size_t end)
            : m_rows(rows)
            , m_begin(begin)
            , m_end(end) {}
        const TextRows* m_rows;
        std::size_t m_begin;
        std::size_t m_end;
    };

    TextRows() = default;
    TextRows(std::initializer_list<std::initializer_list<QString>> rows);

    std::size_t size() const { return m_rowEnds.size(); }
    bool empty() const { return m_rowEnds.empty(); }
    Row operator[](std::size_t row) const { return {this, row ? m_rowEnds[row - 1] : 0, m_rowEnds[row]}; }

    static TextRows decode(const ValueReader& v);
    void encode(ValueWriter& w) const;

    // Texts compare as QStrings in records do: canonically equivalent texts are equal.
    friend bool operator==(const TextRows& a, const TextRows& b);
    void hash(Hasher& h) const;

  private:
    void add(std::string_view text);
    void endRow() { m_rowEnds.push_back(static_cast<std::uint32_t>(m_textEnds.size())); }
    std::string_view utf8(std::size_t text) const {
        const std::uint32_t begin = text ? m_textEnds[text - 1] : 0;
        return std::string_view(m_bytes).substr(begin, m_textEnds[text] - begin);
    }
    QString text(std::size_t text) const;

    std::string m_bytes;                   // every text, one after the other
    std::vector<std::uint32_t> m_textEnds; // where each text ends in m_bytes
    std::vector<std::uint32_t> m_rowEnds;  // where each row ends in m_textEnds
};

} // namespace tarvik::model
