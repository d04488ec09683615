#pragma once

#include "ShareArguments.h"
#include "ShareAttachment.h"

#include <QString>

#include <optional>

class QIODevice;

namespace tarvik::share {

// One named item as an attachment: a file that holds a picture becomes an image, any other file a
// file under its own name (given the extension of its content type when it has none), a link a
// link and a text (or standard input, read whole as UTF-8) a text. Nothing when the file cannot be
// read; `problem` then says why.
std::optional<ShareAttachment> readSharedItem(const SharedItem& item, QIODevice* standardInput,
                                              QString* problem = nullptr);

} // namespace tarvik::share
