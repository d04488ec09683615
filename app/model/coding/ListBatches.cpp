#include "ListBatches.h"

#include "JSONParse.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>

namespace tarvik::model::detail {

namespace {

// The bytes of a long list's elements parsed in one go, unless one is longer.
constexpr std::size_t kListBatchBytes = 48 * 1024;
constexpr std::uint32_t kCountMask = 0xFFFFFF;

} // namespace

// A parser and the copy of the bytes it parsed.
struct ListBatches::Slot {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> batch; // "[", the elements' bytes, "]", and room behind them

    // Parses bytes where they lie: they are followed by kReadPadding allocated bytes, which the parser
    // may read but never writes.
    bool parseInPlace(std::string_view bytes) {
        simdjson::dom::element root;
        return parser.parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false)
                   .get(root) == simdjson::SUCCESS;
    }
};

std::unique_ptr<ListBatches> ListBatches::make(std::string_view bytes, LongList list, std::size_t maxDepth) {
    std::size_t largest = 1;
    for (std::size_t i = 0; i < list.size(); ++i)
        largest = std::max(largest, list.element(bytes, i).size());
    const std::size_t room = std::max(largest, kListBatchBytes) + 2;
    return withParser(bytes, std::move(list), maxDepth, room);
}

std::unique_ptr<ListBatches> ListBatches::another() const {
    return withParser(m_bytes, m_list, m_maxDepth, m_room);
}

std::unique_ptr<ListBatches> ListBatches::withParser(std::string_view bytes, LongList list,
                                                     std::size_t maxDepth, std::size_t room) {
    std::unique_ptr<ListBatches> batches(new ListBatches(bytes, std::move(list), maxDepth, room));
    if (batches->m_current->parser.allocate(room, maxDepth) != simdjson::SUCCESS)
        return nullptr;
    return batches;
}

ListBatches::ListBatches(std::string_view bytes, LongList list, std::size_t maxDepth, std::size_t room)
    : m_bytes(bytes)
    , m_list(std::move(list))
    , m_maxDepth(maxDepth)
    , m_room(room)
    , m_current(std::make_unique<Slot>()) {
    m_current->batch = std::make_unique<char[]>(room + kReadPadding);
}

ListBatches::~ListBatches() = default;

const std::uint64_t* ListBatches::words() const {
    return m_current->parser.doc.tape.get();
}

const std::uint8_t* ListBatches::texts() const {
    return m_current->parser.doc.string_buf.get();
}

std::size_t ListBatches::batchEnd(std::size_t first, std::size_t i) const {
    const std::size_t start = m_list.elementStart(first);
    std::size_t last = i + 1;
    while (last < m_list.size() && m_list.ends[last] - start + 2 <= kListBatchBytes)
        ++last;
    return last;
}

bool ListBatches::parseBatch(Slot& slot, std::size_t first, std::size_t last) const {
    const std::size_t start = m_list.elementStart(first);
    const std::size_t size = m_list.ends[last - 1] - start;
    slot.batch[0] = '[';
    std::memcpy(slot.batch.get() + 1, m_bytes.data() + start, size);
    slot.batch[size + 1] = ']';
    // The parser has room for it without making more (see make).
    return slot.parseInPlace(std::string_view(slot.batch.get(), size + 2)) &&
           (static_cast<std::uint32_t>(slot.parser.doc.tape[1] >> 32) & kCountMask) == last - first;
}

bool ListBatches::parse(std::size_t i) {
    std::size_t first = i;
    if (i < m_first)
        while (first > 0 && m_list.ends[i] - m_list.elementStart(first - 1) + 2 <= kListBatchBytes)
            --first;
    std::size_t last = batchEnd(first, i);
    m_alone = !parseBatch(*m_current, first, last);
    if (m_alone) {
        // Bytes the parser refuses: the element alone, where it lies in the document, which has room
        // behind it.
        first = i;
        last = i + 1;
        if (!m_current->parseInPlace(m_list.element(m_bytes, i))) {
            m_first = m_last = 0;
            return false;
        }
    }
    m_first = first;
    m_last = last;
    return true;
}

} // namespace tarvik::model::detail
