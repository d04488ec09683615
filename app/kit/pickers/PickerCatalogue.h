#pragma once

#include <QString>
#include <QUuid>

#include <vector>

namespace tarvik::kit {

// A named group of symbol names, as the icon picker shows it.
struct PickerCategory {
    QUuid id;
    QString name;
    std::vector<QString> icons;
};

// The search of the icon picker. An empty text keeps the catalogue as it is; otherwise the text,
// lower-cased and not trimmed, keeps every symbol whose lower-cased name contains it, and every
// symbol of a category whose lower-cased name contains it. Categories left empty are dropped; kept
// ones are new groups (fresh ids), in catalogue order.
std::vector<PickerCategory> filterCategories(const std::vector<PickerCategory>& categories,
                                             const QString& searchText);
// The kept symbols of all filtered categories in one list (a name kept twice is listed twice);
// empty for an empty search.
std::vector<QString> searchResults(const std::vector<PickerCategory>& categories, const QString& searchText);

// One row of the icon picker's scroll area, which builds its rows only as they scroll into view.
struct PickerRow {
    enum class Kind {
        tileStyle, // the tile-style cards
        title,     // a category's name (`text`)
        count,     // the number of search results (`count`)
        tiles,     // up to one grid row of symbols (`names`)
        noResults, // "No symbols found"
    };
    Kind kind = Kind::title;
    QString text;
    int count = 0;
    std::vector<QString> names;
};

// The rows of the icon picker for a catalogue and a search text. An empty search gives the tile
// styles (when offered) and then every category's name followed by its symbols, `columns` to a row;
// any other text gives the count and the flat results in rows, or only "No symbols found".
std::vector<PickerRow> pickerRows(const std::vector<PickerCategory>& categories, const QString& searchText,
                                  bool offersTileStyle, int columns = 5);

// A named palette of the tint picker: six-digit hex texts without "#".
struct TintPalette {
    QString name;
    std::vector<QString> colors;
};
// "Vibrant", "Nature", "Muted", "Deep", six colours each; built once.
const std::vector<TintPalette>& tintPalettes();

} // namespace tarvik::kit
