#include "CodingJSON.h"
#include "JSONTape.h"
#include "ReadingSupport.h"

namespace tarvik::model {

using namespace reading;

// --- ArrayReader -------------------------------------------------------------------------------------

ArrayReader::ArrayReader(const boost::json::array& array, const DecoderOptions& options, PathNode node)
    : m_array(&array)
    , m_size(array.size())
    , m_options(&options)
    , m_node(node) {}

ArrayReader::ArrayReader(const void* array, const detail::JSONTape* tape, const DecoderOptions& options,
                         PathNode node)
    : m_array(array)
    , m_tape(tape)
    , m_size(tape->count(tapeWord(array)))
    , m_options(&options)
    , m_node(node)
    , m_reachedWord(tape->indexOf(JSONTape::first(tapeWord(array)))) {}

ValueReader ArrayReader::at(std::size_t i) const {
    const PathNode node{&m_node, {}, i, PathNode::Type::index};
    if (!m_tape)
        return ValueReader((*static_cast<const boost::json::array*>(m_array))[i], *m_options, node);
    // The elements of a long list are parsed one by one as they are reached (see readTape).
    if (m_tape->isLongList(tapeWord(m_array))) [[unlikely]] {
        if (const auto element = m_tape->listElement(i); element.tape)
            return ValueReader(element.word, element.tape, *m_options, node);
        return ValueReader(m_tape->listElementJSON(i), *m_options, node);
    }
    // Elements lie one after the other on the tape: walk on from the one reached last.
    const std::uint64_t* w = m_tape->walkTo(tapeWord(m_array), i, m_reached, m_tape->word(m_reachedWord));
    m_reachedWord = m_tape->indexOf(w);
    return ValueReader(w, m_tape, *m_options, node);
}

void ArrayReader::forgetRead() const {
    // A long list's elements take no room once read: the next takes their parser's.
    if (!m_tape || m_tape->isLongList(tapeWord(m_array)))
        return;
    // On to the next element first: the start of the one read may be among the words given back.
    const auto* next = m_tape->after(m_tape->word(m_reachedWord));
    ++m_reached;
    m_reachedWord = m_tape->indexOf(next);
    m_tape->forget(JSONTape::first(tapeWord(m_array)), next);
}

const boost::json::array& ArrayReader::json() const {
    if (m_tape)
        return m_tape->copy(tapeWord(m_array), depthLeftAt(*m_options, m_node)).get_array();
    const auto& array = *static_cast<const boost::json::array*>(m_array);
    if (m_options->maxDepth)
        requireDepthAtMost(array, depthLeftAt(*m_options, m_node), m_node);
    return array;
}

} // namespace tarvik::model
