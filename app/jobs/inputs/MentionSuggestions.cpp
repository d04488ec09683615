/*
 * Finds an unfinished @mention at the end of a text, ranks the candidates for it and replaces it
 * with the one chosen. mentionQueryRange decides whether there is a query at all, and applyMention
 * calls it again on the text it is given. MentionSuggestionsModel holds the rows on show and a
 * highlight that wraps round; it does no filtering itself and takes its rows through setRows.
 * Positions are in UTF-16 units, but the text is examined by whole graphemes.
 */
#include "MentionSuggestions.h"

#include <QTextBoundaryFinder>

namespace tarvik::jobs::inputs {

using namespace Qt::Literals::StringLiterals;

QString MentionCandidate::id() const {
    // The prefix keeps an agent and a person with the same username apart.
    return (isAgent ? u"agent:"_s : u"person:"_s) + username;
}

namespace {

// The user-perceived characters of the text, as (start, length) in UTF-16 units.
std::vector<TextRange> graphemes(const QString& text) {
    std::vector<TextRange> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (true) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        if (next > start)
            out.push_back({start, next - start});
        start = next;
    }
    return out;
}

char32_t firstCodePoint(const QString& text, const TextRange& r) {
    const QChar c = text.at(r.location);
    // A character outside the 16-bit range takes two units, which are joined so that the letter
    // tests see the real code point.
    if (c.isHighSurrogate() && r.length > 1)
        return QChar::surrogateToUcs4(c, text.at(r.location + 1));
    return c.unicode();
}

bool isMentionCharacter(char32_t c) {
    return QChar::isLetterOrNumber(c) || c == U'.' || c == U'_' || c == U'-';
}

bool opensMention(char32_t c) {
    return QChar::isSpace(c) || c == U'(' || c == U'[' || c == U'{' || c == U'"' || c == U'\'';
}

} // namespace

std::optional<TextRange> mentionQueryRange(const QString& text) {
    // Only the last "@" counts. "hi @an" gives location 3 and length 3; "me@an" gives nothing,
    // because "e" can't stand before a mention; a lone "@" gives length 1, a query with no letters
    // yet.
    const qsizetype at = text.lastIndexOf(u'@');
    if (at < 0)
        return std::nullopt;
    const auto chars = graphemes(text);
    // The character that holds the "@" must be the "@" alone.
    std::size_t i = 0;
    // Stops at the character that contains the "@". If a combining mark is attached to it, its
    // length is over 1 and the text holds no mention.
    while (i < chars.size() && chars[i].location + chars[i].length <= at)
        ++i;
    if (i == chars.size() || chars[i].location != at || chars[i].length != 1)
        return std::nullopt;
    if (i > 0 && !opensMention(firstCodePoint(text, chars[i - 1])))
        return std::nullopt;
    for (std::size_t k = i + 1; k < chars.size(); ++k)
        if (!isMentionCharacter(firstCodePoint(text, chars[k])))
            return std::nullopt;
    return TextRange{at, text.size() - at};
}

std::vector<MentionCandidate> filterMentionCandidates(const std::vector<MentionCandidate>& candidates,
                                                      const QString& query, std::size_t limit) {
    const QString q = query.toLower();
    std::vector<std::pair<int, const MentionCandidate*>> ranked;
    for (const MentionCandidate& c : candidates) {
        int rank = 1;
        if (!q.isEmpty()) {
            const QString username = c.username.toLower();
            const QString name = c.name.toLower();
            if (username.startsWith(q) || name.startsWith(q))
                rank = 3;
            else if (username.contains(q) || name.contains(q))
                rank = 2;
            else
                continue;
        }
        ranked.emplace_back(rank, &c);
    }
    // A stable sort keeps the caller's order within a rank. For "an", the usernames joan, anna and
    // andy, ranked 2, 3 and 3, come out as anna, andy, joan.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<MentionCandidate> out;
    for (std::size_t i = 0; i < ranked.size() && i < limit; ++i)
        out.push_back(*ranked[i].second);
    return out;
}

QString applyMention(const QString& text, const MentionCandidate& candidate) {
    const auto range = mentionQueryRange(text);
    if (!range)
        return text;
    // The range reaches to the end of the text, so nothing after it is lost: "hi @an" with the
    // username "anna" becomes "hi @anna ", ready for the next word.
    return text.left(range->location) + u'@' + candidate.username + u' ';
}

MentionSuggestionsModel::MentionSuggestionsModel(QObject* parent)
    : QAbstractListModel(parent) {}

int MentionSuggestionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant MentionSuggestionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const MentionCandidate& c = m_rows[std::size_t(index.row())];
    switch (role) {
    case UsernameRole:
        return c.username;
    case NameRole:
        return c.name;
    case AvatarUrlRole:
        return c.avatarUrl.value_or(QString());
    case IsAgentRole:
        return c.isAgent;
    case SubtitleRole:
        return c.isAgent ? u"asks the agent"_s : u"@"_s + c.username;
    case InitialRole: {
        // Takes a whole grapheme, so a combining accent or a surrogate pair is not cut off.
        const auto chars = graphemes(c.name);
        return chars.empty() ? QString() : c.name.mid(chars.front().location, chars.front().length).toUpper();
    }
    case HighlightedRole:
        return index.row() == m_highlighted;
    default:
        return {};
    }
}

QHash<int, QByteArray> MentionSuggestionsModel::roleNames() const {
    return {{UsernameRole, "username"},      {NameRole, "name"},         {AvatarUrlRole, "avatarUrl"},
            {IsAgentRole, "isAgent"},        {SubtitleRole, "subtitle"}, {InitialRole, "initial"},
            {HighlightedRole, "highlighted"}};
}

void MentionSuggestionsModel::setRows(std::vector<MentionCandidate> rows) {
    if (rows == m_rows)
        return;
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    const bool moved = m_highlighted != 0;
    // Changed inside the model reset, so views don't meet the old highlight with the new rows; the
    // signals follow once both are in place.
    m_highlighted = 0;
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
    if (moved)
        Q_EMIT highlightedRowChanged();
}

bool MentionSuggestionsModel::moveHighlight(int delta) {
    if (m_rows.empty())
        return false;
    const int n = count();
    // Adding n turns the negative remainder C++ can give into a valid row: with 3 rows, row 0 and
    // delta -1, -1 % 3 is -1, and adding 3 gives row 2.
    const int next = ((m_highlighted + delta) % n + n) % n;
    if (next == m_highlighted)
        return true;
    const int previous = m_highlighted;
    m_highlighted = next;
    Q_EMIT dataChanged(index(previous), index(previous), {HighlightedRole});
    Q_EMIT dataChanged(index(next), index(next), {HighlightedRole});
    Q_EMIT highlightedRowChanged();
    return true;
}

std::optional<MentionCandidate> MentionSuggestionsModel::highlighted() const {
    if (m_rows.empty())
        return std::nullopt;
    // The index is in range because setRows returns the highlight to 0 and moveHighlight wraps
    // within the row count.
    return m_rows[std::size_t(m_highlighted)];
}

void MentionSuggestionsModel::pick(int row) {
    if (row >= 0 && row < count())
        Q_EMIT picked(m_rows[std::size_t(row)]);
}

} // namespace tarvik::jobs::inputs
