#pragma once

#include <QString>
#include <QStringList>

namespace tarvik::model {

// User-perceived characters (grapheme clusters) of a text, in order.
QStringList graphemes(const QString& text);
qsizetype graphemeCount(const QString& text);
// The first `count` user-perceived characters.
QString firstGraphemes(const QString& text, qsizetype count);
// The first user-perceived character upper-cased by the default Unicode mapping, the rest unchanged.
QString capitalizedFirst(const QString& word);

} // namespace tarvik::model
