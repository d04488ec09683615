#pragma once

// The texts of a tape (values and member names) made into the QStrings and QByteArrays that records
// keep. Used by the readers of the coding layer only.

#include "QtArrayInternals.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace tarvik::model::detail {

class TapeTexts {
  public:
    // From now on, short texts the document repeats are made once (see text): for a large document,
    // where the table pays for itself.
    void share();

    // A text as a QString. When texts are shared, a short text the document repeats is made once and
    // its copies share it: the ids, kinds, icons and colours every record of a scene repeats then take
    // one block instead of one each. The other texts, but long ones, are then made one after another
    // in blocks of a few pages that the texts of a block share (see packedText).
    QString text(std::string_view utf8);
    // The bytes of `parts` one after another, followed by a zero as a QByteArray's own are: for a record
    // that keeps its texts as bytes (see TextPack). Packed in blocks of their own as packedText packs
    // texts, where texts are shared and they are no longer than its limit.
    QByteArray packedUtf8(std::span<const std::optional<std::string_view>> parts);

  private:
    // A slot of the table of shared texts: the text made last that met its twin there, with its bytes
    // kept beside it so that a look needs no other memory, in one cache line.
    struct alignas(64) SharedText {
        static constexpr std::size_t kLimit = 32; // bytes
        QString text;
        std::uint8_t size = 0;
        char bytes[kLimit];
    };
    // The hash of a slot's text (none while it has none), and that of the last other text met there,
    // which is made shared when it comes again: kept apart from the slots, so that a text the document
    // gives once looks at this table alone.
    struct SlotHashes {
        std::uint64_t hash = 0;
        std::uint64_t candidate = 0;
    };
    static constexpr std::size_t kSharedTextSlots = 1024; // a power of two

    // Texts up to this many bytes are packed; longer ones take a block of their own.
    static constexpr std::size_t kPackedTextLimit = 512;
    // UTF-16 units a block of packed texts holds, its header aside: a block of 16 KiB from the heap.
    // Each block is a large request, for which the allocator first sorts the small blocks freed since
    // the last one: blocks of four pages cost a quarter of the requests blocks of one page did, and a
    // text that outlives its record keeps no more than a few pages.
    static constexpr qsizetype kPackedBlockUnits = 8184;
    static constexpr qsizetype kPackedBlockBytes = 2 * kPackedBlockUnits; // for packedUtf8

    // The text in the block being filled, each text followed by a terminating zero as a QString's own
    // are: the block's texts share it as copies of one text do, and it goes with the last of them.
    // Thousands of records' texts then take a few blocks from the heap instead of one each, and none
    // of the room a block of each text's own costs. A text that outlives its record keeps its block.
    QString packedText(std::string_view utf8);

    // The table of shared texts (null when not sharing), the block of packed texts being filled (this
    // holds one share of it) and the units used, the same for packedUtf8.
    std::unique_ptr<SharedText[]> m_shared;
    std::unique_ptr<SlotHashes[]> m_hashes;
    TextBlock m_packed;
    BytesBlock m_packedBytes;
};

// The UTF-16 units of UTF-8 bytes as QString::fromUtf8 makes them, written at `units`, which has room
// for as many units as there are bytes: how many it wrote, or none for bytes the general decoder reads
// its own way (bytes that are not well-formed, a byte order mark at the start).
std::optional<std::size_t> widenUtf8(std::string_view utf8, char16_t* units);

// The text of UTF-8 bytes as QString::fromUtf8 makes it, in one pass, holding no more room than its
// characters need (less than the bytes' length past ASCII) but for a few units.
QString textOfUtf8(std::string_view utf8);

} // namespace tarvik::model::detail
