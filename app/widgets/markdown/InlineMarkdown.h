#pragma once
// The inline syntax of one markdown block (strong, emphasis, code, strikethrough, links) as styled
// text for a QML Text in StyledText format. Block syntax stays literal ("# " at the start is two
// characters), every space and line break stays as written, and every character of the input is
// escaped, so the result never holds markup the text did not ask for (never an image). Links open
// only http, https and mailto targets; any other target, a relative one included, shows its label
// as plain text.
#include <QColor>
#include <QString>

namespace tarvik::widgets {

struct InlineMarkdownOptions {
    // Links drawn as their label underlined in this colour, not as links (the note tile's style).
    bool underlineLinks = false;
    QColor underlineColor;
    QString codeFontFamily = QStringLiteral("monospace");
};

QString inlineMarkdown(const QString& text, const InlineMarkdownOptions& options = {});

} // namespace tarvik::widgets
