/*
 * Reads and writes a file reference by key, and builds a JSON object from the same writing code,
 * so both forms share one list of keys.
 */
#include "FileRef.h"

#include "model/coding/CodingJSON.h"

namespace tarvik::model {

FileRef FileRef::decode(const KeyedReader& r) {
    FileRef f;
    f.name = r.decode<QString>("name");
    f.url = r.decode<QString>("url");
    f.mimeType = r.optional<QString>("mimeType");
    f.size = r.optional<qint64>("size");
    f.sha256 = r.optional<QString>("sha256");
    return f;
}

void FileRef::encode(KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("url", url);
    w.encode("mimeType", mimeType);
    w.encode("size", size);
    w.encode("sha256", sha256);
}

boost::json::object FileRef::asDictionary() const {
    boost::json::object o;
    // The writer fills `o` directly, so `o` is declared first and outlives it.
    KeyedWriter w(o, plainJSONEncoder().options());
    encode(w);
    return o;
}

} // namespace tarvik::model
