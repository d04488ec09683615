#pragma once

// The flat form of a document that decodes from bytes read, as simdjson's DOM parser writes it: one
// 64-bit word per value (two for a number), its kind in the top byte, and the texts unescaped in a
// buffer of their own. Used by the readers of the coding layer only.
//
//   null, true, false   'n', 't', 'f'
//   numbers             'l' (int64), 'u' (uint64), 'd' (double); the next word holds the bits
//   texts               '"', the offset of the text in the buffer: 4 bytes of length, then UTF-8
//   arrays, objects     '[' / '{', the number of elements (or members) in bits 32-55, saturated at
//                       0xFFFFFF, and in the low 32 bits the index of the word after the closing
//                       ']' / '}'; an object's members are a name's text word and its value

#include "FunctionRef.h"
#include "LongList.h"
#include "TapeTexts.h"

#include <QByteArray>
#include <QString>

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tarvik::model::detail {

class JSONOut;

class JSONTape {
  public:
    // `shareTexts`: short texts the document repeats are made once (see textValue); for a large
    // document, where the table pays for itself. `givesBack`: the words and texts of a list read once
    // are given back as it is read (see forget); for buffers mapped apart from the heap.
    JSONTape(const std::uint64_t* words, const std::uint8_t* texts, bool shareTexts = false,
             bool givesBack = false);
    // The tape of one element of `of`'s long list (see readTape), making its texts as `of` makes them,
    // in its table and blocks, and leaving its copies with `of`.
    JSONTape(const std::uint64_t* words, const std::uint8_t* texts, const JSONTape& of);
    ~JSONTape();
    JSONTape(const JSONTape&) = delete;
    JSONTape& operator=(const JSONTape&) = delete;

    static constexpr std::uint64_t kPayloadMask = 0x00FFFFFFFFFFFFFF;
    static constexpr std::uint32_t kCountMask = 0xFFFFFF;

    const std::uint64_t* root() const { return m_words + 1; }
    const std::uint64_t* word(std::uint32_t index) const { return m_words + index; }
    std::uint32_t indexOf(const std::uint64_t* w) const { return static_cast<std::uint32_t>(w - m_words); }

    static char kind(const std::uint64_t* w) { return static_cast<char>(*w >> 56); }
    // The word after the value that starts at `w`.
    const std::uint64_t* after(const std::uint64_t* w) const {
        switch (kind(w)) {
        case '{':
        case '[':
            return m_words + static_cast<std::uint32_t>(*w);
        case 'l':
        case 'u':
        case 'd':
            return w + 2;
        default:
            return w + 1;
        }
    }
    std::string_view text(const std::uint64_t* w) const {
        const std::uint8_t* at = m_texts + (*w & kPayloadMask);
        std::uint32_t size = 0;
        std::memcpy(&size, at, sizeof size);
        return {reinterpret_cast<const char*>(at + sizeof size), size};
    }
    static std::int64_t int64(const std::uint64_t* w) {
        std::int64_t i = 0;
        std::memcpy(&i, w + 1, sizeof i);
        return i;
    }
    static std::uint64_t uint64(const std::uint64_t* w) { return w[1]; }
    static double number(const std::uint64_t* w) {
        double d = 0;
        std::memcpy(&d, w + 1, sizeof d);
        return d;
    }
    // The element or member count of an array or object.
    std::size_t count(const std::uint64_t* w) const {
        if (isLongList(w)) [[unlikely]]
            return longListSize();
        const auto n = static_cast<std::uint32_t>(*w >> 32) & kCountMask;
        return n < kCountMask ? n : countByWalking(w);
    }

    // The long list of a large document read in slices (see readTape): its elements are not on the tape,
    // which holds an empty list in its place, and each is parsed on its own when it is reached.
    bool isLongList(const std::uint64_t* w) const { return w == m_longList; }
    // The long list's element `i`, parsed when it is asked for, with the tape that holds it: valid, with
    // every reader of it, until another element of the list is asked for. Elements are parsed a few
    // dozen KiB at a time, in the order they are asked for. No tape when the fast parser refuses the
    // element's bytes, which are then read as a parsed document (listElementJSON).
    struct ListElement {
        const JSONTape* tape = nullptr;
        const std::uint64_t* word = nullptr;
    };
    ListElement listElement(std::size_t i) const;
    // Where the long list is split when it is read in two parts (see
    // ArrayReader::takeAllOnceDroppingInTwo): the element, past its first and no later than its last,
    // that starts first past four fifths of its bytes.
    std::size_t longListSplit() const;
    // A tape that reads this one's long list and nothing else, with a parser and texts of its own: for a
    // part of the list read on another thread while this tape reads the rest. Its list stands at the
    // same word as this one's. None when its parser cannot be made. Valid while this tape lives, which
    // it reads nothing of that this tape's reads change.
    std::unique_ptr<JSONTape> longListReader() const;
    // The long list's element `i` as a parsed document, for bytes the fast parser refuses: valid as an
    // element's tape is. Invalid JSON fails as parseJSON does.
    const boost::json::value& listElementJSON(std::size_t i) const;
    // Sets the long list, given by its place in `bytes` (which outlive the tape), for the empty list
    // that stands for it on the tape; its elements are parsed nested at most `maxDepth` deep. False
    // when the tape holds no such list.
    bool setLongList(std::string_view bytes, LongList list, std::size_t maxDepth);
    // The first member's name word of an object, or its first element of an array; the closing word
    // when there is none.
    static const std::uint64_t* first(const std::uint64_t* w) { return w + 1; }
    static bool closes(const std::uint64_t* w) { return kind(w) == '}' || kind(w) == ']'; }
    // Element `i` of the list that opens at `list`, walked to from element `reached`, which starts at
    // `from` (from the first element when `i` comes before it); `reached` becomes `i`.
    const std::uint64_t* walkTo(const std::uint64_t* list, std::size_t i, std::size_t& reached,
                                const std::uint64_t* from) const {
        if (i < reached) {
            reached = 0;
            from = first(list);
        }
        for (; reached < i; ++reached)
            from = after(from);
        return from;
    }

    // A text of the tape's (a value or a member name) as a QString, made as TapeTexts makes texts: shared
    // and packed when the tape shares texts.
    QString textValue(std::string_view utf8) const { return m_made->texts.text(utf8); }
    // The bytes of `parts` one after another, as TapeTexts::packedUtf8 makes them.
    QByteArray packedUtf8(std::span<const std::optional<std::string_view>> parts) const;

    // A list or a map written as compact JSON, in the form AnyCodable holds (numbers normalised: whole
    // ones within the 64-bit range as integers, the others as doubles) and packed as packedUtf8 packs
    // bytes: read back, it gives what toJSON gives, normalised. None for a map that gives a name twice
    // (its members are then read as toJSON reads them) or for the long list. Containers nested more
    // than `depthLeft` levels below it throw a DecodingError, as toJSON does.
    std::optional<QByteArray> packedJSON(const std::uint64_t* w, std::size_t depthLeft = SIZE_MAX) const;

    // When the tape gives back: gives the memory of the words from `from` to `to`, and of their texts,
    // back to the system, page by page as soon as the read has passed one (past a buffer's first large
    // page's edge, in whole large pages), for a list whose elements nothing reads again
    // (ArrayReader::decodeAllOnce): the records read from a very large document and all of the document
    // are then not held together. `from` is the list's first element, `to` the word after the last
    // element read. What is given back reads as zeros.
    void forget(const std::uint64_t* from, const std::uint64_t* to) const;

    // The value as a Boost.JSON value in the default storage. Containers nested more than `depthLeft`
    // levels below it throw a DecodingError.
    boost::json::value toJSON(const std::uint64_t* w, std::size_t depthLeft = SIZE_MAX) const;
    // The same, held by the tape until it goes, for readers asked for a Boost.JSON value.
    const boost::json::value& copy(const std::uint64_t* w, std::size_t depthLeft = SIZE_MAX) const;

  private:
    struct List;
    std::size_t longListSize() const;
    std::size_t countByWalking(const std::uint64_t* w) const;
    boost::json::value longListJSON(std::size_t depthLeft) const;

    // The offset of the first text of the words from `w` on, looking no further than a few words;
    // none when no text is that close.
    std::optional<std::size_t> textOffsetFrom(const std::uint64_t* w) const;

    // What the tape makes as it is read, shared with the tapes of its long list's elements: its texts,
    // and the Boost.JSON copies.
    struct Made {
        TapeTexts texts;
        std::vector<std::unique_ptr<boost::json::value>> copies;
        std::unique_ptr<char[]> json; // packedJSON's bytes as they are written
        std::size_t jsonCapacity = 0;
    };
    // Writes the value at `w` to `out`; false where packedJSON gives none.
    bool writeJSON(JSONOut& out, const std::uint64_t* w, std::size_t depthLeft) const;

    const std::uint64_t* m_words;
    const std::uint8_t* m_texts;
    // Where the words and texts given back end (large-page-aligned); null before the first time, and the
    // texts' also when none are given back.
    mutable const std::uint64_t* m_wordsForgotten = nullptr;
    mutable const std::uint8_t* m_textsForgotten = nullptr;
    Made m_ownMade; // unused by a long list's element
    Made* const m_made;
    const bool m_givesBack;
    std::unique_ptr<List> m_list;              // null but for a document read in slices
    const std::uint64_t* m_longList = nullptr; // the word that stands for it
};

// Parses the bytes into a tape, nested at most `maxDepth` deep, and hands it to `read`; false, with
// nothing read, when the parser refuses them. Bytes followed by kReadPadding allocated bytes
// (`padded`) are parsed where they lie; others are copied first. Of a large document with room behind
// it whose longest list holds most of its bytes, the list's elements are parsed only as they are read
// (see JSONTape::listElement).
bool readTape(std::string_view bytes, bool padded, std::size_t maxDepth,
              FunctionRef<void(const JSONTape&)> read);

} // namespace tarvik::model::detail
