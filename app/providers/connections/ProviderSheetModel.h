#pragma once

#include "providers/connections/ProviderSheets.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::providers {

// What a provider sheet's model is built on: the services it was made with, or else (made by QML,
// with no services of its own) those the composition root installed in ProviderSheets, looked up
// at each use.
class ProviderSheetModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

  public:
    explicit ProviderSheetModel(QObject* parent = nullptr);
    // None: the installed services, as without.
    ProviderSheetModel(std::optional<ProviderSheetServices> services, QObject* parent);

  protected:
    const std::optional<ProviderSheetServices>& services() const;
    // Opens an address through the services' opener, when there is one.
    void openURL(const QUrl& url) const;

  private:
    std::optional<ProviderSheetServices> m_ownServices;
};

} // namespace tarvik::providers
