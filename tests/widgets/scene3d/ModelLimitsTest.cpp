// What the 3-D view hands its loader: models read first and refused past their bounds.
#include "widgets/scene3d/ModelLimits.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <string>

namespace {

using tarvik::widgets::ModelLimits;
using Verdict = ModelLimits::Verdict;

// One triangle's buffer: three points as floats, in base64.
const std::string kPoints = "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA";

// A model around one triangle; `nodes`, `buffer` and `more` (members after the others, which win
// over the same members before them) vary it; empty ones keep the triangle's own.
std::string model(const std::string& nodes = {}, const std::string& buffer = {},
                  const std::string& more = {}) {
    // The numbers agree exactly: three VEC3 points of 4-byte floats take 3 * 12 = 36 bytes, the
    // length of both the view and the buffer, so a small change to a count or an offset already
    // goes past the end. The scene's root is node 0, `nodes` is a whole array with its brackets,
    // `buffer` is one object inside the array, and `more` has to begin with a comma.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": )" +
           (nodes.empty() ? std::string(R"([{"mesh": 0}])") : nodes) +
           R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "buffers": [)" +
           (buffer.empty()
                ? R"({"byteLength": 36, "uri": "data:application/octet-stream;base64,)" + kPoints + R"("})"
                : buffer) +
           R"(], "bufferViews": [{"buffer": 0, "byteLength": 36}], "accessors": [{"bufferView": 0,)"
           R"( "componentType": 5126, "count": 3, "type": "VEC3"}])" +
           more + "}";
}

// Nodes in a chain `depth` long, each the child of the one before.
std::string chain(int depth) {
    // chain(3) gives [{"children": [1]},{"children": [2]},{"mesh": 0}], so the depth counts nodes,
    // with the root as level 1.
    std::string nodes = "[";
    for (int i = 0; i < depth; ++i) {
        if (i > 0)
            nodes += ",";
        // The last node carries the mesh instead of a child. Naming child `depth` there would
        // point past the array, and the model would be refused for a bad index and not for its
        // depth.
        nodes += i + 1 < depth ? R"({"children": [)" + std::to_string(i + 1) + "]}" : R"({"mesh": 0})";
    }
    return nodes + "]";
}

// Childless nodes side by side: flat(3) gives [{},{},{}]. The tree stays one level deep, so only
// the number of nodes can trip a bound; the scene itself names just the first.
std::string flat(int count) {
    std::string nodes = "[";
    for (int i = 0; i < count; ++i)
        nodes += i > 0 ? ",{}" : "{}";
    return nodes + "]";
}

// Four bytes, lowest first, whatever the host's byte order: le(2) is 02 00 00 00.
QByteArray le(quint32 v) {
    // The array has its full size up front, since the conversion writes through the raw pointer
    // and can't grow it.
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(v, out.data());
    return out;
}

// A binary model: the header, the JSON chunk (padded with blanks), then the binary chunk if any;
// `declared` overrides the header's total length.
QByteArray glb(std::string json, const QByteArray& bin, qint64 declared = -1) {
    // Chunks in a binary model end on 4-byte boundaries. Blanks after the JSON don't change its
    // meaning, and padding comes before the length is taken so that the length includes it: 41
    // characters become 44.
    while (json.size() % 4 != 0)
        json += ' ';
    // A chunk is its length, its type and its data; the length leaves out the 8 bytes before the
    // data.
    QByteArray body = le(quint32(json.size())) + QByteArray("JSON") + QByteArray::fromStdString(json);
    // Null, not empty, means no chunk: an empty but non-null array would still write one of length
    // 0. The explicit 4 keeps the type's closing NUL, which the constructor would otherwise drop.
    // The data isn't padded, so callers pass a multiple of four, such as the triangle's 36 bytes.
    if (!bin.isNull())
        body += le(quint32(bin.size())) + QByteArray("BIN\0", 4) + bin;
    // The total covers the whole file, including the 12 header bytes: magic, version and the total
    // itself.
    const quint32 total = declared >= 0 ? quint32(declared) : quint32(12 + body.size());
    return QByteArray("glTF") + le(2) + le(total) + body;
}

// Each row goes to the check as raw bytes and no loader runs. Accepted rows sit beside refused
// ones that differ in little, to show that the bound and not the shape of the model decides.
TEST(ModelLimits, RefusesModelsPastTheirBoundsBeforeTheLoaderSeesThem) {
    // Without a uri the buffer's bytes come from the binary chunk, so this same text is valid
    // inside glb() and refused in a text model.
    const std::string binaryBuffer = R"({"byteLength": 36})";
    const QByteArray points = QByteArray::fromBase64(QByteArray::fromStdString(kPoints));
    struct Case {
        const char* name;
        QByteArray bytes;
        Verdict verdict;
    };
    // The sums behind the size rows: a view at 8 of 36 bytes ends at 44, past the 36-byte buffer.
    // One sparse value at 4 ends at 16 and fits, while two at 24 end at 48; their indices take
    // only 8 bytes, so the values are what goes over. The accessor with a count of 1000000000
    // names no view, so its count alone has to be refused.
    const Case cases[] = {
        {"a triangle", QByteArray::fromStdString(model()), Verdict::ok},
        {"a binary triangle", glb(model({}, binaryBuffer), points), Verdict::ok},
        // The node tree.
        {"nodes as deep as the bound", QByteArray::fromStdString(model(chain(ModelLimits::kMaxNodeDepth))),
         Verdict::ok},
        {"one level deeper", QByteArray::fromStdString(model(chain(ModelLimits::kMaxNodeDepth + 1))),
         Verdict::tooComplex},
        {"10,000 levels", QByteArray::fromStdString(model(chain(10000))), Verdict::tooComplex},
        {"10,000 levels, binary", glb(model(chain(10000), binaryBuffer), points), Verdict::tooComplex},
        {"as many nodes as the bound", QByteArray::fromStdString(model(flat(int(ModelLimits::kMaxNodes)))),
         Verdict::ok},
        {"one node more", QByteArray::fromStdString(model(flat(int(ModelLimits::kMaxNodes) + 1))),
         Verdict::tooComplex},
        {"a cycle", QByteArray::fromStdString(model(R"([{"children": [1]}, {"children": [0]}])")),
         Verdict::notModel},
        {"a node its own child", QByteArray::fromStdString(model(R"([{"children": [0]}])")),
         Verdict::notModel},
        {"two parents", QByteArray::fromStdString(model(R"([{"children": [2]}, {"children": [2]}, {}])")),
         Verdict::notModel},
        {"a child out of range", QByteArray::fromStdString(model(R"([{"children": [5]}])")),
         Verdict::notModel},
        {"a scene root out of range",
         QByteArray::fromStdString(model(R"([{}])", {}, R"(, "extras": 1, "scenes": [{"nodes": [3]}])")),
         Verdict::notModel},
        // Buffers, views and accessors.
        {"a buffer past the bound",
         QByteArray::fromStdString(model({}, R"({"byteLength": 1099511627776, "uri": "data:,x"})")),
         Verdict::tooLarge},
        {"a buffer longer than its data",
         QByteArray::fromStdString(
             model({}, R"({"byteLength": 36000, "uri": "data:;base64,)" + kPoints + R"("})")),
         Verdict::tooLarge},
        {"a binary buffer longer than its chunk", glb(model({}, R"({"byteLength": 3600})"), points),
         Verdict::tooLarge},
        {"a view past its buffer",
         QByteArray::fromStdString(
             model({}, {}, R"(, "bufferViews": [{"buffer": 0, "byteOffset": 8, "byteLength": 36}])")),
         Verdict::tooLarge},
        {"an accessor past its view",
         QByteArray::fromStdString(model(
             {}, {},
             R"(, "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3000000, "type": "VEC3"}])")),
         Verdict::tooLarge},
        {"an accessor count past the bound",
         QByteArray::fromStdString(model(
             {}, {}, R"(, "accessors": [{"componentType": 5126, "count": 1000000000, "type": "VEC3"}])")),
         Verdict::tooLarge},
        {"sparse values within their views",
         QByteArray::fromStdString(model(
             {}, {},
             R"(, "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "sparse":)"
             R"( {"count": 1, "indices": {"bufferView": 0, "componentType": 5125},)"
             R"( "values": {"bufferView": 0, "byteOffset": 4}}}])")),
         Verdict::ok},
        {"sparse values past their view",
         QByteArray::fromStdString(model(
             {}, {},
             R"(, "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "sparse":)"
             R"( {"count": 2, "indices": {"bufferView": 0, "componentType": 5125},)"
             R"( "values": {"bufferView": 0, "byteOffset": 24}}}])")),
         Verdict::tooLarge},
        {"a view of a buffer that is not there",
         QByteArray::fromStdString(model({}, {}, R"(, "bufferViews": [{"buffer": 4, "byteLength": 4}])")),
         Verdict::notModel},
        // Only what the file holds is read.
        {"a buffer in a file beside it",
         QByteArray::fromStdString(model({}, R"({"byteLength": 36, "uri": "a.bin"})")),
         Verdict::externalData},
        {"a picture from the disk",
         QByteArray::fromStdString(model({}, {}, R"(, "images": [{"uri": "file:///etc/passwd"}])")),
         Verdict::externalData},
        {"a buffer without data in a text model", QByteArray::fromStdString(model({}, binaryBuffer)),
         Verdict::notModel},
        {"a binary model without its chunk", glb(model({}, binaryBuffer), QByteArray()), Verdict::notModel},
        // Not a model at all.
        {"a header claiming more than the file", glb(model(), QByteArray(), 1 << 20), Verdict::notModel},
        {"a short header", QByteArray("glTF\x02\0\0\0rest", 12), Verdict::notModel},
        {"JSON without an asset", QByteArray(R"({"nodes": []})"), Verdict::notModel},
        {"not JSON", QByteArray("<html>"), Verdict::notModel},
        {"JSON nested too deep",
         QByteArray(R"({"asset": {}, "extras": )") + QByteArray(5000, '[') + QByteArray(5000, ']') + "}",
         Verdict::notModel},
    };
    // A failed expectation doesn't stop the loop, so one run reports every wrong row by its name.
    for (const Case& c : cases)
        EXPECT_EQ(ModelLimits::check(c.bytes), c.verdict) << c.name;
}

} // namespace
