#pragma once

// The elements of a document's long list (see LongList) parsed a batch at a time, as they are read: as
// many elements as fit a few dozen KiB, copied between brackets, parsed as a list of their own, by a
// parser the size of the largest element. Used by the readers of the coding layer only.

#include "LongList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tarvik::model::detail {

class ListBatches {
  public:
    // None when the parsers cannot be made. `bytes` outlive the batches, with room behind them.
    static std::unique_ptr<ListBatches> make(std::string_view bytes, LongList list, std::size_t maxDepth);
    // Batches of the same list with a parser of their own: for a part of the list read on another
    // thread. None when the parser cannot be made.
    std::unique_ptr<ListBatches> another() const;
    ~ListBatches();
    ListBatches(const ListBatches&) = delete;
    ListBatches& operator=(const ListBatches&) = delete;

    const LongList& list() const { return m_list; }
    std::string_view element(std::size_t i) const { return m_list.element(m_bytes, i); }
    std::size_t maxDepth() const { return m_maxDepth; }
    // Bytes a parser needs room for to parse any one element.
    std::size_t room() const { return m_room; }

    // Parses the batch that holds element `i`: from it on, or, for a read that goes back, up to it. Of
    // bytes the parser refuses as a batch, the element alone, where it lies in the document. False when
    // the parser refuses the element alone too. The batch's words and texts stay valid until the next
    // parse.
    bool parse(std::size_t i);
    // The elements of the batch parsed last, from `first` to before `last`; one alone, whose words are
    // a document's, or a list of them.
    std::size_t first() const { return m_first; }
    std::size_t last() const { return m_last; }
    bool alone() const { return m_alone; }
    const std::uint64_t* words() const;
    const std::uint8_t* texts() const;

  private:
    struct Slot;
    ListBatches(std::string_view bytes, LongList list, std::size_t maxDepth, std::size_t room);
    // Batches whose parser has room for `room` bytes; none when it cannot be made.
    static std::unique_ptr<ListBatches> withParser(std::string_view bytes, LongList list,
                                                   std::size_t maxDepth, std::size_t room);
    // The end of the batch that starts at element `first` and holds at least element `i`.
    std::size_t batchEnd(std::size_t first, std::size_t i) const;
    // Parses elements `first` to before `last` into `slot`; false when the parser refuses them as a
    // batch.
    bool parseBatch(Slot& slot, std::size_t first, std::size_t last) const;

    std::string_view m_bytes;
    LongList m_list;
    std::size_t m_maxDepth;
    std::size_t m_room;
    std::unique_ptr<Slot> m_current;
    std::size_t m_first = 0;
    std::size_t m_last = 0;
    bool m_alone = false;
};

} // namespace tarvik::model::detail
