/*
 * Hands a callback a ValueReader on the root of a JSON document, read from a tape or, when
 * readTape returns false, from a Boost.JSON tree. That tree and its arena are locals of the read,
 * so nothing the callback keeps may point into them. The decoders and encoders below are single
 * instances shared by their callers.
 */
#include "CodingJSON.h"
#include "JSONTape.h"
#include "model/core/Log.h"

#include <boost/json/monotonic_resource.hpp>

namespace tarvik::model {

void JSONDecoder::readDocument(std::string_view bytes, bool padded,
                               FunctionRef<void(const ValueReader&)> read) const {
    const auto readRoot = [&](const detail::JSONTape& tape) {
        read(ValueReader(tape.root(), &tape, m_options, PathNode{}));
    };
    if (detail::readTape(bytes, padded, detail::kMaxJSONDepth, readRoot))
        return;
    // Scanned only once the first tape read has returned false, so a document the tape takes skips
    // this pass.
    if (detail::nestsDeeperThan(bytes, detail::kMaxJSONDepth)) {
        logWarn(
            QStringLiteral("[Coding] A document nests deeper than %1 levels: its deeper values are left out")
                .arg(detail::kMaxJSONDepth),
            QStringLiteral("Coding"));
        // A copy, as this decoder's other reads keep their own limit; ArrayReader stores a pointer
        // to its options, so it must outlive the read.
        DecoderOptions bounded = m_options;
        bounded.maxDepth = detail::kMaxJSONDepth;
        const auto readBounded = [&](const detail::JSONTape& tape) {
            read(ValueReader(tape.root(), &tape, bounded, PathNode{}));
        };
        // Parsing may go down to kMaxDocumentDepth here, while `bounded` still limits reading to
        // kMaxJSONDepth.
        if (detail::readTape(bytes, padded, detail::kMaxDocumentDepth, readBounded))
            return;
        boost::json::monotonic_resource arena;
        const boost::json::value document =
            detail::parseOrFail(bytes, boost::json::storage_ptr(&arena), detail::kMaxDocumentDepth);
        read(ValueReader(document, bounded, PathNode{}));
        return;
    }
    // The arena is held here, not shared: the document is released without visiting its members.
    boost::json::monotonic_resource arena;
    const boost::json::value document = detail::parseOrFail(bytes, boost::json::storage_ptr(&arena));
    read(ValueReader(document, m_options, PathNode{}));
}

// Built on the first call, once even when threads race to it.
const JSONDecoder& sharedJSONDecoder() {
    static const JSONDecoder decoder(DecoderOptions{true, DateDecoding::flexible});
    return decoder;
}

const JSONEncoder& sharedJSONEncoder() {
    static const JSONEncoder encoder(EncoderOptions{true, DateEncoding::referenceSeconds});
    return encoder;
}

const JSONDecoder& plainJSONDecoder() {
    static const JSONDecoder decoder(DecoderOptions{false, DateDecoding::flexible});
    return decoder;
}

// Differs from sharedJSONEncoder in the first option only; dates are written alike.
const JSONEncoder& plainJSONEncoder() {
    static const JSONEncoder encoder(EncoderOptions{false, DateEncoding::referenceSeconds});
    return encoder;
}

} // namespace tarvik::model
