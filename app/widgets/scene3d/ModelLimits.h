#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace tarvik::widgets {

// What the 3-D view's loader may be handed. A glTF model (its JSON, or a binary model's JSON chunk)
// is read before the scene's importer sees it, and refused past bounds no real model comes near:
// the importer walks the node tree recursively and trusts the sizes a model declares, so a tree
// thousands of levels deep, or a buffer that claims more than the file holds, would take the whole
// program down.
struct ModelLimits {
    static constexpr int kMaxNodeDepth = 256;
    static constexpr qsizetype kMaxNodes = 50000;
    static constexpr qint64 kMaxBufferBytes = 64LL * 1024 * 1024; // all buffers together
    static constexpr qint64 kMaxAccessorCount = 16LL * 1024 * 1024;

    enum class Verdict {
        ok,
        notModel,     // not glTF JSON or a binary glTF file, or its structure is broken
        tooComplex,   // past the node depth or count
        tooLarge,     // buffers or accessors past their bounds, or past what their buffers hold
        externalData, // a buffer or picture outside the file (only embedded data is shown)
    };

    static Verdict check(const QByteArray& bytes);
};

} // namespace tarvik::widgets
