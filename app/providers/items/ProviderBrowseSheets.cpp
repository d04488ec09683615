/*
 * Holds which sheets are shown and the values the item form and the OAuth sheet open with. Reads
 * and writes of the shown state meet in flag, though openForm and closeForm set the form's member
 * directly. openForm replaces the type, account, parent and mode together, setFormParent can then
 * move the chosen parent between the account and parent ids, and closeForm drops all but the mode.
 */
#include "providers/items/ProviderBrowseSheets.h"

#include "providers/connections/ProviderRecord.h"
#include "providers/items/ItemRules.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

// Returns a reference, so setShown can write through it; the const overload casts to reach it, so
// nothing may be modified here.
bool& ProviderBrowseSheets::flag(Sheet sheet) {
    switch (sheet) {
    case Sheet::connection:
        return m_showConnection;
    case Sheet::oauth:
        return m_showOAuth;
    case Sheet::deviceAuth:
        return m_showDeviceAuth;
    case Sheet::qrScan:
        return m_showQRScan;
    case Sheet::form:
        return m_showForm;
    // Leaves the switch for the shared return below, which also gives the function a result after
    // the last case.
    case Sheet::fileImporter:
        break;
    }
    return m_showFileImporter;
}

bool ProviderBrowseSheets::setShown(Sheet sheet, bool shown) {
    bool& shownNow = flag(sheet);
    if (shownNow == shown)
        return false;
    shownNow = shown;
    return true;
}

void ProviderBrowseSheets::openForm(std::optional<QString> typeOverride, std::optional<QString> accountId,
                                    std::optional<QString> parentId, FormMode mode) {
    // All four are overwritten, so an empty optional also clears what an earlier opening left.
    m_formTypeOverride = std::move(typeOverride);
    m_formAccountOverride = std::move(accountId);
    m_formParentOverride = std::move(parentId);
    m_formMode = std::move(mode);
    m_showForm = true;
}

// The mode stays as it was until resetFormMode or the next openForm.
void ProviderBrowseSheets::closeForm() {
    m_showForm = false;
    m_formTypeOverride.reset();
    clearFormParent();
}

void ProviderBrowseSheets::setFormParent(const api::ProviderAssetType* type,
                                         const std::optional<QString>& parentId) {
    // At most one of the two ids stays set; a null type, or one without a parent type, clears
    // both.
    if (type && type->parentType) {
        if (rules::parentTypeId(type) == u"account"_s) {
            m_formAccountOverride = parentId;
            m_formParentOverride.reset();
        } else {
            m_formAccountOverride.reset();
            m_formParentOverride = parentId;
        }
    } else {
        clearFormParent();
    }
}

void ProviderBrowseSheets::clearFormParent() {
    m_formAccountOverride.reset();
    m_formParentOverride.reset();
}

void ProviderBrowseSheets::setOAuthNames(QString provider, QString service) {
    m_oauthProvider = std::move(provider);
    m_oauthService = std::move(service);
}

QVariantMap ProviderBrowseSheets::formInitialValues() const {
    QVariantMap out;
    for (const auto& [key, value] : m_formMode.values)
        out.insert(key, value);
    return out;
}

QVariant ProviderBrowseSheets::oauthProviderRecord(const api::Provider& provider) const {
    // Works on a copy, so the caller's record keeps its own OAuth name.
    api::Provider named = provider;
    if (m_oauthProvider)
        named.oauthProvider = m_oauthProvider;
    return providerToVariant(named);
}

} // namespace tarvik::providers
