#pragma once

#include <QString>

#include <stdexcept>

namespace tarvik::jobs::inputs {

// A picked movie taken in as a private copy in the temporary folder, named by a fresh UUID and
// the picked file's extension (letter case kept; no dot when it has none). Removing the copy once
// it has served is the caller's work.
struct VideoFileTransferable {
    QString path; // the copy

    // Copies the file; throws CopyFailed (nothing is removed) when it can't. Any thread.
    static VideoFileTransferable importFile(const QString& delivered);
    // The destination name for a delivered file: "<UUID>" or "<UUID>.<ext>".
    static QString copyName(const QString& delivered, const QString& uuid);

    struct CopyFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
};

} // namespace tarvik::jobs::inputs
