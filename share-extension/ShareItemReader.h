#pragma once

#include "ShareArguments.h"
#include "ShareAttachment.h"

#include <QString>

#include <optional>

class QIODevice;

namespace tarvik::share {

// The largest file a share uploads; a larger one is refused before it is read.
inline constexpr qint64 kMaxShareFileBytes = qint64(2) << 30;

// One named item as an attachment: a file that holds a picture becomes an image, any other file a
// file under its own name (given the extension of its content type when it has none), a link a
// link and a text (or standard input, read whole as UTF-8) a text. A file is only looked at here:
// its bytes are read as it is uploaded. Nothing when the file cannot be read or passes the upload
// limit; `problem` then says why, the name's control characters escaped.
std::optional<ShareAttachment> readSharedItem(const SharedItem& item, QIODevice* standardInput,
                                              QString* problem = nullptr);

} // namespace tarvik::share
