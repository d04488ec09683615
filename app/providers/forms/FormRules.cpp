/*
 * Works out what an item form shows, starts with, accepts and sends. formFields picks the asset
 * type's field list, prefill makes the first values from it, and visibleFields, isValid and gather
 * go through it again with the values as they stand. Those three share inputFields and
 * passesCondition, so a field whose condition fails is not shown, cannot block sending and is not
 * sent. Nothing is kept between calls; only takeDisplayName changes its argument, the object
 * gather returned.
 */
#include "FormRules.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>

namespace tarvik::providers::forms {

namespace {

bool isDisplayKind(Kind k) {
    return k == Kind::header || k == Kind::icon || k == Kind::providerIcon;
}

QString textOf(const Values& values, const QString& id) {
    // A missing id reads as empty text. passesCondition does its own lookup, because there the two
    // differ.
    const auto found = values.find(id);
    return found == values.end() ? QString() : found->second;
}

bool isCreate(const AssetFormMode& mode) {
    return !mode.isEdit;
}

} // namespace

Fields formFields(const api::ProviderAssetType& type, const AssetFormMode& mode) {
    if (!type.crud)
        return {};
    // An edit definition without a list falls back to the create list, but an empty list is taken
    // as it is and gives a form without fields.
    if (mode.isEdit && type.crud->edit && type.crud->edit->fields)
        return *type.crud->edit->fields;
    if (type.crud->create && type.crud->create->fields)
        return *type.crud->create->fields;
    return {};
}

bool hasOAuthField(const Fields& fields) {
    return firstOAuthField(fields) != nullptr;
}

// The result points into the caller's vector and must not be used once that vector is changed or
// destroyed, so never keep it from a call on a temporary list.
const model::ConfigFieldDefinition* firstOAuthField(const Fields& fields) {
    for (const auto& f : fields)
        if (f.type.kind == Kind::oauth)
            return &f;
    return nullptr;
}

Fields inputFields(const Fields& fields) {
    Fields out;
    for (const auto& f : fields)
        if (f.type.kind != Kind::oauth && !isDisplayKind(f.type.kind))
            out.push_back(f);
    return out;
}

Fields displayFields(const Fields& fields) {
    Fields out;
    for (const auto& f : fields)
        if (isDisplayKind(f.type.kind))
            out.push_back(f);
    return out;
}

bool passesCondition(const model::ConfigFieldDefinition& field, const Values& values) {
    if (!field.visibleWhen)
        return true;
    // Even a condition on empty text fails while the id has no entry. Whether the named field
    // itself shows does not count: a hidden field still holding "x" keeps a field that waits for
    // "x".
    const auto found = values.find(field.visibleWhen->field);
    return found != values.end() && found->second == field.visibleWhen->value;
}

Fields visibleFields(const Fields& fields, const Values& values, const AssetFormMode& mode) {
    // isValid and gather do not apply this cut, so an optional field with a prefilled value is
    // still gathered though it is missing from this list.
    const bool onlyRequired = hasOAuthField(fields) && isCreate(mode);
    Fields out;
    for (const auto& f : inputFields(fields)) {
        if (!passesCondition(f, values))
            continue;
        if (onlyRequired && !f.required.value_or(false))
            continue;
        out.push_back(f);
    }
    return out;
}

QString formTitle(const api::ProviderAssetType& type, const AssetFormMode& mode) {
    if (mode.isEdit)
        return QStringLiteral("Edit ") + type.name;
    if (type.crud && type.crud->create && type.crud->create->buttonLabel)
        return *type.crud->create->buttonLabel;
    return QStringLiteral("Add ") + type.name;
}

QString headerTitle(const api::Provider& provider, const api::ProviderAssetType& type,
                    const AssetFormMode& mode) {
    if (mode.isEdit)
        return provider.name;
    if (type.crud && type.crud->create && type.crud->create->buttonLabel)
        return *type.crud->create->buttonLabel;
    return QStringLiteral("Add ") + provider.name;
}

std::optional<QString> headerSubtitle(const api::Provider& provider, const api::ProviderAssetType& type,
                                      const AssetFormMode& mode, bool hasOAuth) {
    if (isCreate(mode) && type.crud && type.crud->create && type.crud->create->buttonSubtitle)
        return *type.crud->create->buttonSubtitle;
    if (mode.isEdit)
        return std::nullopt;
    if (hasOAuth)
        return QStringLiteral("Sign in with your ") + provider.name +
               QStringLiteral(" account to access your data.");
    return std::nullopt;
}

QString effectiveAudience(const QString& picked, const std::optional<QString>& loaded,
                          const api::Provider& provider) {
    if (!picked.isEmpty())
        return picked;
    // Only presence is tested here, so a loaded empty text still wins over the provider's default,
    // while an empty pick above means that nothing was picked.
    if (loaded)
        return *loaded;
    if (provider.defaultAudience)
        return *provider.defaultAudience;
    return provider.authType == QStringLiteral("oauth") ? QStringLiteral("mine") : QStringLiteral("shared");
}

Values prefill(const Fields& fields, const AssetFormMode& mode, const QString& providerId,
               const QString& hostName) {
    if (mode.isEdit)
        return mode.values;
    Values values;
    for (const auto& f : fields) {
        // An empty default counts as none, so a select with the default "" starts on its first
        // option.
        if (f.defaultValue && !f.defaultValue->isEmpty())
            values[f.id] = *f.defaultValue;
        else if (f.type.kind == Kind::select && !f.type.options.empty())
            values[f.id] = f.type.options.front().value;
    }
    if (providerId == QLatin1String(kDeviceProvider)) {
        QString name = hostName;
        name.remove(QStringLiteral(".local"));
        // A default for "name" wins over the computer's name. The entry is made even when no field
        // has that id; gather goes by the fields and then leaves it out.
        if (textOf(values, QStringLiteral("name")).isEmpty())
            values[QStringLiteral("name")] = name;
    }
    return values;
}

bool isValid(const Fields& fields, const Values& values, const AssetFormMode& mode) {
    for (const auto& f : inputFields(fields)) {
        if (!passesCondition(f, values))
            continue;
        const QString value = textOf(values, f.id).trimmed();
        // A blank secret in an edit passes even when it is required; gather then leaves its key
        // out.
        const bool secretKept = f.type.kind == Kind::secret && mode.isEdit;
        if (f.required.value_or(false) && !secretKept && value.isEmpty())
            return false;
        // A blank value passes here because the test above has already dealt with required ones.
        // Strict parsing still takes a relative reference, so "docs/page" passes without a scheme.
        if (f.type.kind == Kind::url && !value.isEmpty() && !QUrl(value, QUrl::StrictMode).isValid())
            return false;
    }
    return true;
}

boost::json::object gather(const Fields& fields, const Values& values) {
    boost::json::object out;
    for (const auto& f : inputFields(fields)) {
        if (!passesCondition(f, values))
            continue;
        const QString value = textOf(values, f.id).trimmed();
        // Blank values, spaces alone included, get no key, so a field emptied in an edit is absent
        // from the result rather than sent as "".
        if (value.isEmpty())
            continue;
        out[f.id.toStdString()] = value.toStdString();
    }
    return out;
}

std::optional<QString> takeDisplayName(boost::json::object& gathered) {
    // The order matters when both keys exist: text under "displayName" is returned at once and
    // "display_name" stays in the object. A value that is not text is removed and the search goes
    // on.
    for (const char* key : {"displayName", "display_name"}) {
        const auto found = gathered.find(key);
        if (found == gathered.end())
            continue;
        std::optional<QString> name;
        if (found->value().is_string())
            name = QString::fromUtf8(found->value().as_string().data(),
                                     static_cast<qsizetype>(found->value().as_string().size()));
        gathered.erase(found);
        if (name)
            return name;
    }
    return std::nullopt;
}

QString mimeType(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const std::pair<const char*, const char*> table[] = {
        {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"png", "image/png"},       {"gif", "image/gif"},
        {"mp4", "video/mp4"},  {"m4v", "video/mp4"},   {"mov", "video/quicktime"}, {"pdf", "application/pdf"},
        {"mp3", "audio/mpeg"}, {"wav", "audio/wav"},
    };
    for (const auto& [e, type] : table)
        if (ext == QLatin1String(e))
            return QString::fromLatin1(type);
    return QStringLiteral("application/octet-stream");
}

QString fileIcon(const QString& value) {
    const QStringList dots = value.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    QString ext;
    if (!dots.isEmpty()) {
        // Cuts off a query: "a.png?x=1" leaves "png?x=1", then "png". A value without a dot is
        // itself the last piece, so the bare text "png" counts as an extension too.
        const QStringList pieces = dots.last().split(QLatin1Char('?'), Qt::SkipEmptyParts);
        if (!pieces.isEmpty())
            ext = pieces.first().toLower();
    }
    static const std::pair<const char*, const char*> table[] = {
        {"jpg", "photo"},        {"jpeg", "photo"},   {"png", "photo"},    {"gif", "photo"},
        {"webp", "photo"},       {"mp4", "video"},    {"mov", "video"},    {"m4v", "video"},
        {"pdf", "doc.richtext"}, {"mp3", "waveform"}, {"wav", "waveform"}, {"m4a", "waveform"},
    };
    for (const auto& [e, symbol] : table)
        if (ext == QLatin1String(e))
            return QString::fromLatin1(symbol);
    return QStringLiteral("doc");
}

QString fileName(const QString& value) {
    const QStringList pieces = value.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("File") : pieces.last();
}

QString percentText(double fraction) {
    // Tested first because clamp lets NaN through, and converting NaN to int is undefined.
    if (!std::isfinite(fraction))
        return QStringLiteral("0%");
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Truncating holds 0.999 at "99%", where rounding 99.9 would already show "100%".
    return QString::number(static_cast<int>(std::trunc(clamped * 100.0))) + QLatin1Char('%');
}

bool offersMedia(const std::optional<QString>& accept) {
    return accept && (accept->contains(QLatin1String("image")) || accept->contains(QLatin1String("video")));
}

std::vector<QString> mediaNameFilters(const std::optional<QString>& accept) {
    const QString images = QStringLiteral("Images (*.jpg *.jpeg *.png *.gif *.webp *.heic *.bmp)");
    const QString videos = QStringLiteral("Videos (*.mp4 *.mov *.m4v *.webm *.mkv *.avi)");
    const bool image = accept && accept->contains(QLatin1String("image"));
    const bool video = accept && accept->contains(QLatin1String("video"));
    // Accept text naming both kinds or neither, or no text at all, falls through to the three
    // filters, the combined one first.
    if (image && !video)
        return {images};
    if (video && !image)
        return {videos};
    return {
        QStringLiteral("Images and Videos (*.jpg *.jpeg *.png *.gif *.webp *.heic *.bmp *.mp4 *.mov *.m4v "
                       "*.webm *.mkv *.avi)"),
        images, videos};
}

} // namespace tarvik::providers::forms
