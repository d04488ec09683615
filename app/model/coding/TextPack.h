#pragma once

#include "Coding.h"
#include "Hashing.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik::model {

// A record's texts kept as UTF-8 one after another in one buffer and made into QStrings as they are
// read: a record of several short texts takes one block instead of one a text (and, read from a large
// document, shares it with other records), and half the room for most texts. Each of the N texts is present
// or absent; an absent text and an empty one differ. Texts compare and hash as QStrings in records do:
// canonically equivalent texts are equal.
template <std::size_t N> class TextPack {
    static_assert(N > 0 && N <= 32);

  public:
    using Texts = std::array<std::optional<std::string_view>, N>;

    TextPack() = default;
    // Every text at once, with one allocation.
    explicit TextPack(const Texts& texts)
        : m_bytes(detail::joinedUtf8(texts)) {
        setEnds(texts);
    }
    // Every text at once, as `from` joins bytes of its document: a large document's records share
    // blocks of their texts.
    TextPack(const Texts& texts, const KeyedReader& from)
        : m_bytes(from.joinedUtf8(texts)) {
        setEnds(texts);
    }

    bool has(std::size_t i) const { return (m_present >> i & 1U) != 0; }
    // The bytes of a text; empty when it is absent.
    std::string_view utf8(std::size_t i) const {
        const std::uint32_t begin = i ? m_ends[i - 1] : 0;
        return std::string_view(m_bytes.constData(), static_cast<std::size_t>(m_bytes.size()))
            .substr(begin, m_ends[i] - begin);
    }
    // A text, empty when it is absent.
    QString text(std::size_t i) const {
        const auto bytes = utf8(i);
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    std::optional<QString> optional(std::size_t i) const {
        if (!has(i))
            return std::nullopt;
        return text(i);
    }

    void set(std::size_t i, std::optional<std::string_view> bytes) {
        const std::uint32_t begin = i ? m_ends[i - 1] : 0;
        const std::uint32_t oldSize = m_ends[i] - begin;
        const std::string_view value = bytes.value_or(std::string_view());
        m_bytes.replace(begin, oldSize, QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
        const auto grown = static_cast<std::uint32_t>(value.size()) - oldSize; // wraps when it shrinks
        for (std::size_t j = i; j < N; ++j)
            m_ends[j] += grown;
        if (bytes)
            m_present |= std::uint32_t{1} << i;
        else
            m_present &= ~(std::uint32_t{1} << i);
    }
    void set(std::size_t i, const std::optional<QString>& text) {
        if (!text) {
            set(i, std::optional<std::string_view>());
            return;
        }
        const QByteArray bytes = text->toUtf8();
        set(i, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }

    // Writes a text under a key: always (empty when absent), or only when present, as an optional.
    void write(KeyedWriter& w, std::string_view key, std::size_t i) const { w.member(key).utf8(utf8(i)); }
    void writeIfPresent(KeyedWriter& w, std::string_view key, std::size_t i) const {
        if (has(i))
            write(w, key, i);
    }

    friend bool operator==(const TextPack& a, const TextPack& b) {
        if (a.m_present != b.m_present)
            return false;
        if (a.m_ends == b.m_ends && a.m_bytes == b.m_bytes)
            return true;
        for (std::size_t i = 0; i < N; ++i)
            if (!utf8TextEquals(a.utf8(i), b.utf8(i)))
                return false;
        return true;
    }
    void hash(Hasher& h) const {
        h.combine(m_present);
        for (std::size_t i = 0; i < N; ++i)
            if (has(i))
                h.combine(utf8TextHash(utf8(i)));
    }

  private:
    void setEnds(const Texts& texts) {
        std::uint32_t end = 0;
        for (std::size_t i = 0; i < N; ++i) {
            if (texts[i]) {
                end += static_cast<std::uint32_t>(texts[i]->size());
                m_present |= std::uint32_t{1} << i;
            }
            m_ends[i] = end;
        }
    }

    QByteArray m_bytes;                    // every text, one after the other
    std::array<std::uint32_t, N> m_ends{}; // where each text ends in m_bytes
    std::uint32_t m_present = 0;           // a bit a present text
};

} // namespace tarvik::model
