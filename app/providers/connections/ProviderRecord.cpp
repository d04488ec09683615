/*
 * Converts records between QML values and C++ types by way of JSON, leaving the mapping of keys to
 * the model layer's coders. The public functions only choose the type: jsonOf turns a value into
 * bytes and decodeVariant reads them, while encodeVariant goes the other way.
 */
#include "ProviderRecord.h"

#include "model/coding/Coding.h"
#include "model/coding/DecodingError.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvik::providers {

namespace {

QByteArray jsonOf(const QVariant& value) {
    QVariant plain = value;
    // Unwrapped first, because the checks below compare exact type ids and would not match a
    // QJSValue.
    if (plain.canConvert<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    // Text is taken to be JSON already and goes to the decoder as it is.
    if (plain.typeId() == QMetaType::QString || plain.typeId() == QMetaType::QByteArray)
        return plain.toString().toUtf8();
    if (plain.typeId() == QMetaType::QVariantMap)
        return QJsonDocument(QJsonObject::fromVariantMap(plain.toMap())).toJson(QJsonDocument::Compact);
    if (plain.typeId() == QMetaType::QVariantList)
        return QJsonDocument(QJsonArray::fromVariantList(plain.toList())).toJson(QJsonDocument::Compact);
    // Other types, such as a number or null, give empty bytes, which decodeVariant reports as
    // nothing.
    return {};
}

template <class T> std::optional<T> decodeVariant(const QVariant& value) {
    const QByteArray bytes = jsonOf(value);
    if (bytes.isEmpty())
        return std::nullopt;
    try {
        return model::sharedJSONDecoder().decode<T>(bytes);
    } catch (const model::DecodingError&) {
        // Only a decoding error counts as "not a record"; other exceptions reach the caller.
        return std::nullopt;
    }
}

template <class T> QVariantMap encodeVariant(const T& record) {
    return QJsonDocument::fromJson(model::plainJSONEncoder().encode(record)).object().toVariantMap();
}

} // namespace

std::optional<api::Provider> providerFromVariant(const QVariant& value) {
    return decodeVariant<api::Provider>(value);
}

QVariantMap providerToVariant(const api::Provider& provider) {
    return encodeVariant(provider);
}

std::optional<api::ProviderAssetType> assetTypeFromVariant(const QVariant& value) {
    return decodeVariant<api::ProviderAssetType>(value);
}

QVariantMap assetTypeToVariant(const api::ProviderAssetType& type) {
    return encodeVariant(type);
}

std::optional<std::vector<model::ConfigFieldDefinition>> fieldsFromVariant(const QVariant& value) {
    return decodeVariant<std::vector<model::ConfigFieldDefinition>>(value);
}

} // namespace tarvik::providers
