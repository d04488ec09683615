#pragma once

// The reader of a list's elements, in order or not (see Coding.h, which records include).

#include "ValueReader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik::model {

class ArrayReader {
  public:
    ArrayReader(const boost::json::array& array, const DecoderOptions& options, PathNode node);
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Any element; read in order, each element costs no search.
    ValueReader at(std::size_t i) const;
    template <class T> std::vector<T> decodeAll() const {
        std::vector<T> out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            out.push_back(at(i).decode<T>());
        return out;
    }
    // The same for a list that nothing reads again once it is read, such as a scene's cells: from a
    // document of 4 MiB or more read from the bytes, the memory of the elements' words and texts is
    // given back as the read goes on, so that the records and all of the document are not held
    // together. Neither this reader nor any other may look at the list
    // after.
    template <class T> std::vector<T> decodeAllOnce() const {
        std::vector<T> out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) {
            out.push_back(at(i).decode<T>());
            forgetRead();
        }
        return out;
    }
    // As decodeAllOnce, leaving out each element whose read fails with an error `drop` accepts.
    template <class T, class Drop> std::vector<T> decodeAllOnceDropping(Drop drop) const {
        std::vector<T> out;
        out.reserve(size());
        takeAllOnceDropping<T>(drop, [&](T&& element) { out.push_back(std::move(element)); });
        return out;
    }
    // The same, handing each element to `take` as it is read instead of keeping them in a list: for
    // a caller that turns them into records of its own, one by one.
    template <class T, class Drop, class Take> void takeAllOnceDropping(Drop drop, Take take) const {
        for (std::size_t i = 0; i < size(); ++i) {
            std::optional<T> element;
            try {
                element.emplace(at(i).decode<T>());
            } catch (const DecodingError& error) {
                if (!drop(error))
                    throw;
            }
            if (element)
                take(std::move(*element));
            forgetRead();
        }
    }
    // The array as a Boost.JSON array (for an array read straight from the bytes, a copy held until the
    // decode ends, as ValueReader::json()).
    const boost::json::array& json() const;

  private:
    friend class ValueReader;
    ArrayReader(const void* array, const detail::JSONTape* tape, const DecoderOptions& options,
                PathNode node);
    // With a tape: the elements up to the one reached last are read for good (see decodeAllOnce); the
    // next one is reached.
    void forgetRead() const;

    // A Boost.JSON array, or with a tape the tape's word that opens the array.
    const void* m_array;
    const detail::JSONTape* m_tape = nullptr;
    std::size_t m_size;
    const DecoderOptions* m_options;
    PathNode m_node;
    // With a tape: the element reached last and the index of its word, where the next one starts.
    mutable std::size_t m_reached = 0;
    mutable std::uint32_t m_reachedWord = 0;
};

} // namespace tarvik::model
