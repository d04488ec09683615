#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The public link of a scene. Read with the exact keys ("render_url" included).
struct ShareLink {
    QString token;
    qint64 nonce = 0;
    QString url;
    QString render_url;

    TK_RECORD_FIELDS(ShareLink, token, nonce, url, render_url)
    static ShareLink decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// What publishing a scene's share moved (or, for a dry run, would move) into its Public section.
struct SharePublishResult {
    qint64 moved = 0;
    QString scope;

    TK_RECORD_FIELDS(SharePublishResult, moved, scope)
    static SharePublishResult decode(const model::KeyedReader& r);
};

// The number of cells that unpublishing moved back.
struct UnpublishResult {
    qint64 moved = 0;

    static UnpublishResult decode(const model::KeyedReader& r);
};

// The share link of a job.
struct JobShareLink {
    QString token;
    QString url;

    TK_RECORD_FIELDS(JobShareLink, token, url)
    static JobShareLink decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The link of a cell's view; `linkShared` absent when the server does not say.
struct CellShareLink {
    QString url;
    std::optional<bool> linkShared;

    TK_RECORD_FIELDS(CellShareLink, url, linkShared)
    static CellShareLink decode(const model::KeyedReader& r);
};

// The result of sending a cell to people.
struct SentCell {
    QString jobId;
    bool continued = false;
    std::vector<QString> members;
    std::vector<QString> emails;
    std::optional<QString> shareUrl;

    TK_RECORD_FIELDS(SentCell, jobId, continued, members, emails, shareUrl)
    static SentCell decode(const model::KeyedReader& r);
};

// The plan of a scene and the account that pays for it.
struct BillingSummary {
    struct Account {
        QString id;
        QString name;
        bool isAdmin = false;

        TK_RECORD_FIELDS(Account, id, name, isAdmin)
        static Account decode(const model::KeyedReader& r);
    };

    QString plan;
    Account account;

    TK_RECORD_FIELDS(BillingSummary, plan, account)
    static BillingSummary decode(const model::KeyedReader& r);
};

// A token that opens a page of the web application already signed in.
struct BrowserHandoff {
    QString token;

    static BrowserHandoff decode(const model::KeyedReader& r);
};

// A request for values only the user can give, in one or more forms. Read with the exact keys.
struct CredentialRequestDescription {
    struct SceneLabel {
        QString id;
        QString name;

        TK_RECORD_FIELDS(SceneLabel, id, name)
        static SceneLabel decode(const model::KeyedReader& r);
    };

    struct FieldSpec {
        QString key;
        QString label;
        bool hidden = false;
        bool required = false;
        std::optional<QString> placeholder;
        std::optional<QString> defaultValue; // key "default"
        std::optional<QString> autocomplete;

        TK_RECORD_FIELDS(FieldSpec, key, label, hidden, required, placeholder, defaultValue, autocomplete)
        static FieldSpec decode(const model::KeyedReader& r);
    };

    struct FormSpec {
        QString kind;
        QString title;
        std::optional<QString> why;
        std::optional<QString> provider;
        std::optional<QString> audience;
        std::vector<FieldSpec> fields;

        TK_RECORD_FIELDS(FormSpec, kind, title, why, provider, audience, fields)
        static FormSpec decode(const model::KeyedReader& r);
    };

    QString status; // "pending" while it can be filled, "filled" after
    std::optional<QString> why;
    std::optional<SceneLabel> scene;
    std::vector<FormSpec> forms;

    TK_RECORD_FIELDS(CredentialRequestDescription, status, why, scene, forms)
    static CredentialRequestDescription decode(const model::KeyedReader& r);
};

} // namespace tarvik::api
