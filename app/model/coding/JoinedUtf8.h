#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace tarvik::model::detail {

// The bytes of `parts` one after another, as a record that keeps its texts together holds them (see
// TextPack); an absent part adds nothing.
inline std::size_t joinedSize(std::span<const std::optional<std::string_view>> parts) {
    std::size_t size = 0;
    for (const auto& part : parts)
        size += part ? part->size() : 0;
    return size;
}

// Writes the parts at `at`, which has room for joinedSize(parts) bytes.
inline void join(std::span<const std::optional<std::string_view>> parts, char* at) {
    for (const auto& part : parts) {
        if (part && !part->empty()) {
            std::memcpy(at, part->data(), part->size());
            at += part->size();
        }
    }
}

// The parts joined in a block of their own.
inline QByteArray joinedUtf8(std::span<const std::optional<std::string_view>> parts) {
    const std::size_t size = joinedSize(parts);
    if (size == 0)
        return QByteArray();
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    join(parts, out.data());
    return out;
}

} // namespace tarvik::model::detail
