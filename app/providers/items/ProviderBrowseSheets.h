#pragma once

#include "api/wire/ProviderRecords.h"

#include <QString>
#include <QVariant>

#include <map>
#include <optional>

namespace tarvik::providers {

// The sheets a provider page opens and what each is opened with: which of them is shown, the item
// form's mode and the type, account and parent it makes an item for, and the OAuth names a sign-in
// uses. It holds state only; the page says when it changed.
class ProviderBrowseSheets {
  public:
    enum class Sheet { connection, oauth, deviceAuth, qrScan, form, fileImporter };

    // How an item form opens: for a new item, or to edit one with its values.
    struct FormMode {
        bool edit = false;
        QString id;
        std::map<QString, QString> values;
    };

    bool isShown(Sheet sheet) const { return flag(sheet); }
    // Shows or hides a sheet; true when that changed.
    bool setShown(Sheet sheet, bool shown);

    // The item form, for an item of `typeOverride` (or the page's type) under these account and
    // parent ids.
    void openForm(std::optional<QString> typeOverride, std::optional<QString> accountId,
                  std::optional<QString> parentId, FormMode mode);
    // The form went: its type, account and parent are forgotten.
    void closeForm();
    void setFormTypeOverride(std::optional<QString> id) { m_formTypeOverride = std::move(id); }
    // A new item goes under the chosen parent: as its account when the type's parent is an account,
    // else as its parent cell.
    void setFormParent(const api::ProviderAssetType* type, const std::optional<QString>& parentId);
    void clearFormParent();
    void setOAuthNames(QString provider, QString service);

    const FormMode& formMode() const { return m_formMode; }
    void resetFormMode() { m_formMode = FormMode{}; }
    const std::optional<QString>& formTypeOverride() const { return m_formTypeOverride; }
    const std::optional<QString>& formAccountOverride() const { return m_formAccountOverride; }
    const std::optional<QString>& formParentOverride() const { return m_formParentOverride; }
    const std::optional<QString>& oauthProvider() const { return m_oauthProvider; }
    const std::optional<QString>& oauthService() const { return m_oauthService; }
    QVariantMap formInitialValues() const;
    // The provider as the OAuth sheet reads it: with the OAuth name the sign-in chose.
    QVariant oauthProviderRecord(const api::Provider& provider) const;

  private:
    bool& flag(Sheet sheet);
    bool flag(Sheet sheet) const { return const_cast<ProviderBrowseSheets*>(this)->flag(sheet); }

    bool m_showConnection = false;
    bool m_showOAuth = false;
    bool m_showDeviceAuth = false;
    bool m_showQRScan = false;
    bool m_showForm = false;
    bool m_showFileImporter = false;
    FormMode m_formMode;
    std::optional<QString> m_formTypeOverride;
    std::optional<QString> m_formAccountOverride;
    std::optional<QString> m_formParentOverride;
    std::optional<QString> m_oauthProvider;
    std::optional<QString> m_oauthService;
};

} // namespace tarvik::providers
