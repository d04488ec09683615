#pragma once

// The reader of a list's elements, in order or not (see Coding.h, which records include).

#include "ValueReader.h"
// The concepts this holds are past what moc reads; the headers it reads need nothing of it.
#ifndef Q_MOC_RUN
#include "FunctionRef.h"
#endif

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
        for (std::size_t i = 0; i < size(); ++i)
            takeOnce<T>(i, drop, take);
    }
    // The same for elements whose read touches nothing but the element, the coding layer and the log
    // (no state of its thread's or of its caller's), and a `drop` that does the same: of a long list read
    // from the bytes (see readTape), the elements of its last fifth are read on another thread of the
    // global pool while this one reads those before, and handed to `take` after them, here. Each is
    // taken after the lines its read logged, which are written here in the same order as one thread
    // writes them. What is taken and what fails is what one thread reads: when a read of the last
    // part fails, its elements are read again here. When no thread of the pool is free, this one
    // reads them all.
    template <class T, class Drop, class Take> void takeAllOnceDroppingInTwo(Drop drop, Take take) const {
        std::vector<std::optional<T>> later;
        inTwo(
            [&](std::size_t from, std::size_t to) {
                for (std::size_t i = from; i < to; ++i)
                    takeOnce<T>(i, drop, take);
            },
            [&](const ArrayReader& list, std::size_t i) {
                if (later.empty())
                    later.reserve(size() - i);
                later.push_back(decodeDropping<T>(list.at(i), drop));
            },
            [&](std::size_t k) {
                if (later[k])
                    take(std::move(*later[k]));
                later[k].reset();
            });
    }
    template <class T, class Drop> std::vector<T> decodeAllOnceDroppingInTwo(Drop drop) const {
        std::vector<T> out;
        out.reserve(size());
        takeAllOnceDroppingInTwo<T>(drop, [&](T&& element) { out.push_back(std::move(element)); });
        return out;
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
    // The element `element` holds, or none when its read fails with an error `drop` accepts.
    template <class T, class Drop>
    static std::optional<T> decodeDropping(const ValueReader& element, Drop& drop) {
        try {
            return element.decode<T>();
        } catch (const DecodingError& error) {
            if (!drop(error))
                throw;
        }
        return std::nullopt;
    }
    template <class T, class Drop, class Take> void takeOnce(std::size_t i, Drop& drop, Take& take) const {
        if (std::optional<T> element = decodeDropping<T>(at(i), drop))
            take(std::move(*element));
        forgetRead();
    }
    // The reads of takeAllOnceDroppingInTwo: `here(from, to)` reads elements on this thread and
    // takes them; `there(list, i)` reads element `i` on another, with `list`, a reader of its own, and
    // keeps it, throwing when the read fails; `taken(k)` takes the k-th element kept.
    void inTwo(FunctionRef<void(std::size_t, std::size_t)> here,
               FunctionRef<void(const ArrayReader&, std::size_t)> there,
               FunctionRef<void(std::size_t)> taken) const;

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
