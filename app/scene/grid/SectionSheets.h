#pragma once

#include "model/assets/Asset.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvik::scene::grid {

// The sheets a section presents and the cell each shows: the detail sheet (with the list item and
// the focus it opened with) and the cell sheets (code, versions, facts, share). Each opening gets an
// id of its own, so a sheet opened again for the same cell is a new sheet to the view. Knows cells
// by id only: the section looks them up and hands the record to the context.
class SectionSheets {
  public:
    static constexpr int kSheetCount = 4;

    struct Detail {
        QString id;
        QString assetId;
        QString itemId;
        bool autoFocus = false;
    };

    void openDetail(const QString& assetId, const QString& itemId, bool autoFocus);
    // False when no detail sheet was open.
    bool closeDetail();
    const std::optional<Detail>& detail() const { return m_detail; }

    // False, changing nothing, for a sheet index out of range.
    bool open(int sheet, const QString& assetId);
    // False when that sheet was not open (or the index is out of range).
    bool close(int sheet);
    // The cell a sheet shows, or none.
    std::optional<QString> assetOf(int sheet) const;

    // The contexts the views bind to, for the cell the sheet shows (looked up by the caller) in the
    // section's scene.
    QVariant detailContext(const model::Asset& asset, const QString& sceneId) const;
    QVariant sheetContext(int sheet, const model::Asset& asset, const QString& sceneId) const;

  private:
    static bool inRange(int sheet) { return sheet >= 0 && sheet < kSheetCount; }

    std::optional<Detail> m_detail;
    std::optional<QString> m_sheetAssets[kSheetCount];
    QString m_sheetIds[kSheetCount];
};

} // namespace tarvik::scene::grid
