#pragma once

#include "ProviderDefinition.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <stdexcept>
#include <vector>

namespace tarvik::model {

// A failure whose text is fit to show the user ("Invalid response from server").
class UserFacingError : public std::runtime_error {
  public:
    explicit UserFacingError(const QString& description)
        : std::runtime_error(description.toStdString())
        , m_description(description) {}
    const QString& description() const { return m_description; }

  private:
    QString m_description;
};

// Where the asset type registry gets the server's provider definitions: the API client's
// "/api/asset-types" request. Failures are thrown: a UserFacingError (or another exception whose
// what() is the description), or the DecodingError of a body that does not read.
class AssetTypeSource {
  public:
    virtual ~AssetTypeSource() = default;
    virtual QCoro::Task<std::vector<ProviderDefinition>> fetchAssetTypes() = 0;
};

} // namespace tarvik::model
