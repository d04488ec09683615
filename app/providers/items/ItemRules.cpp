/*
 * Answers an item browser's questions about a provider's records: a type's parent, the cells that
 * belong to it, what is already added, the texts to show and the way to create something new. A
 * cell's type reads "provider/type", taken apart by splitCellType and built by cellTypeFor, while
 * parentTypeId cuts a dotted parent type down before findType looks it up. Pointers returned by
 * findType, parentCells, accountCreate and cellForRemoval lead into the caller's records, which
 * must outlive them.
 */
#include "providers/items/ItemRules.h"

#include "providers/PluralNames.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers::rules {

const api::ProviderAssetType* findType(const api::Provider& provider, const QString& typeId) {
    for (const auto& type : provider.assetTypes) {
        if (type.id == typeId)
            return &type;
    }
    return nullptr;
}

QString parentTypeId(const api::ProviderAssetType* type) {
    if (!type || !type->parentType)
        return {};
    const QString& parent = *type->parentType;
    // A dotted parent counts by its last piece: "mail.folder" gives "folder". Dots alone give the
    // same empty result as having no parent, so callers that must tell these apart test parentType
    // as well.
    if (!parent.contains(u'.'))
        return parent;
    const QStringList pieces = parent.split(u'.', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.last();
}

namespace {

QString capitalisedWords(const QString& text) {
    // Lowering everything first makes "DATA source" come out as "Data Source". Only white space
    // starts a new word, so "data_source" becomes "Data_source".
    QString out = text.toLower();
    bool atStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            atStart = true;
        } else if (atStart) {
            c = c.toUpper();
            atStart = false;
        }
    }
    return out;
}

} // namespace

QString parentTypeTitle(const api::Provider& provider, const api::ProviderAssetType* type) {
    if (!type || !type->parentType)
        return u"Parent"_s;
    const QString id = parentTypeId(type);
    if (const auto* parent = findType(provider, id))
        return parent->name;
    return capitalisedWords(id);
}

QString parentTypeIcon(const api::Provider& provider, const api::ProviderAssetType* type) {
    const QString id = parentTypeId(type);
    if (type && type->parentType) {
        if (const auto* parent = findType(provider, id))
            return parent->icon;
    }
    return u"folder.badge.plus"_s;
}

std::optional<std::pair<QString, QString>> splitCellType(const std::optional<QString>& type) {
    if (!type)
        return std::nullopt;
    // Splits at the first slash, so "mail/a/b" gives "mail" and "a/b". Text without a slash has no
    // parts, and the filters below pass such a cell over.
    const qsizetype slash = type->indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    return std::pair(type->left(slash), type->mid(slash + 1));
}

std::vector<const model::Asset*> parentCells(const api::Provider& provider,
                                             const api::ProviderAssetType* type,
                                             const std::vector<model::Asset>& cells) {
    std::vector<const model::Asset*> out;
    if (!type || !type->parentType)
        return out;
    const QString parent = parentTypeId(type);
    for (const auto& cell : cells) {
        const auto parts = splitCellType(cell.type);
        // Both halves must match, so a cell of another provider with the same local type is no
        // parent here. For provider "mail" and parent "mail.folder" the cell's type must be
        // "mail/folder".
        if (parts && parts->first == provider.id && parts->second == parent)
            out.push_back(&cell);
    }
    return out;
}

std::vector<QString> databaseIds(const api::Provider& provider, const std::vector<model::Asset>& cells) {
    std::vector<QString> out;
    for (const auto& cell : cells) {
        const auto parts = splitCellType(cell.type);
        if (parts && parts->first == provider.id && parts->second == u"database"_s && cell.externalId)
            out.push_back(*cell.externalId);
    }
    return out;
}

bool isAccountParent(const api::ProviderAssetType* type, const std::vector<api::AccountOption>& accounts) {
    return type && type->parentType && parentTypeId(type) == u"account"_s && !accounts.empty();
}

QSet<QString> addedItemKeys(const QString& providerId, const std::vector<model::Asset>& cells) {
    QSet<QString> keys;
    for (const auto& cell : cells) {
        const auto parts = splitCellType(cell.type);
        if (!parts || parts->first != providerId)
            continue;
        // Enters the cell under each form of its id. Cell "7" of provider "mail" with the external
        // id "x9" gives "7", "x9" and "mail:7".
        keys.insert(cell.id);
        if (cell.externalId)
            keys.insert(*cell.externalId);
        keys.insert(providerId + u':' + cell.id);
    }
    return keys;
}

const model::AssetTypeCreate* accountCreate(const api::Provider& provider) {
    const auto* account = findType(provider, u"account"_s);
    if (!account || !account->crud || !account->crud->create)
        return nullptr;
    return &*account->crud->create;
}

bool isProtected(const api::BrowsableItem& item) {
    if (!item.metadata)
        return false;
    const auto it = item.metadata->find(u"protected"_s);
    // Compares the exact text: "True" or "1" does not protect an item.
    return it != item.metadata->end() && it->second == u"true"_s;
}

QString accountKey(const QString& id) {
    if (!id.contains(u':'))
        return id;
    // "mail:acct:42" gives "42". Colons alone leave an empty key, which isDefaultAccountKey counts
    // as a default account.
    const QStringList pieces = id.split(u':', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.last();
}

bool isDefaultAccountKey(const QString& key) {
    return key.isEmpty() || key == u"default"_s || key.startsWith(u"default_"_s);
}

// Takes stated defaults alone: unlike the form's prefill, it does not give a select without one
// its first option.
std::map<QString, QString> defaultCreateFields(const api::ProviderAssetType& type) {
    std::map<QString, QString> out;
    if (!type.crud || !type.crud->create || !type.crud->create->fields)
        return out;
    for (const auto& field : *type.crud->create->fields) {
        if (field.defaultValue && !field.defaultValue->isEmpty())
            out[field.id] = *field.defaultValue;
    }
    return out;
}

QString folded(const QString& text) {
    // Composing first makes "e" followed by a separate accent equal to the single letter "é"; case
    // folding alone would keep them different.
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool containsIgnoringCase(const QString& text, const QString& needle) {
    // An empty needle is found in every text, so a blank search filters nothing out.
    return folded(text).contains(folded(needle));
}

QString searchPlaceholder(const api::Provider& provider, const api::ProviderAssetType* type) {
    if (!type)
        return u"Search..."_s;
    if (type->hasSearch.value_or(false))
        return u"Search "_s + provider.name + u' ' + type->name.toLower() + u"..."_s;
    return u"Filter "_s + type->name.toLower() + u"..."_s;
}

QString emptyStateText(const api::ProviderAssetType* type, const QString& searchText,
                       const std::optional<QString>& selectedRepoId) {
    // Tested before the search text: while no parent is picked, this answer comes even when
    // something has been typed.
    if (type && type->parentType && !selectedRepoId)
        return u"Select a repository"_s;
    if (!searchText.isEmpty())
        return u"No results for \""_s + searchText + u'"';
    return u"No "_s + (type ? type->name.toLower() : u"items"_s) + u" found"_s;
}

ParentPrompt parentPrompt(const QString& lead, const api::Provider& provider,
                          const api::ProviderAssetType* type, const model::AssetTypeRegistry* registry) {
    const QString title = parentTypeTitle(provider, type);
    // lead is joined directly to the title and must bring its own space: "Add " with "Folder"
    // gives "Add Folder First".
    return ParentPrompt{lead + title + u" First"_s,
                        u"Add a "_s + title.toLower() + u" to browse "_s +
                            (type ? type->name.toLower() : u"items"_s) + u'.',
                        u"Go to "_s + typePluralName(registry, provider.id, parentTypeId(type), title),
                        parentTypeIcon(provider, type)};
}

QString cellTypeFor(const QString& providerId, const QString& selectedTypeId) {
    const qsizetype dot = selectedTypeId.indexOf(u'.');
    // Cuts at the first dot and keeps the rest, unlike parentTypeId: "mail.sub.folder" leaves
    // "sub.folder". An id without a dot is used whole.
    const QString local = dot < 0 ? selectedTypeId : selectedTypeId.mid(dot + 1);
    return providerId + u'/' + local;
}

const model::Asset* cellForRemoval(const std::vector<model::Asset>& cells, const QString& itemId) {
    // Two passes, so that an external id match anywhere in the list wins over a "provider:id"
    // match on an earlier cell. A cell without an external id cannot match in this pass, as an
    // empty optional never equals a text.
    for (const auto& cell : cells) {
        if (cell.externalId == itemId)
            return &cell;
    }
    for (const auto& cell : cells) {
        const auto parts = splitCellType(cell.type);
        if (parts && parts->first + u':' + cell.id == itemId)
            return &cell;
    }
    return nullptr;
}

QString assetNotFoundText(const QString& itemId, const std::vector<model::Asset>& cells) {
    QStringList have;
    for (const auto& cell : cells)
        have << cell.externalId.value_or(u"nil"_s);
    return u"Asset not found. Looking for: "_s + itemId + u". Have: "_s + have.join(u", "_s);
}

// Each group holds positions in items, not the items themselves, so it is good only with the same
// list in the same order. The pointers must not be null. Groups come in the order their accountId
// is first met.
std::vector<ItemGroup> groupByAccount(const std::vector<const api::BrowsableItem*>& items) {
    std::vector<ItemGroup> groups;
    for (int i = 0; i < int(items.size()); ++i) {
        const auto& item = *items[std::size_t(i)];
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const ItemGroup& g) { return g.id == item.accountId; });
        if (it == groups.end()) {
            // The first item of a group settles its title, and names on later items are ignored.
            // An accountName wins, then the metadata's databaseName, then this text.
            QString title = u"Database"_s;
            if (item.accountName) {
                title = *item.accountName;
            } else if (item.metadata) {
                const auto name = item.metadata->find(u"databaseName"_s);
                if (name != item.metadata->end())
                    title = name->second;
            }
            groups.push_back(ItemGroup{item.accountId, title, {}});
            // push_back may move the storage and leave the old iterator dangling, so it is set
            // anew.
            it = groups.end() - 1;
        }
        it->items.push_back(i);
    }
    return groups;
}

void sortGroupsByTitle(std::vector<ItemGroup>& groups) {
    // Stable, so groups with equal titles keep the order they had. The comparison goes by
    // character code, which puts "Z" before "a".
    std::stable_sort(groups.begin(), groups.end(), [](const ItemGroup& a, const ItemGroup& b) {
        return QString::compare(a.title, b.title, Qt::CaseSensitive) < 0;
    });
}

QString createEntryTitle(const api::ProviderAssetType* type) {
    if (type && type->crud && type->crud->create && type->crud->create->buttonLabel)
        return *type->crud->create->buttonLabel;
    return u"Add "_s + (type ? type->name : u"Account"_s);
}

QString createEntrySubtitle(const api::Provider& provider, const api::ProviderAssetType* type,
                            const QString& selectedTypeId) {
    if (type && type->crud && type->crud->create && type->crud->create->buttonSubtitle)
        return *type->crud->create->buttonSubtitle;
    if (selectedTypeId != u"account"_s)
        return u"Create a new "_s + (type ? type->name.toLower() : u"asset"_s);
    return u"Connect another "_s + provider.name.toLower() + u" account"_s;
}

ConnectionPrompt connectionPrompt(const api::Provider& provider) {
    ConnectionPrompt prompt;
    prompt.title = (provider.id == u"local"_s ? u"Configure "_s : u"Connect "_s) + provider.name;
    const QString signIn = u"Sign in with "_s + provider.name + u" to browse your resources"_s;
    const auto* create = accountCreate(provider);
    // The create method is asked before authType: a provider with authType "oauth" whose account
    // is created by "form" gets the account form. The first three branches below set one flag
    // each, the last two none.
    const QString method = create ? create->method : QString();
    if (method == u"device_code"_s) {
        prompt.deviceCode = true;
        prompt.subtitle = u"Connect your ChatGPT Pro or Plus account to use Codex models"_s;
    } else if (method == u"form"_s) {
        prompt.accountForm = true;
        prompt.subtitle = signIn;
    } else if (method == u"oauth"_s || provider.authType == u"oauth"_s) {
        prompt.oauth = true;
        prompt.subtitle = signIn;
    } else if (provider.id == u"local"_s) {
        prompt.subtitle = u"Configure which device features to enable"_s;
    } else {
        prompt.subtitle = u"Add your API key to browse "_s + provider.name + u" resources"_s;
    }
    return prompt;
}

CreateRoute createRoute(const model::AssetTypeCreate* create, bool hasSelectedType) {
    // A missing definition and an unknown method both end at the connection sheet, so a new method
    // goes there until it has its own test here.
    if (!create)
        return CreateRoute::connectionSheet;
    const QString& method = create->method;
    if (method == u"qr_scan"_s)
        return CreateRoute::qrScanSheet;
    if (method == u"device_code"_s)
        return CreateRoute::deviceAuthSheet;
    if (method == u"oauth"_s)
        return CreateRoute::oauthSheet;
    // Instant creation needs both the flag and a selected type; if either is missing, the form
    // opens.
    if (method == u"form"_s)
        return create->instant.value_or(false) && hasSelectedType ? CreateRoute::instantCreate
                                                                  : CreateRoute::formSheet;
    if (method == u"file_upload"_s)
        return CreateRoute::fileImporter;
    return CreateRoute::connectionSheet;
}

OAuthNames oauthNames(const api::Provider& provider, const model::AssetTypeCreate* create) {
    OAuthNames names;
    // The two names fall back separately. Without a create definition, a provider "mail" whose
    // oauthProvider is "idp" gives provider "idp" but service "mail".
    if (create && create->oauthProvider)
        names.provider = *create->oauthProvider;
    else
        names.provider = provider.oauthProvider.value_or(provider.id);
    names.service = create && create->service ? *create->service : provider.id;
    return names;
}

std::map<QString, QString> formValues(const std::optional<model::AnyCodableMap>& fields) {
    std::map<QString, QString> out;
    if (!fields)
        return out;
    for (const auto& [key, value] : *fields) {
        switch (value.kind()) {
        case model::AnyCodable::Kind::text: {
            const QString text = *value.textValue();
            // Blanking the mask keeps it from being sent back as if it were typed; the form lets a
            // secret stay blank in an edit. The field's kind is not known here, so any text equal
            // to the mask is blanked.
            out[key] = text == QStringView(kSecretMask) ? QString() : text;
            break;
        }
        case model::AnyCodable::Kind::boolean:
            out[key] = *value.boolValue() ? u"true"_s : u"false"_s;
            break;
        case model::AnyCodable::Kind::integer:
            out[key] = QString::number(*value.intValue());
            break;
        case model::AnyCodable::Kind::floating:
            // Fifteen significant digits hide binary rounding: 0.30000000000000004 becomes "0.3".
            out[key] = QString::number(*value.doubleValue(), 'g', 15);
            break;
        default:
            break;
        }
    }
    return out;
}

std::map<QString, QString> formValuesFromItem(const api::BrowsableItem& item,
                                              const api::ProviderAssetType& type) {
    const std::vector<model::ConfigFieldDefinition>* fields = nullptr;
    // The same choice that formFields makes in edit mode, so the values found here belong to the
    // fields that form has.
    if (type.crud && type.crud->edit && type.crud->edit->fields)
        fields = &*type.crud->edit->fields;
    else if (type.crud && type.crud->create && type.crud->create->fields)
        fields = &*type.crud->create->fields;
    std::map<QString, QString> out;
    if (!fields)
        return out;
    auto meta = [&](const QString& key) -> std::optional<QString> {
        if (!item.metadata)
            return std::nullopt;
        const auto it = item.metadata->find(key);
        return it == item.metadata->end() ? std::nullopt : std::optional<QString>(it->second);
    };
    for (const auto& field : *fields) {
        const QString& id = field.id;
        // The four ids named here always get an entry, even an empty one; any other field gets one
        // only when the metadata has its id. Without an entry, passesCondition hides the fields
        // that depend on that id.
        if (id == u"name"_s)
            out[id] = item.name;
        else if (id == u"title"_s)
            out[id] = meta(u"title"_s).value_or(item.name);
        else if (id == u"description"_s)
            out[id] = item.description.value_or(QString());
        else if (id == u"body"_s)
            out[id] = meta(u"body"_s).value_or(QString());
        else if (const auto value = meta(id))
            out[id] = *value;
    }
    return out;
}

} // namespace tarvik::providers::rules
