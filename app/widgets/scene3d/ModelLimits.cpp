/*
 * Reads a model's bytes down to its JSON and returns the first verdict that is not ok. check()
 * splits a binary file into its chunks, parses the JSON and hands the root to checkNodes, then, if
 * the tree holds, to checkData. checkData works upward: buffer lengths bound the views and view
 * lengths bound the accessors, so those lists are filled in document order before the next level
 * is read. The small readers return none, null or 0 for input they cannot use, and their callers
 * turn that into a verdict. No vertex or picture data is decoded here.
 */
#include "widgets/scene3d/ModelLimits.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvik::widgets {

namespace {

using Verdict = ModelLimits::Verdict;

constexpr quint32 kChunkJSON = 0x4E4F534A; // "JSON"
constexpr quint32 kChunkBIN = 0x004E4942;  // "BIN\0"

// Does no bounds check: the caller must know that four bytes exist from `at` on.
quint32 word(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// A whole number of at least 0; none for anything else (a fraction, a text, a negative number).
std::optional<qint64> whole(const boost::json::value* v) {
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64() >= 0 ? std::optional<qint64>(v->get_int64()) : std::nullopt;
    // A value past the qint64 range gives none, where a plain cast would turn it negative.
    if (v->is_uint64())
        return v->get_uint64() <= quint64(std::numeric_limits<qint64>::max())
                   ? std::optional<qint64>(qint64(v->get_uint64()))
                   : std::nullopt;
    if (v->is_double()) {
        const double d = v->get_double();
        // The bound lies below 2^63 (about 9.22e18), so the cast below is always defined. 3.0
        // gives 3; 3.5, -1.0 and 1e19 give none.
        if (std::isfinite(d) && d >= 0 && d < 9.0e18 && std::trunc(d) == d)
            return qint64(d);
    }
    return std::nullopt;
}

// Null means either absent or not an array. A caller that must tell these apart also asks
// contains(), as checkNodes does for "nodes" and "children". The pointer is into the parsed
// document and lives no longer than it does.
const boost::json::array* arrayAt(const boost::json::object& o, std::string_view key) {
    const auto* v = o.if_contains(key);
    return v && v->is_array() ? &v->get_array() : nullptr;
}

// The member as a whole number, `fallback` when it is absent; none when it is there but no whole number.
std::optional<qint64> wholeAt(const boost::json::object& o, std::string_view key,
                              std::optional<qint64> fallback = std::nullopt) {
    const auto* v = o.if_contains(key);
    // The fallback is for an absent member only: "byteOffset": null or -4 gives none, not 0.
    return v ? whole(v) : fallback;
}

bool isDataAddress(const boost::json::string& uri) {
    // The scheme is matched in any letter case, so "DATA:" counts. The size test comes first
    // because the copy takes exactly five bytes.
    return uri.size() >= 5 && QByteArray(uri.data(), 5).toLower() == "data:";
}

// At most how many bytes a data address holds (base64 or not, the text after the comma bounds it).
qint64 dataBytes(const boost::json::string& uri) {
    const std::string_view text(uri.data(), uri.size());
    const auto comma = text.find(',');
    // Without a comma there is no payload, so only a buffer declaring 0 bytes can match such an
    // address.
    if (comma == std::string_view::npos)
        return 0;
    const std::string_view meta = text.substr(0, comma);
    const qint64 payload = qint64(text.size() - comma - 1);
    // Each four base64 characters hold three bytes, and the 2 covers a last group cut short: 10
    // characters give 10 / 4 * 3 + 2 = 8, where at most 7 bytes can be held. Any other encoding
    // never yields more bytes than it has characters.
    return meta.ends_with(";base64") ? payload / 4 * 3 + 2 : payload;
}

// The node tree: every child index in range, every node the child of at most one parent, no cycle,
// and no path from a root deeper than the bound. Linear in nodes and children.
Verdict checkNodes(const boost::json::object& root) {
    const auto* nodes = arrayAt(root, "nodes");
    if (!nodes)
        return root.contains("nodes") ? Verdict::notModel : Verdict::ok;
    const std::size_t count = nodes->size();
    // Tested before the two lists below are sized by the count, so a huge node array costs no
    // further memory.
    if (qsizetype(count) > ModelLimits::kMaxNodes)
        return Verdict::tooComplex;
    std::vector<std::vector<std::size_t>> children(count);
    std::vector<int> parents(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(*nodes)[i].is_object())
            return Verdict::notModel;
        const auto& node = (*nodes)[i].get_object();
        const auto* list = arrayAt(node, "children");
        if (!list) {
            if (node.contains("children"))
                return Verdict::notModel;
            continue;
        }
        for (const auto& c : *list) {
            const auto index = whole(&c);
            // The order matters: the index must be read and in range before it is used to count a
            // parent. Counting also refuses a child listed twice by the same node, since [2, 2]
            // brings its count to 2.
            if (!index || std::size_t(*index) >= count || std::size_t(*index) == i ||
                ++parents[std::size_t(*index)] > 1)
                return Verdict::notModel;
            children[i].push_back(std::size_t(*index));
        }
    }
    // An explicit stack rather than recursion, so a deep tree cannot exhaust the call stack here.
    // With at most one parent each, nodes are pushed at most once and the loop must end.
    std::vector<std::pair<std::size_t, int>> pending; // node, its depth (a root is 1)
    for (std::size_t i = 0; i < count; ++i)
        if (parents[i] == 0)
            pending.emplace_back(i, 1);
    // Counts the visited nodes to expose cycles: if 0 and 1 are each other's child, neither is a
    // root, nothing is pending and reached stays 0 against a count of 2.
    std::size_t reached = 0;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        ++reached;
        // A chain of 256 nodes passes, and the 257th gives tooComplex.
        if (depth > ModelLimits::kMaxNodeDepth)
            return Verdict::tooComplex;
        for (const std::size_t child : children[node])
            pending.emplace_back(child, depth + 1);
    }
    // A node no root reaches lies on a cycle.
    if (reached != count)
        return Verdict::notModel;
    if (const auto* scenes = arrayAt(root, "scenes")) {
        for (const auto& scene : *scenes) {
            if (!scene.is_object())
                return Verdict::notModel;
            if (const auto* list = arrayAt(scene.get_object(), "nodes"))
                for (const auto& n : *list)
                    if (const auto index = whole(&n); !index || std::size_t(*index) >= count)
                        return Verdict::notModel;
        }
    }
    return Verdict::ok;
}

// An unknown type gives 0, which makes the element size in checkData 0 and so refuses the
// accessor.
int componentBytes(qint64 type) {
    switch (type) {
    case 5120: // byte
    case 5121: // unsigned byte
        return 1;
    case 5122: // short
    case 5123: // unsigned short
        return 2;
    case 5125: // unsigned int
    case 5126: // float
        return 4;
    default:
        return 0;
    }
}

int componentsOf(const boost::json::value* type) {
    if (!type || !type->is_string())
        return 0;
    const std::string_view t(type->get_string().data(), type->get_string().size());
    if (t == "SCALAR")
        return 1;
    if (t == "VEC2")
        return 2;
    if (t == "VEC3")
        return 3;
    if (t == "VEC4" || t == "MAT2")
        return 4;
    if (t == "MAT3")
        return 9;
    if (t == "MAT4")
        return 16;
    return 0;
}

// Buffers, their views and the accessors over them: every size within its bound and within what
// the level below holds; only embedded data (data addresses, or a binary file's own chunk).
Verdict checkData(const boost::json::object& root, std::optional<qint64> binaryChunk) {
    std::vector<qint64> bufferLengths;
    qint64 total = 0;
    if (const auto* buffers = arrayAt(root, "buffers")) {
        for (std::size_t i = 0; i < buffers->size(); ++i) {
            if (!(*buffers)[i].is_object())
                return Verdict::notModel;
            const auto& buffer = (*buffers)[i].get_object();
            const auto length = wholeAt(buffer, "byteLength");
            if (!length)
                return Verdict::notModel;
            // Each length is clamped to one byte past the bound, so a declared 9e18 still trips
            // the test below but cannot overflow the sum.
            total += std::min(*length, ModelLimits::kMaxBufferBytes + 1);
            if (total > ModelLimits::kMaxBufferBytes)
                return Verdict::tooLarge;
            if (const auto* uri = buffer.if_contains("uri")) {
                if (!uri->is_string())
                    return Verdict::notModel;
                if (!isDataAddress(uri->get_string()))
                    return Verdict::externalData;
                // The declared length may be less than the address could hold, but not more.
                if (*length > dataBytes(uri->get_string()))
                    return Verdict::tooLarge;
            } else if (i != 0 || !binaryChunk) {
                return Verdict::notModel; // only a binary file's first buffer lives in the file itself
            } else if (*length > *binaryChunk) {
                return Verdict::tooLarge;
            }
            // Every refused buffer returns, so positions here match the indices that the views
            // name.
            bufferLengths.push_back(*length);
        }
    }
    struct View {
        qint64 length;
        std::optional<qint64> stride;
    };
    std::vector<View> views;
    if (const auto* list = arrayAt(root, "bufferViews")) {
        for (const auto& v : *list) {
            if (!v.is_object())
                return Verdict::notModel;
            const auto& view = v.get_object();
            const auto buffer = wholeAt(view, "buffer");
            const auto offset = wholeAt(view, "byteOffset", 0);
            const auto length = wholeAt(view, "byteLength");
            const auto stride = wholeAt(view, "byteStride", 0);
            if (!buffer || !offset || !length || !stride || std::size_t(*buffer) >= bufferLengths.size())
                return Verdict::notModel;
            // The offset is tested first so that the subtraction cannot go negative, and no sum is
            // formed that could overflow. In a buffer of 100 bytes, offset 80 leaves 20, so a
            // length of 30 is tooLarge.
            if (*offset > bufferLengths[std::size_t(*buffer)] ||
                *length > bufferLengths[std::size_t(*buffer)] - *offset)
                return Verdict::tooLarge;
            // A stride of 0, given or by default, is kept as none; accessors then step by their
            // own element size.
            views.push_back({*length, *stride > 0 ? std::optional<qint64>(*stride) : std::nullopt});
        }
    }
    if (const auto* accessors = arrayAt(root, "accessors")) {
        for (const auto& a : *accessors) {
            if (!a.is_object())
                return Verdict::notModel;
            const auto& accessor = a.get_object();
            const auto count = wholeAt(accessor, "count");
            const auto type = wholeAt(accessor, "componentType");
            // Bytes in one element: float (5126) with "VEC3" gives 4 * 3 = 12. Either part unknown
            // gives 0.
            const int size = type ? componentBytes(*type) * componentsOf(accessor.if_contains("type")) : 0;
            if (!count || size == 0)
                return Verdict::notModel;
            if (*count > ModelLimits::kMaxAccessorCount)
                return Verdict::tooLarge;
            // Sparse values: their indices and values each within their own views.
            if (const auto* sparseValue = accessor.if_contains("sparse")) {
                if (!sparseValue->is_object())
                    return Verdict::notModel;
                const auto& sparse = sparseValue->get_object();
                const auto sparseCount = wholeAt(sparse, "count");
                const auto* indices = sparse.if_contains("indices");
                const auto* values = sparse.if_contains("values");
                if (!sparseCount || !indices || !indices->is_object() || !values || !values->is_object())
                    return Verdict::notModel;
                if (*sparseCount > *count)
                    return Verdict::tooLarge;
                const auto indexType = wholeAt(indices->get_object(), "componentType");
                // The two parts differ only in bytes per entry: indices use their own component
                // type, values the accessor's whole element size. An unreadable index type becomes
                // 0 and is refused in the loop.
                const std::pair<const boost::json::object*, int> parts[] = {
                    {&indices->get_object(), indexType ? componentBytes(*indexType) : 0},
                    {&values->get_object(), size},
                };
                for (const auto& [part, bytes] : parts) {
                    const auto view = wholeAt(*part, "bufferView");
                    const auto at = wholeAt(*part, "byteOffset", 0);
                    if (bytes == 0 || !view || !at || std::size_t(*view) >= views.size())
                        return Verdict::notModel;
                    if (*at + *sparseCount * bytes > views[std::size_t(*view)].length)
                        return Verdict::tooLarge;
                }
            }
            // A count of 0 must leave here, as the reach worked out below uses count - 1.
            if (!accessor.contains("bufferView") || *count == 0)
                continue; // all zeros (or sparse values alone)
            const auto viewIndex = wholeAt(accessor, "bufferView");
            if (!viewIndex || std::size_t(*viewIndex) >= views.size())
                return Verdict::notModel;
            const View& view = views[std::size_t(*viewIndex)];
            const auto offset = wholeAt(accessor, "byteOffset", 0);
            if (!offset)
                return Verdict::notModel;
            // Packed elements step by their own size; a view's stride counts from one element's
            // start to the next. The last element needs only its size, not a full stride: three of
            // 12 bytes at stride 16 take 2 * 16 + 12 = 44.
            const qint64 stride = view.stride.value_or(size);
            if (*offset + stride * (*count - 1) + size > view.length)
                return Verdict::tooLarge;
        }
    }
    if (const auto* images = arrayAt(root, "images")) {
        for (const auto& image : *images) {
            if (!image.is_object())
                return Verdict::notModel;
            // An image without a uri passes this test; one whose uri is not a text is reported as
            // externalData too.
            if (const auto* uri = image.get_object().if_contains("uri");
                uri && (!uri->is_string() || !isDataAddress(uri->get_string())))
                return Verdict::externalData;
        }
    }
    return Verdict::ok;
}

} // namespace

ModelLimits::Verdict ModelLimits::check(const QByteArray& bytes) {
    QByteArray json;
    std::optional<qint64> binaryChunk;
    // Bytes without the magic are taken whole as JSON text. The 20 bytes asked for below are the
    // 12-byte header and the first chunk's length and type, so the words read up to offset 16
    // exist.
    if (bytes.startsWith("glTF")) {
        // Header: magic, version 2, total length; then the JSON chunk, then perhaps the binary one.
        if (bytes.size() < 20 || word(bytes, 4) != 2 || word(bytes, 8) > quint32(bytes.size()))
            return Verdict::notModel;
        // The declared total, already known not to pass the real size, is the limit from here on;
        // bytes after it are ignored.
        const qint64 end = word(bytes, 8);
        const qint64 jsonLength = word(bytes, 12);
        // The lengths are signed 64-bit, so a total under 20 makes the right side negative and any
        // JSON length is refused.
        if (word(bytes, 16) != kChunkJSON || jsonLength > end - 20)
            return Verdict::notModel;
        json = bytes.mid(20, qsizetype(jsonLength));
        // Chunks start on multiples of four: a JSON length of 21 is rounded up to 24, which puts
        // the next chunk at 44.
        const qint64 next = 20 + ((jsonLength + 3) & ~qint64(3));
        // The chunk's eight header bytes must fit before its type is read. If they do not, or the
        // type differs, binaryChunk stays empty and checkData refuses a buffer without a uri.
        if (next + 8 <= end && word(bytes, qsizetype(next + 4)) == kChunkBIN) {
            const qint64 binLength = word(bytes, qsizetype(next));
            if (binLength > end - next - 8)
                return Verdict::notModel;
            binaryChunk = binLength;
        }
    } else {
        json = bytes;
    }
    boost::json::value document;
    try {
        document = model::parseJSON(json);
    } catch (const model::DecodingError&) {
        return Verdict::notModel;
    }
    // Valid JSON is not enough: the root must be an object with an "asset" member, though its
    // content is not looked at.
    if (!document.is_object() || !document.get_object().contains("asset"))
        return Verdict::notModel;
    const auto& root = document.get_object();
    if (const Verdict nodes = checkNodes(root); nodes != Verdict::ok)
        return nodes;
    return checkData(root, binaryChunk);
}

} // namespace tarvik::widgets
