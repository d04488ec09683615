#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <variant>
#include <vector>

namespace tarvik::widgets {

// One block of a markdown text, as the document and note views lay them out.
struct ContentBlock {
    enum class TableAlignment { left, center, right, none };

    struct Heading {
        int level = 1; // 1 to 4
        QString text;
        friend bool operator==(const Heading&, const Heading&) = default;
    };
    struct Paragraph {
        QString text;
        friend bool operator==(const Paragraph&, const Paragraph&) = default;
    };
    struct BulletItem {
        QString text;
        friend bool operator==(const BulletItem&, const BulletItem&) = default;
    };
    struct NumberedItem {
        qint64 number = 1;
        QString text;
        friend bool operator==(const NumberedItem&, const NumberedItem&) = default;
    };
    struct CodeBlock {
        QString code;
        std::optional<QString> language;
        friend bool operator==(const CodeBlock&, const CodeBlock&) = default;
    };
    struct Blockquote {
        QString text;
        friend bool operator==(const Blockquote&, const Blockquote&) = default;
    };
    struct Image {
        QString alt;
        QString url;
        friend bool operator==(const Image&, const Image&) = default;
    };
    struct Table {
        std::vector<QString> headers;
        std::vector<TableAlignment> alignments;
        std::vector<std::vector<QString>> rows;
        friend bool operator==(const Table&, const Table&) = default;
    };
    struct HorizontalRule {
        friend bool operator==(const HorizontalRule&, const HorizontalRule&) = default;
    };
    struct Empty { // a run of blank lines
        friend bool operator==(const Empty&, const Empty&) = default;
    };

    using Value = std::variant<Heading, Paragraph, BulletItem, NumberedItem, CodeBlock, Blockquote, Image,
                               Table, HorizontalRule, Empty>;
    Value value;

    template <class T> const T* as() const { return std::get_if<T>(&value); }
    template <class T> bool is() const { return std::holds_alternative<T>(value); }
    friend bool operator==(const ContentBlock&, const ContentBlock&) = default;
};

// Splits a markdown text into blocks, in the order of the text. With a limit n, only the first
// 400 × n characters are read and parsing stops once n blocks are held; without one the whole text
// is read. An empty text is one empty block. Never fails: what is not recognised is a paragraph.
std::vector<ContentBlock> parseBlocks(QStringView markdown, std::optional<int> limit = std::nullopt);

} // namespace tarvik::widgets
