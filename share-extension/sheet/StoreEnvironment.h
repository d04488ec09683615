#pragma once

#include "api/APIEnvironment.h"

namespace tarvik::share {

class SharedDataService;

// The API client's view of the account, read from the account store at each request. The share
// program never renews a sign-in: a refused token stays refused.
class StoreEnvironment final : public api::APIEnvironment {
  public:
    explicit StoreEnvironment(const SharedDataService& store)
        : m_store(store) {}
    QString currentServerURL() const override;
    std::optional<QString> currentToken() const override;
    QCoro::Task<bool> renewSignIn() override;

  private:
    const SharedDataService& m_store;
};

} // namespace tarvik::share
