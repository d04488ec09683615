/*
 * Trims by moving two indexes inward until each meets a character to keep; an empty or all-blank
 * name leaves them equal and gives an empty string.
 */
#include "settings/worlds/WorldNames.h"

namespace tarvik::settings::worlds {

QString trimmedWorldName(const QString& name) {
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && blank(name.at(start)))
        ++start;
    while (end > start && blank(name.at(end - 1)))
        --end;
    return name.mid(start, end - start);
}

} // namespace tarvik::settings::worlds
