#include "CodingJSON.h"
#include "JSONTape.h"
#include "ReadingSupport.h"

#include "model/async/Alongside.h"
#include "model/core/Log.h"

#include <atomic>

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

void ArrayReader::inTwo(FunctionRef<void(std::size_t, std::size_t)> here,
                        FunctionRef<void(const ArrayReader&, std::size_t)> there,
                        FunctionRef<void(std::size_t)> taken) const {
    // A long list is a few MiB at least: its parts take milliseconds each, a thread's hand-off tens
    // of microseconds.
    if (!m_tape || !m_tape->isLongList(tapeWord(m_array)) || m_size < 2) {
        here(0, m_size);
        return;
    }
    // The elements read there are held until those here are taken, and each element read there was
    // measured to cost more processor time than one read here (the other thread starts cold): its part
    // is the smaller, the last fifth of the bytes.
    const std::size_t split = m_tape->longListSplit();
    std::vector<LogEntry> logs;
    std::vector<std::uint32_t> logsAfter; // the lines logged up to the end of each element read there
    std::atomic<bool> wanted{true};
    bool complete = false;
    {
        Alongside<bool> later([&] {
            try {
                const auto tape = m_tape->longListReader();
                if (!tape)
                    return false;
                const ArrayReader list(m_array, tape.get(), *m_options, m_node);
                const HeldLog held(logs);
                logsAfter.reserve(m_size - split);
                for (std::size_t i = split; i < m_size; ++i) {
                    if (!wanted.load(std::memory_order_relaxed))
                        return false;
                    there(list, i);
                    logsAfter.push_back(static_cast<std::uint32_t>(logs.size()));
                }
                return true;
            } catch (...) {
                // Read again here, where it fails as it fails.
                return false;
            }
        });
        // Should the read here fail, the other stops at its next element before it is waited for.
        struct Unwanted {
            std::atomic<bool>& wanted;
            ~Unwanted() { wanted.store(false, std::memory_order_relaxed); }
        } unwanted{wanted};
        here(0, split);
        complete = later.take();
    }
    if (!complete) {
        here(split, m_size);
        return;
    }
    std::size_t written = 0;
    for (std::size_t k = 0; k < m_size - split; ++k) {
        for (; written < logsAfter[k]; ++written)
            log(std::move(logs[written]));
        taken(k);
    }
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
