#pragma once
// A markdown text as the rows the markdown views draw: one row per block of the block parser, its
// texts already turned into styled inline text (links underlined and inert in the note-tile style),
// code verbatim, images only with a web address. QML's MarkdownContentView and MarkdownBlockView
// draw the rows; the zoom sheet's bounds live here too.
#include "widgets/document/ContentBlock.h"
#include "widgets/markdown/InlineMarkdown.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::widgets {

enum class MarkdownStyle { regular, compact, noteTile };

struct MarkdownRowOptions {
    MarkdownStyle style = MarkdownStyle::regular;
    std::optional<int> maxBlocks; // handed to the parser; ignored under the performance baseline
    bool perfBaseline = false;    // every block, and headings selectable
    QColor underlineColor;        // the note tile's links
    QString codeFontFamily = QStringLiteral("monospace");
    friend bool operator==(const MarkdownRowOptions&, const MarkdownRowOptions&) = default;
};

// {kind, text, level, marker, code, language, url, alt, headers, alignments, rows, selectableHeading}
// with kind one of "heading", "paragraph", "bullet", "numbered", "code", "quote", "image", "table",
// "rule", "empty".
QVariantList markdownRows(const QString& markdown, const MarkdownRowOptions& options);

// One block's row, as markdownRows makes it.
QVariantMap markdownRow(const ContentBlock& block, const InlineMarkdownOptions& inlineOptions,
                        bool perfBaseline);
InlineMarkdownOptions inlineOptionsOf(const MarkdownRowOptions& options);
// "regular", "compact" or "noteTile"; any other name is the regular style.
MarkdownStyle markdownStyleNamed(const QString& name);

// The zoom sheet's factor after a pinch of `magnification` that began at `base`: 1 to 5.
double zoomAfterPinch(double base, double magnification);
// A double click: back to 1 from any zoom above it, else 2.5.
double zoomAfterDoubleClick(double scale);

class Markdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    using QObject::QObject;
    // `style`: "regular", "compact" or "noteTile"; `maxBlocks` below 1 is no limit.
    Q_INVOKABLE QVariantList rows(const QString& markdown, const QString& style, int maxBlocks,
                                  const QColor& underlineColor) const;
    Q_INVOKABLE double pinch(double base, double magnification) const {
        return zoomAfterPinch(base, magnification);
    }
    Q_INVOKABLE double doubleClick(double scale) const { return zoomAfterDoubleClick(scale); }
    // Whether a link may be opened from a view (http, https, mailto).
    Q_INVOKABLE bool openable(const QString& link) const;
};

} // namespace tarvik::widgets
