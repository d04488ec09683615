/*
 * Reads the server's answers about share links, publishing, sent cells, billing, browser sign-in
 * and credential requests. Except for FieldSpec, each decoder fills its struct by position from a
 * braced list, so the reads must stand in the order in which the members are declared. Nested
 * records are read through their own decode; the two kinds of share link that have a token can
 * also be written back.
 */
#include "SharingRecords.h"

namespace tarvik::api {

ShareLink ShareLink::decode(const model::KeyedReader& r) {
    // token, url and render_url share a type, so exchanging two of these reads would still compile
    // and put a text in the wrong member.
    return {r.decode<QString>("token"), r.decode<qint64>("nonce"), r.decode<QString>("url"),
            r.decode<QString>("render_url")};
}

void ShareLink::encode(model::KeyedWriter& w) const {
    w.encode("token", token);
    w.encode("nonce", nonce);
    w.encode("url", url);
    w.encode("render_url", render_url);
}

SharePublishResult SharePublishResult::decode(const model::KeyedReader& r) {
    return {r.decode<qint64>("moved"), r.decode<QString>("scope")};
}

UnpublishResult UnpublishResult::decode(const model::KeyedReader& r) {
    return {r.decode<qint64>("moved")};
}

JobShareLink JobShareLink::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("token"), r.decode<QString>("url")};
}

void JobShareLink::encode(model::KeyedWriter& w) const {
    w.encode("token", token);
    w.encode("url", url);
}

CellShareLink CellShareLink::decode(const model::KeyedReader& r) {
    // linkShared keeps three states: true, false and not stated.
    return {r.decode<QString>("url"), r.optional<bool>("linkShared")};
}

SentCell SentCell::decode(const model::KeyedReader& r) {
    // members and emails are both lists of text; only their position here tells them apart.
    return {r.decode<QString>("jobId"), r.decode<bool>("continued"),
            r.decode<std::vector<QString>>("members"), r.decode<std::vector<QString>>("emails"),
            r.optional<QString>("shareUrl")};
}

BillingSummary::Account BillingSummary::Account::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("id"), r.decode<QString>("name"), r.decode<bool>("isAdmin")};
}

BillingSummary BillingSummary::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("plan"), r.decode<Account>("account")};
}

BrowserHandoff BrowserHandoff::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("token")};
}

CredentialRequestDescription::SceneLabel
CredentialRequestDescription::SceneLabel::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("id"), r.decode<QString>("name")};
}

CredentialRequestDescription::FieldSpec
CredentialRequestDescription::FieldSpec::decode(const model::KeyedReader& r) {
    // Members are set by name here, so the order of the reads does not decide where a value lands.
    FieldSpec f;
    f.key = r.decode<QString>("key");
    f.label = r.decode<QString>("label");
    f.hidden = r.decode<bool>("hidden");
    f.required = r.decode<bool>("required");
    f.placeholder = r.optional<QString>("placeholder");
    // The key and the member differ in name because default is a reserved word in C++.
    f.defaultValue = r.optional<QString>("default");
    f.autocomplete = r.optional<QString>("autocomplete");
    return f;
}

CredentialRequestDescription::FormSpec
CredentialRequestDescription::FormSpec::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("kind"),       r.decode<QString>("title"),
            r.optional<QString>("why"),      r.optional<QString>("provider"),
            r.optional<QString>("audience"), r.decode<std::vector<FieldSpec>>("fields")};
}

CredentialRequestDescription CredentialRequestDescription::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("status"), r.optional<QString>("why"), r.optional<SceneLabel>("scene"),
            r.decode<std::vector<FormSpec>>("forms")};
}

} // namespace tarvik::api
