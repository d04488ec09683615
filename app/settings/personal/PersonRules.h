#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik::settings::personal::rules {

// The most user-perceived characters a draft holds.
inline constexpr int kLimit = 4000;

// The suggested lines, in order.
const QStringList& allIdeas();

// The row's text: "Not set. ..." for absent or empty rules; else the lines (every line-break kind
// splits, CR LF once), empty ones dropped, each trimmed of spaces and tabs, joined by "  ·  ".
QString summary(const std::optional<QString>& rules);
// Trimmed draft differs from the rules (absent rules are the empty text).
bool hasChanges(const QString& draft, const std::optional<QString>& rules);
// User-perceived characters.
int characterCount(const QString& text);
// The first `limit` characters when the text is longer; nothing when it fits.
std::optional<QString> cutToLimit(const QString& text, int limit = kLimit);
// The ideas whose text without its full stop the draft does not contain (no case).
QStringList availableIdeas(const QString& draft);
// The trimmed draft, a line feed and the idea; only the idea for a blank draft.
QString addIdea(const QString& draft, const QString& idea);

} // namespace tarvik::settings::personal::rules
