#pragma once

#include "ComposerTextInputModel.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::jobs::inputs {

// Someone to mention: a person, or an agent.
struct MentionCandidate {
    QString username; // inserted after "@"
    QString name;
    std::optional<QString> avatarUrl;
    bool isAgent = false;

    // "agent:<username>" or "person:<username>".
    QString id() const;
    friend bool operator==(const MentionCandidate&, const MentionCandidate&) = default;
};

// The mention being typed at the end of the text: from its "@" to the end, when the last "@" starts
// the text or follows white space or one of ( [ { " ' and only letters, numbers, ".", "_" and "-"
// follow it. Characters are whole user-perceived characters; the range is in UTF-16 units.
std::optional<TextRange> mentionQueryRange(const QString& text);

// Candidates whose username or name begins with the query (case-insensitively) first, then those
// that contain it, each group in input order, cut to `limit`; an empty query keeps them all.
std::vector<MentionCandidate> filterMentionCandidates(const std::vector<MentionCandidate>& candidates,
                                                      const QString& query, std::size_t limit);

// The text with the mention being typed replaced by "@<username> "; the text unchanged without one.
QString applyMention(const QString& text, const MentionCandidate& candidate);

// The rows of the suggestion list. One row is highlighted: the first when the rows change, then
// the one the arrow keys move to; Return picks it.
class MentionSuggestionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composer")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int highlightedRow READ highlightedRow NOTIFY highlightedRowChanged)

  public:
    enum Roles {
        UsernameRole = Qt::UserRole + 1,
        NameRole,
        AvatarUrlRole, // "" when none
        IsAgentRole,
        SubtitleRole,    // "asks the agent" or "@<username>"
        InitialRole,     // the name's first character, upper-cased
        HighlightedRole, // the highlighted row
    };

    explicit MentionSuggestionsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const std::vector<MentionCandidate>& rows() const { return m_rows; }
    void setRows(std::vector<MentionCandidate> rows);

    int highlightedRow() const { return m_highlighted; }
    // Moves the highlight by `delta` rows, wrapping around; false without rows.
    bool moveHighlight(int delta);
    // The highlighted candidate; none without rows.
    std::optional<MentionCandidate> highlighted() const;

    // A click on a row.
    Q_INVOKABLE void pick(int row);

  Q_SIGNALS:
    void countChanged();
    void highlightedRowChanged();
    void picked(const tarvik::jobs::inputs::MentionCandidate& candidate);

  private:
    std::vector<MentionCandidate> m_rows;
    int m_highlighted = 0;
};

} // namespace tarvik::jobs::inputs
