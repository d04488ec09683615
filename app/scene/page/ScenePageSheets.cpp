/*
 * Keeps the state of the scene page's sheets, one flag or optional per sheet, and derives from it
 * which one is presented. Several can be set at once: presentedSheet() picks the first in a fixed
 * order, and dismiss() clears along that same order, so closing one can bring the next into view.
 * Changes to the sheets are announced through changed(), while the item form has its own state and
 * itemFormChanged(). A follow-up left by the asset browser waits here until dismiss() closes the
 * browser and returns it to the caller.
 */
#include "scene/page/ScenePageSheets.h"

#include "providers/connections/ProviderRecord.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

// The order of these tests is the precedence of the sheets and has to match the chain in
// dismiss(); otherwise closing would clear a sheet other than the one on show.
QString ScenePageSheets::presentedSheet() const {
    if (m_assetBrowserSheet)
        return u"assetBrowser"_s;
    if (m_showingAllJobs)
        return u"allJobs"_s;
    if (m_showingSettings)
        return u"settings"_s;
    if (m_editingWidgetAsset)
        return u"widgetEdit"_s;
    if (m_transferElsewhere)
        return u"transfer"_s;
    if (m_sceneTimeline)
        return u"timeline"_s;
    return {};
}

// Each name comes back from presentedSheet() only while its state is set, which is what allows the
// optionals below to be dereferenced without another test.
QString ScenePageSheets::presentedSheetTitle(const QString& sceneName) const {
    const QString sheet = presentedSheet();
    if (sheet == u"assetBrowser"_s)
        return m_assetBrowserSheet->provider ? u"Add from "_s + *m_assetBrowserSheet->provider
                                             : u"Add to scene"_s;
    if (sheet == u"allJobs"_s)
        return u"All jobs"_s;
    if (sheet == u"settings"_s)
        return sceneName;
    if (sheet == u"widgetEdit"_s)
        return m_editingWidgetAsset->name;
    // Moving a cell named Plan gives "Move Plan to"; the target scene is not part of the heading.
    if (sheet == u"transfer"_s)
        return (m_transferElsewhere->mode == api::AssetTransferMode::copy ? u"Copy "_s : u"Move "_s) +
               m_transferElsewhere->asset.name + u" to"_s;
    if (sheet == u"timeline"_s)
        return u"History"_s;
    return {};
}

// Each call makes a fresh id, so asking twice for the same provider still yields two distinct
// requests.
void ScenePageSheets::presentAssetBrowser(std::optional<QString> provider) {
    m_assetBrowserSheet = AssetBrowserSheet{QUuid::createUuid(), std::move(provider)};
    Q_EMIT changed();
}

// Only stores the request and emits nothing; a second call before the browser closes replaces the
// first.
void ScenePageSheets::setBrowserFollowUp(FollowUp followUp, const std::optional<model::Asset>& cell) {
    m_browserFollowUp = followUp;
    m_followUpCell = cell;
}

void ScenePageSheets::showAllJobs() {
    m_showingAllJobs = true;
    Q_EMIT changed();
}

void ScenePageSheets::closeAllJobs() {
    m_showingAllJobs = false;
    Q_EMIT changed();
}

void ScenePageSheets::setShowingSettings(bool on) {
    if (m_showingSettings == on)
        return;
    m_showingSettings = on;
    Q_EMIT changed();
}

// Any focus request is dropped before the cell is set, so a sheet opened this way does not take
// focus by itself.
void ScenePageSheets::editCell(const model::Asset& cell) {
    m_autoFocusEditingAssetId.reset();
    setEditingWidgetAsset(cell);
}

bool ScenePageSheets::editingAutoFocus() const {
    return m_editingWidgetAsset && m_autoFocusEditingAssetId == m_editingWidgetAsset->id;
}

// Compares ids, not cells: setting a newer copy of the same cell leaves the focus request alone.
// Going from cell A to B keeps a request for B but drops one for A, and closing the sheet drops
// either.
void ScenePageSheets::setEditingWidgetAsset(std::optional<model::Asset> cell) {
    const auto oldId = m_editingWidgetAsset ? std::optional<QString>(m_editingWidgetAsset->id) : std::nullopt;
    m_editingWidgetAsset = std::move(cell);
    const auto newId = m_editingWidgetAsset ? std::optional<QString>(m_editingWidgetAsset->id) : std::nullopt;
    if (oldId != newId && !(newId && newId == m_autoFocusEditingAssetId))
        m_autoFocusEditingAssetId.reset(); // a focus request lasts while its cell's sheet shows
    Q_EMIT changed();
}

void ScenePageSheets::openTransfer(const model::Asset& cell, api::AssetTransferMode mode) {
    m_transferElsewhere = TransferElsewhereRequest{QUuid::createUuid(), cell, mode};
    Q_EMIT changed();
}

// The request is moved out before changed() is emitted, so listeners already find the sheet
// closed. A second call returns nothing and emits nothing.
std::optional<ScenePageSheets::TransferElsewhereRequest> ScenePageSheets::takeTransfer() {
    if (!m_transferElsewhere)
        return std::nullopt;
    auto request = std::exchange(m_transferElsewhere, std::nullopt);
    Q_EMIT changed();
    return request;
}

void ScenePageSheets::openTimeline(const QString& sceneId) {
    m_sceneTimeline = TimelineContext{std::nullopt, sceneId};
    Q_EMIT changed();
}

std::optional<ScenePageSheets::BrowserFollowUp> ScenePageSheets::dismiss() {
    if (m_assetBrowserSheet) {
        m_assetBrowserSheet.reset();
        Q_EMIT changed();
        // The browser's follow-up runs once it has closed.
        if (!m_browserFollowUp)
            return std::nullopt;
        // Moving from the optional leaves it engaged with a moved-from cell, hence the explicit
        // reset below; without it a stale cell would stay behind.
        BrowserFollowUp followUp{*m_browserFollowUp, std::move(m_followUpCell)};
        m_browserFollowUp.reset();
        m_followUpCell.reset();
        return followUp;
    }
    // One sheet is cleared per call. With both the job list and the settings set, the first call
    // closes the list and the second the settings.
    if (m_showingAllJobs)
        m_showingAllJobs = false;
    else if (m_showingSettings)
        m_showingSettings = false;
    else if (m_editingWidgetAsset)
        setEditingWidgetAsset(std::nullopt);
    else if (m_transferElsewhere)
        m_transferElsewhere.reset();
    else if (m_sceneTimeline)
        m_sceneTimeline.reset();
    Q_EMIT changed();
    return std::nullopt;
}

void ScenePageSheets::openItemForm(itemedit::WidgetItemEditContext context) {
    m_editingWidgetItemContext = std::move(context);
    Q_EMIT itemFormChanged();
}

bool ScenePageSheets::closeItemForm() {
    if (!m_editingWidgetItemContext)
        return false;
    m_editingWidgetItemContext.reset();
    Q_EMIT itemFormChanged();
    return true;
}

QVariant ScenePageSheets::editingWidgetItem(const QString& worldId, const QString& sceneId) const {
    if (!m_editingWidgetItemContext)
        return {};
    const auto& c = *m_editingWidgetItemContext;
    QVariantMap values;
    for (const auto& [key, value] : c.existingFields)
        values.insert(key, value);
    // An absent id becomes an invalid QVariant, which keeps it distinct from an empty string.
    auto optional = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    return QVariantMap{{u"id"_s, c.id},
                       {u"provider"_s, providers::providerToVariant(c.provider)},
                       {u"assetType"_s, providers::assetTypeToVariant(c.assetType)},
                       {u"orgId"_s, worldId},
                       {u"sceneId"_s, sceneId},
                       {u"itemId"_s, c.itemId},
                       {u"accountId"_s, optional(c.accountId)},
                       {u"parentId"_s, optional(c.parentId)},
                       {u"values"_s, values}};
}

} // namespace tarvik::scene
