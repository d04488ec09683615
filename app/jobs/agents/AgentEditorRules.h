#pragma once

#include "model/assets/Agent.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::jobs::agents {

// One account that can pay for an agent's model calls.
struct AccountOption {
    QString id;
    QString name;
    bool isManaged = false;
    friend bool operator==(const AccountOption&, const AccountOption&) = default;
};

struct ModelGroup {
    QString providerId;
    model::ModelProviderMeta meta;
    std::vector<model::ModelCatalogEntry> models;
};

namespace editor {

// The identifier the server files an agent under, from its trimmed name: lower-cased, spaces made
// "-", everything but a-z, 0-9 and "-" dropped ("Code Reviewer" gives "code-reviewer"; a name
// without ASCII letters or digits gives ""). The server owns this rule; renaming changes the id.
QString agentIdentifier(const QString& trimmedName);
// Spaces and tabs trimmed at both ends, line breaks kept.
QString trimSpaces(const QString& text);
// The cost tier of the first built-in agent on `modelId` ("$" when it has none, or none matches).
QString costTier(const std::vector<model::Agent>& builtIns, const QString& modelId);
// "model", and "account_asset_id": the chosen account, else "default_<provider>", else left out.
std::map<QString, QString> executorParams(const QString& modelId, const std::optional<QString>& accountId,
                                          const std::optional<QString>& provider);
// The provider of a model: its catalogue entry's, else a provider id p of `meta` with the model id
// starting "p/", else none.
std::optional<QString> providerOf(const QString& modelId,
                                  const std::vector<model::ModelCatalogEntry>& catalog,
                                  const std::map<QString, model::ModelProviderMeta>& meta);
// The catalogue by provider, in order of first appearance; providers without display data left out.
std::vector<ModelGroup> modelGroups(const std::vector<model::ModelCatalogEntry>& catalog,
                                    const std::map<QString, model::ModelProviderMeta>& meta);
// "200K", "999K", "0K", "1M", "1.5M", "1.0M" (for 1,048,576).
QString formatContextWindow(qint64 tokens);
// Managed accounts first, then by name in plain code-point order; equal names keep their order.
void sortAccounts(std::vector<AccountOption>& accounts);
// The entries the catalogue falls back to: one per built-in agent with a "model", as "anthropic".
std::vector<model::ModelCatalogEntry> fallbackCatalog(const std::vector<model::Agent>& builtIns);

} // namespace editor
} // namespace tarvik::jobs::agents
