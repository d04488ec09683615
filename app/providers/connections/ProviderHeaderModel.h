#pragma once

#include "providers/connections/ProviderSheetModel.h"

#include "api/wire/ProviderRecords.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::providers {

// The provider a connection sheet is about: its id for the requests, and what the sheet's header
// draws.
struct SheetProvider {
    QString id;
    QString name;
    QString icon;
    QString color;
    std::optional<QString> logoUrl;
};

SheetProvider sheetProviderOf(const api::Provider& provider);

// A provider sheet that draws its provider in its header; `inputsChanged` tells of a new showing's.
class ProviderHeaderModel : public ProviderSheetModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString providerName READ providerName NOTIFY inputsChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY inputsChanged)
    Q_PROPERTY(QString providerColor READ providerColor NOTIFY inputsChanged)
    // The logo's address, or null for none (the icon is drawn instead).
    Q_PROPERTY(QVariant providerLogoUrl READ providerLogoUrl NOTIFY inputsChanged)

  public:
    using ProviderSheetModel::ProviderSheetModel;

    QString providerName() const { return provider().name; }
    QString providerIcon() const { return provider().icon; }
    QString providerColor() const { return provider().color; }
    QVariant providerLogoUrl() const;

  Q_SIGNALS:
    void inputsChanged();

  protected:
    // The provider of the current showing.
    virtual const SheetProvider& provider() const = 0;
};

} // namespace tarvik::providers
