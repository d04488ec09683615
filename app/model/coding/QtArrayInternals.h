#pragma once

// Every use the coding layer makes of Qt's array internals, which Qt does not document and may change in
// any minor release: the shared block behind a QString or a QByteArray (QArrayDataPointer), a block
// allocated ahead of the texts that share it (QTypedArrayData::allocate), and the room left behind a
// QByteArray's bytes. Nothing else of the application names these types.
//
// Holds for Qt 6.4 (read against 6.4.2): a block is a QArrayData header (reference count, flags,
// allocated capacity) followed by its elements, and a QArrayDataPointer is {header, first element,
// size}, any number of which may share one header, each with a reference. On another Qt release the
// build stops here until these have been checked against its headers.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 4, 0) || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#error "QtArrayInternals.h holds for Qt 6.4 only: check its uses against this Qt's qarraydatapointer.h"
#endif

namespace tarvik::model::detail {

// A block that several texts (or byte arrays) share, being filled one after another.
using TextBlock = QStringPrivate;  // QArrayDataPointer<char16_t>
using BytesBlock = QByteArrayData; // QArrayDataPointer<char>

// Room for `n` elements and a terminating zero at the end of the block being filled, in a new block of
// `blockSize` when the one being filled has too little left.
template <class T> T* roomInBlock(QArrayDataPointer<T>& block, qsizetype n, qsizetype blockSize) {
    if (!block.d || block.constAllocatedCapacity() - block.size < n + 1)
        block = QArrayDataPointer<T>(QTypedArrayData<T>::allocate(blockSize));
    return block.data() + block.size;
}

// The `n` elements written at `at` (as roomInBlock gave it) as a share of the block, ended by a zero: a
// QString or QByteArray of its own made from it holds a reference to the block, which goes with the
// last of them.
template <class T> QArrayDataPointer<T> shareOfBlock(QArrayDataPointer<T>& block, T* at, qsizetype n) {
    at[n] = T(0);
    block.size += n + 1;
    block.d->ref();
    return QArrayDataPointer<T>(block.d, at, n);
}

// The allocated bytes behind a QByteArray's own, when its bytes lie in a block of their own (none for
// raw data of another's). Only read: a copy that shares the block makes its own before it writes there.
inline qsizetype roomBehind(const QByteArray& bytes) {
    // data_ptr() has no const form; it only hands out the pointer, changing nothing.
    return const_cast<QByteArray&>(bytes).data_ptr().freeSpaceAtEnd();
}

// The block a text's units lie in (null for a text of raw data or none): texts that share a block give
// the same one.
inline const void* blockOf(const QString& text) {
    return const_cast<QString&>(text).data_ptr().d_ptr();
}

} // namespace tarvik::model::detail
