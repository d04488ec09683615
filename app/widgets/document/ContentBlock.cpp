/*
 * Splits markdown into a flat list of blocks, line by line. `parseBlocks` holds the position and
 * tries the recognisers in a fixed order on the trimmed line; each returns nullopt or false to
 * pass the line on, and what none takes becomes a paragraph. Blank runs, fenced code and tables
 * consume several lines and advance the position themselves, the other kinds take one. Inline
 * markup is left in the texts as written.
 */
#include "widgets/document/ContentBlock.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarvik::widgets {

namespace {

constexpr qsizetype kCharactersPerBlock = 400;

bool isBlank(QStringView line) {
    return line.trimmed().isEmpty();
}

// "# Title" … "#### Title": one to four number signs, white space, then text.
std::optional<ContentBlock::Heading> heading(QStringView line) {
    // Counts all leading number signs, so "##### x" reaches level 5 and is refused rather than
    // read as level 4 with a "#" in its text.
    qsizetype level = 0;
    while (level < line.size() && line[level] == u'#')
        ++level;
    if (level < 1 || level > 4 || level >= line.size() || !line[level].isSpace())
        return std::nullopt;
    const QString text = line.mid(level).trimmed().toString();
    if (text.isEmpty())
        return std::nullopt;
    return ContentBlock::Heading{static_cast<int>(level), text};
}

// "12. Text": digits, a full stop, white space, then text. A number too long to read is 1.
std::optional<ContentBlock::NumberedItem> numberedItem(QStringView line) {
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts; the bound of 128 keeps to ASCII 0 to 9.
    while (digits < line.size() && line[digits].isDigit() && line[digits].unicode() < 128)
        ++digits;
    if (digits == 0 || digits + 1 >= line.size() || line[digits] != u'.' || !line[digits + 1].isSpace())
        return std::nullopt;
    const QString text = line.mid(digits + 1).trimmed().toString();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 number = line.left(digits).toLongLong(&ok);
    return ContentBlock::NumberedItem{ok ? number : 1, text};
}

std::optional<QString> bulletItem(QStringView line) {
    // `parseBlocks` passes a trimmed line, so white space at index 1 means that text follows. A
    // lone "-" is too short and ends up a paragraph.
    if (line.size() < 2 || (line[0] != u'-' && line[0] != u'*' && line[0] != u'+') || !line[1].isSpace())
        return std::nullopt;
    return line.mid(2).trimmed().toString();
}

// "---", "***", "___" (three or more of one mark, spaces allowed between).
bool isHorizontalRule(QStringView line) {
    if (line.isEmpty() || (line[0] != u'-' && line[0] != u'*' && line[0] != u'_'))
        return false;
    // Removes spaces but not tabs, so marks separated by tabs do not make a rule.
    const QString compact = line.toString().remove(u' ');
    if (compact.size() < 3)
        return false;
    const QChar mark = compact[0];
    if (mark != u'-' && mark != u'*' && mark != u'_')
        return false;
    for (QChar c : compact)
        if (c != mark)
            return false;
    return true;
}

// A line that is a picture on its own: ![alt](url) or ![alt](url "title").
std::optional<ContentBlock::Image> image(QStringView line) {
    // A cheap test that spares most lines the regular expression. The pattern's address stops at
    // the first ")", so ![a](b(c).png) does not match and stays a paragraph.
    if (!line.startsWith(u"![") || !line.endsWith(u')'))
        return std::nullopt;
    // One a thread: note texts are also read on a worker, ahead of the tiles that show them.
    thread_local const QRegularExpression pattern(
        QStringLiteral(R"(^!\[([^\]]*)\]\(\s*<?([^)\s>]*)>?(?:\s+"[^"]*")?\s*\)$)"));
    const auto match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return ContentBlock::Image{match.captured(1), match.captured(2)};
}

bool isTableRow(QStringView line) {
    return line.startsWith(u'|');
}

std::vector<QString> tableCells(QStringView line) {
    QStringView body = line.trimmed();
    if (body.startsWith(u'|'))
        body = body.mid(1);
    // A final "\|" is an escaped bar belonging to the last cell, not the border of the row.
    if (body.endsWith(u'|') && !body.endsWith(QStringLiteral("\\|")))
        body.chop(1);
    std::vector<QString> cells;
    QString cell;
    for (qsizetype i = 0; i < body.size(); ++i) {
        // The escape is resolved here: "| a | b\|c |" gives "a" and "b|c". A backslash before
        // another character stays in the cell.
        if (body[i] == u'\\' && i + 1 < body.size() && body[i + 1] == u'|') {
            cell += u'|';
            ++i;
        } else if (body[i] == u'|') {
            cells.push_back(cell.trimmed());
            cell.clear();
        } else {
            cell += body[i];
        }
    }
    // The last cell has no bar after it. Since it is pushed unconditionally, even a lone "|"
    // yields one empty cell, and a table has at least one column.
    cells.push_back(cell.trimmed());
    return cells;
}

// The line under a table's header: "| --- | :-: | --: |".
std::optional<std::vector<ContentBlock::TableAlignment>> alignmentRow(QStringView line) {
    if (!isTableRow(line))
        return std::nullopt;
    std::vector<ContentBlock::TableAlignment> alignments;
    for (const QString& cell : tableCells(line)) {
        const bool left = cell.startsWith(u':');
        const bool right = cell.endsWith(u':');
        QString dashes = cell;
        if (left)
            dashes.remove(0, 1);
        // A cell of just ":" counts as both left and right and is already empty by now; it then
        // fails the dash test below.
        if (right && !dashes.isEmpty())
            dashes.chop(1);
        if (dashes.isEmpty() || dashes.count(u'-') != dashes.size())
            return std::nullopt;
        using A = ContentBlock::TableAlignment;
        alignments.push_back(left && right ? A::center : left ? A::left : right ? A::right : A::none);
    }
    return alignments;
}

} // namespace

std::vector<ContentBlock> parseBlocks(QStringView markdown, std::optional<int> limit) {
    if (limit && *limit < 0)
        limit = 0;
    QStringView text = markdown;
    // The cut may fall inside a line or a code fence, so the last block can hold shortened text.
    if (limit)
        text = text.left(qMin<qsizetype>(text.size(), kCharactersPerBlock * *limit));

    std::vector<ContentBlock> blocks;
    // Comes before the test for empty text: a limit of 0 yields no blocks, not one empty block.
    if (limit && *limit == 0)
        return blocks;
    if (text.isEmpty()) {
        blocks.push_back({ContentBlock::Empty{}});
        return blocks;
    }

    const auto lines = text.split(u'\n');
    // At most a block a line: made in place, never moved as the list grows.
    blocks.reserve(std::size_t(limit ? std::min<qsizetype>(*limit, lines.size()) : lines.size()));
    const auto full = [&] { return limit && blocks.size() >= static_cast<std::size_t>(*limit); };
    const auto add = [&](ContentBlock::Value value) { blocks.push_back({std::move(value)}); };

    qsizetype i = 0;
    while (i < lines.size() && !full()) {
        QStringView line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();

        if (trimmed.isEmpty()) {
            // The whole run collapses into a single empty block.
            while (i < lines.size() && isBlank(lines[i]))
                ++i;
            add(ContentBlock::Empty{});
            continue;
        }
        if (trimmed.startsWith(QStringLiteral("```"))) {
            const QString language = trimmed.mid(3).trimmed().toString();
            QStringList code;
            ++i;
            // Lines up to the next one starting with a fence are taken unparsed, with their
            // indentation. When no fence follows, the code runs to the end of the text.
            while (i < lines.size() && !lines[i].trimmed().startsWith(QStringLiteral("```"))) {
                QStringView codeLine = lines[i];
                if (codeLine.endsWith(u'\r'))
                    codeLine.chop(1);
                code << codeLine.toString();
                ++i;
            }
            // May leave the position one past the end, which the loop condition allows for.
            ++i; // the closing fence (or the end of the text)
            add(ContentBlock::CodeBlock{
                code.join(u'\n'), language.isEmpty() ? std::nullopt : std::optional<QString>(language)});
            continue;
        }
        // The order matters: "- - -" also fits a bullet item, so the rule has to be tried first.
        if (auto h = heading(trimmed)) {
            add(*h);
        } else if (isHorizontalRule(trimmed)) {
            add(ContentBlock::HorizontalRule{});
        } else if (auto item = bulletItem(trimmed)) {
            add(ContentBlock::BulletItem{*item});
        } else if (auto n = numberedItem(trimmed)) {
            add(*n);
        } else if (trimmed.startsWith(u'>')) {
            // Consecutive quoted lines become one block apiece, and of ">> a" one mark is removed,
            // leaving "> a".
            add(ContentBlock::Blockquote{trimmed.mid(1).trimmed().toString()});
        } else if (auto picture = image(trimmed)) {
            add(*picture);
        } else if (isTableRow(trimmed) && i + 1 < lines.size() && alignmentRow(lines[i + 1].trimmed())) {
            // A row of bars opens a table only with an alignment row right below it; otherwise it
            // falls through to a paragraph.
            ContentBlock::Table table;
            table.headers = tableCells(trimmed);
            table.alignments = *alignmentRow(lines[i + 1].trimmed());
            // Headers set the width: with three headers and two marks the third column gets none,
            // and surplus marks are dropped.
            table.alignments.resize(table.headers.size(), ContentBlock::TableAlignment::none);
            i += 2;
            while (i < lines.size() && isTableRow(lines[i].trimmed())) {
                auto cells = tableCells(lines[i].trimmed());
                // Short rows are filled with empty cells and long ones cut, so that every row
                // matches the headers.
                cells.resize(table.headers.size());
                table.rows.push_back(std::move(cells));
                ++i;
            }
            add(std::move(table));
            // The position already stands on the first line after the table; the shared increment
            // below would skip it.
            continue;
        } else {
            // Neighbouring text lines are not joined: two lines give two paragraphs.
            add(ContentBlock::Paragraph{trimmed.toString()});
        }
        ++i;
    }
    return blocks;
}

} // namespace tarvik::widgets
