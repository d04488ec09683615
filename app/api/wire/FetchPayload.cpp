/*
 * Reads the cell lists of a scene fetch, either into the bag or, cell by cell, to a taker
 * registered for the thread. Takers nest through a thread-local pointer: the constructor puts its
 * own in place, the destructor brings back the one before, and decoding hides the current one
 * while it reads cells.
 */
#include "FetchPayload.h"

#include <utility>

namespace tarvik::api {

namespace {

thread_local ServerFetchPayload::CellTaker* t_cellTaker = nullptr;

} // namespace

ServerFetchPayload::CellTaker::CellTaker(model::FunctionRef<void(std::size_t)> expect,
                                         model::FunctionRef<void(ServerAsset&&)> take)
    : m_expect(expect)
    , m_take(take)
    , m_before(std::exchange(t_cellTaker, this)) {}

ServerFetchPayload::CellTaker::~CellTaker() {
    // Takers must end in reverse order of creation, on the thread that made them, or the pointer
    // could name a dead one.
    t_cellTaker = m_before;
}

ServerFetchPayload::AssetsBag ServerFetchPayload::AssetsBag::decode(const model::KeyedReader& r) {
    AssetsBag bag;
    const model::ArrayReader cells = r.at("changed").array();
    if (CellTaker* const taker = t_cellTaker) {
        // Taken for this payload alone: a document decoded while its cells are read keeps its own.
        t_cellTaker = nullptr;
        // Puts the taker back even when reading a cell throws, so later payloads still reach it.
        struct Restore {
            CellTaker* taker;
            ~Restore() { t_cellTaker = taker; }
        } restore{taker};
        taker->m_expect(cells.size());
        takeCells(cells, taker->m_take);
    } else {
        bag.changed = decodeCells(cells);
    }
    bag.removed = r.decode<std::vector<QString>>("removed");
    return bag;
}

} // namespace tarvik::api
