// Reads each input as a document through both readers of free-form values, from its bytes (the fast
// parser's tape, values kept as their bytes) and from its parsed tree, and stops at the first input
// they read apart: one refused by one reader only, or values that differ in an entry, a number's
// bits, equality, hash or written form. Built with TARVIK_FUZZ (Clang), run by hand:
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//         -DTARVIK_FUZZ=ON -DTARVIK_BUILD_TESTS=OFF -DTARVIK_BUILD_BENCH=OFF
//   cmake --build build-fuzz --target tarvik_free_form_fuzz
//   mkdir -p build-fuzz/corpus && build-fuzz/fuzz/tarvik_free_form_fuzz -max_len=2048 \
//       -artifact_prefix=build-fuzz/ build-fuzz/corpus

#include "model/assets/AnyCodable.h"
#include "model/assets/FreeFormSeen.h"
#include "model/coding/CodingJSON.h"
#include "model/coding/DecodingError.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace tarvik::model;

namespace {

// What the reader sees, with the value's written form after it.
std::string seen(const AnyCodable& v) {
    return test::seen(v) + "|" + sharedJSONEncoder().encode(v).toStdString();
}

std::string seen(const AnyCodableMap& map) {
    return test::seen(map) + "|" + sharedJSONEncoder().encode(map).toStdString();
}

[[noreturn]] void apart(const char* what, std::string_view bytes, const std::string& a,
                        const std::string& b) {
    std::fprintf(stderr, "read apart (%s): %.*s\n  bytes: %s\n  tree:  %s\n", what, int(bytes.size()),
                 bytes.data(), a.c_str(), b.c_str());
    std::abort();
}

template <class T> std::optional<T> fromBytes(std::string_view bytes) {
    try {
        return sharedJSONDecoder().decode<T>(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

template <class T> std::optional<T> fromTree(const std::optional<boost::json::value>& tree) {
    if (!tree)
        return std::nullopt;
    try {
        return ValueReader(*tree, sharedJSONDecoder().options(), {}).decode<T>();
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

template <class T>
void compare(const char* what, std::string_view bytes, const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value())
        apart(what, bytes, a ? seen(*a) : "refused", b ? seen(*b) : "refused");
    if (!a)
        return;
    const std::string sa = seen(*a);
    const std::string sb = seen(*b);
    if (sa != sb || !(*a == *b) || std::hash<T>{}(*a) != std::hash<T>{}(*b))
        apart(what, bytes, sa, sb);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<boost::json::value> tree;
    try {
        tree = parseJSON(bytes);
    } catch (const DecodingError&) {
    }
    compare("value", bytes, fromBytes<AnyCodable>(bytes), fromTree<AnyCodable>(tree));
    if (tree && tree->is_object())
        compare("map", bytes, fromBytes<AnyCodableMap>(bytes), fromTree<AnyCodableMap>(tree));
    // Inside a document past 64 KiB, as a scene's cells are read: the values are packed with its texts.
    if (tree && size < 4096) {
        static const std::string padding = ",\"" + std::string(70 * 1024, 'p') + "\"]";
        const std::string large = "[" + std::string(bytes) + padding;
        const auto list = fromBytes<std::vector<AnyCodable>>(large);
        compare("value in a large document", bytes,
                list ? std::optional<AnyCodable>(list->at(0)) : std::nullopt, fromTree<AnyCodable>(tree));
    }
    return 0;
}
