#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"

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

    TK_RECORD(ShareLink, TK_FIELD(token, required), TK_FIELD(nonce, required), TK_FIELD(url, required),
              TK_FIELD(render_url, required))
};

// What publishing a scene's share moved (or, for a dry run, would move) into its Public section.
struct SharePublishResult {
    qint64 moved = 0;
    QString scope;

    TK_RECORD(SharePublishResult, TK_FIELD(moved, required), TK_FIELD(scope, required))
};

// The number of cells that unpublishing moved back.
struct UnpublishResult {
    qint64 moved = 0;

    TK_RECORD(UnpublishResult, TK_FIELD(moved, required))
};

// The share link of a job.
struct JobShareLink {
    QString token;
    QString url;

    TK_RECORD(JobShareLink, TK_FIELD(token, required), TK_FIELD(url, required))
};

// The link of a cell's view; `linkShared` absent when the server does not say.
struct CellShareLink {
    QString url;
    std::optional<bool> linkShared;

    TK_RECORD(CellShareLink, TK_FIELD(url, required), TK_FIELD(linkShared, optional))
};

// The result of sending a cell to people.
struct SentCell {
    QString jobId;
    bool continued = false;
    std::vector<QString> members;
    std::vector<QString> emails;
    std::optional<QString> shareUrl;

    TK_RECORD(SentCell, TK_FIELD(jobId, required), TK_FIELD(continued, required), TK_FIELD(members, required),
              TK_FIELD(emails, required), TK_FIELD(shareUrl, optional))
};

// The plan of a scene and the account that pays for it.
struct BillingSummary {
    struct Account {
        QString id;
        QString name;
        bool isAdmin = false;

        TK_RECORD(Account, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(isAdmin, required))
    };

    QString plan;
    Account account;

    TK_RECORD(BillingSummary, TK_FIELD(plan, required), TK_FIELD(account, required))
};

// A token that opens a page of the web application already signed in.
struct BrowserHandoff {
    QString token;

    TK_RECORD(BrowserHandoff, TK_FIELD(token, required))
};

} // namespace tarvik::api
