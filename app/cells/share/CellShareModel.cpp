/*
 * Holds the state behind a cell's share sheet: who gets the cell, the note sent along, and the
 * cell's public link. Typed text goes from the draft through commitDraft into the recipients, and
 * send hands these to sendTask. The link actions go through ensureLink or unshare, which share
 * m_linkBusy so that one link request runs at a time. The tasks hold a QPointer to the model and
 * check it after waiting, before they touch members again. changed is the signal that tells the
 * view to read the state anew.
 */
#include "cells/share/CellShareModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/endpoints/Membership.h"
#include "api/endpoints/Sharing.h"
#include "model/async/Launch.h"
#include "store/DataStore.h"
#include "widgets/common/Pasteboard.h"

#include <QPointer>
#include <QUrlQuery>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

namespace {

// Accepts only an absolute address with a scheme and a host: "notes/1" has neither and gives none,
// and a "mailto:" address has no host and gives none too.
std::optional<QUrl> webLink(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

// Both pointers may be null: the roster then stays empty, and sending or changing the link ends in
// "Not signed in".
CellShareModel::CellShareModel(api::APIService* api, store::DataStore* store, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_store(store) {}

void CellShareModel::setContext(const QString& sceneId, const QString& assetId, const QString& assetName,
                                bool linkShared) {
    m_sceneId = sceneId;
    m_assetId = assetId;
    m_assetName = assetName;
    m_linkShared = linkShared;
    // The address belongs to the previous cell. linkShared can be true with no address known yet;
    // fetchLink gets it without copying.
    m_linkUrl.reset();
    Q_EMIT changed();
}

QString CellShareModel::title() const {
    return u"Share “"_s + m_assetName + u"”"_s;
}

void CellShareModel::loadRoster() {
    model::launch(this, fetchRoster(), u"share roster"_s);
}

QCoro::Task<void> CellShareModel::fetchRoster() {
    // The model can be destroyed while the request is under way, so the answer is kept in a local
    // and this is used again only if self is still set.
    QPointer self(this);
    std::vector<model::SceneMember> roster;
    if (m_api) {
        try {
            roster = co_await api::fetchInheritedMembers(*m_api, m_sceneId);
        } catch (const std::exception&) {
            // Without members nothing is suggested; addresses can still be typed.
        }
    }
    if (self)
        setRoster(std::move(roster));
}

void CellShareModel::setRoster(std::vector<model::SceneMember> roster) {
    m_roster = std::move(roster);
    Q_EMIT changed();
}

void CellShareModel::setDraft(const QString& draft) {
    // An unchanged text emits nothing, so a field bound both ways to the draft doesn't set off a
    // loop of signals.
    if (m_draft == draft)
        return;
    m_draft = draft;
    Q_EMIT changed();
}

void CellShareModel::setNote(const QString& note) {
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT changed();
}

std::vector<Recipient> CellShareModel::suggestions() const {
    return shareSuggestions(m_roster, m_recipients, m_draft);
}

QVariantList CellShareModel::recipientList() const {
    QVariantList out;
    // The id is what removeRecipient matches on.
    for (const auto& r : m_recipients)
        out.append(QVariantMap{{u"id"_s, r.id()}, {u"label"_s, r.label()}});
    return out;
}

QVariantList CellShareModel::suggestionList() const {
    QVariantList out;
    // The id is what addSuggestion takes back; the list is computed anew there, so an id that no
    // longer fits the draft adds nothing.
    for (const auto& r : suggestions())
        out.append(QVariantMap{{u"id"_s, r.id()}, {u"label"_s, r.label()}, {u"handle"_s, r.handle}});
    return out;
}

bool CellShareModel::canSend() const {
    if (m_sending)
        return false;
    // A draft that parses is enough, because send turns it into a recipient before it checks the
    // list.
    return !m_recipients.empty() || Recipient::parse(m_draft).has_value();
}

QString CellShareModel::sentText() const {
    return m_sentTo ? u"Sent to "_s + *m_sentTo + u"."_s : QString();
}

QString CellShareModel::linkFooter() const {
    return m_linkShared ? tr("On: anyone with the link can open it.")
                        : tr("Off: only people in this scene can open it. Copy Link turns it on.");
}

// The first suggestion wins over the text as typed. When there is no suggestion and the text
// doesn't parse, the draft stays as it is for further typing.
void CellShareModel::commitDraft() {
    const auto suggested = suggestions();
    if (!suggested.empty()) {
        addRecipient(suggested.front());
        return;
    }
    if (const auto r = Recipient::parse(m_draft))
        addRecipient(*r);
}

void CellShareModel::addRecipient(const Recipient& recipient) {
    const QString id = recipient.id();
    // A recipient already in the list isn't added twice, but the draft is still cleared, as the
    // entry has been dealt with.
    if (std::none_of(m_recipients.begin(), m_recipients.end(),
                     [&](const Recipient& r) { return r.id() == id; }))
        m_recipients.push_back(recipient);
    m_draft.clear();
    Q_EMIT changed();
}

void CellShareModel::addSuggestion(const QString& id) {
    for (const auto& r : suggestions())
        if (r.id() == id) {
            addRecipient(r);
            return;
        }
}

void CellShareModel::removeRecipient(const QString& id) {
    std::erase_if(m_recipients, [&](const Recipient& r) { return r.id() == id; });
    Q_EMIT changed();
}

void CellShareModel::send() {
    commitDraft();
    if (m_recipients.empty() || m_sending)
        return;
    // Set before the task is launched, so canSend is false and a second send returns early until
    // sendTask clears it.
    m_sending = true;
    m_error.reset();
    Q_EMIT changed();
    std::vector<QString> to;
    for (const auto& r : m_recipients)
        to.push_back(r.toText());
    model::launch(this, sendTask(std::move(to), m_note.trimmed()), u"share send"_s);
}

QCoro::Task<void> CellShareModel::sendTask(std::vector<QString> to, QString note) {
    QPointer self(this);
    // The store and the id are copied before the wait, so the store can be told about the link
    // even when the model is gone by then.
    store::DataStore* store = m_store;
    const QString assetId = m_assetId;
    std::optional<api::SentCell> sent;
    // This text stands when there is no api; a failed request replaces it.
    QString failure = tr("Not signed in");
    std::optional<QString> trimmedNote;
    if (!note.isEmpty())
        trimmedNote = note; // left out of the request when blank
    if (m_api) {
        try {
            sent = co_await api::sendView(*m_api, assetId, std::move(to), std::move(trimmedNote), m_sceneId);
        } catch (const std::exception& error) {
            failure = api::describeError(error);
        }
    }
    // An answer without a usable link still counts as sent; the link state then stays as it was.
    std::optional<QUrl> link = sent && sent->shareUrl ? webLink(*sent->shareUrl) : std::nullopt;
    if (link && store)
        store->markCellLinkShared(assetId); // the store's copies show the link as on, sheet or not
    if (!self)
        co_return;
    if (sent) {
        if (link) {
            m_linkShared = true;
            m_linkUrl = link;
        }
        m_sentTo = joinedRecipientNames(m_recipients);
    } else {
        m_error = failure;
    }
    // Cleared on success and on failure alike, or sending would stay blocked.
    m_sending = false;
    Q_EMIT changed();
}

void CellShareModel::copyLink() {
    if (m_linkBusy)
        return;
    model::launch(this, ensureLink(false, Then::copy), u"share link"_s);
}

void CellShareModel::fetchLink() {
    if (m_linkBusy)
        return;
    model::launch(this, ensureLink(false, Then::nothing), u"share link"_s);
}

// Asks for the link with reset set and copies the address that comes back, so the pasteboard gets
// the one now in force.
void CellShareModel::resetLink() {
    if (m_linkBusy)
        return;
    model::launch(this, ensureLink(true, Then::copy), u"share link"_s);
}

void CellShareModel::emailLink() {
    if (!m_linkUrl)
        return;
    QUrl mail(u"mailto:"_s);
    QUrlQuery query;
    // The link is encoded as a whole before it goes into the query: "a&b" becomes "a%26b". Left
    // raw, the "&" would end the body and the rest of the link would be read as another field.
    query.addQueryItem(u"body"_s, QString::fromUtf8(QUrl::toPercentEncoding(m_linkUrl->toString())));
    mail.setQuery(query);
    // A mail without a recipient: the link only ever goes in its body.
    if (!widgets::Pasteboard::openUrl(mail))
        m_toast.show(tr("No email app opened the link"), kit::ToastState::Style::Error);
}

void CellShareModel::turnOffLink() {
    if (m_linkBusy)
        return;
    model::launch(this, unshare(), u"share link"_s);
}

// Turns the link on, or resets it, and keeps the address the store answers with. then says whether
// that address is also copied. Callers check m_linkBusy first, since this sets it without looking.
QCoro::Task<void> CellShareModel::ensureLink(bool reset, Then then) {
    QPointer self(this);
    // Set before the first suspension, so the next link action already sees it.
    m_linkBusy = true;
    m_linkError.reset();
    Q_EMIT changed();
    QString text;
    std::optional<QString> failure;
    if (!m_store) {
        failure = tr("Not signed in");
    } else {
        try {
            text = co_await m_store->setCellShared(m_assetId, true, reset);
        } catch (const std::exception& error) {
            failure = api::describeError(error);
        }
    }
    if (!self)
        co_return;
    m_linkBusy = false;
    // Two cases end without a link: the call failed, or it answered with text that isn't a web
    // address. Only the first has a failure message, so the second falls back to the general one.
    // m_linkShared and m_linkUrl keep their earlier values in both.
    const auto link = failure ? std::nullopt : webLink(text);
    if (!link) {
        const QString what = reset ? tr("Couldn't reset the link") : tr("Couldn't turn the link on");
        m_linkError = what + u": "_s + failure.value_or(tr("Invalid response from server"));
        Q_EMIT changed();
        co_return;
    }
    m_linkShared = true;
    m_linkUrl = link;
    Q_EMIT changed();
    // Copying waits until the address has been checked, so a failed request leaves the pasteboard
    // alone.
    if (then == Then::copy)
        widgets::Pasteboard(nullptr).copy(link->toString());
}

// The counterpart of ensureLink, with the same busy flag and the same check of self after the
// wait.
QCoro::Task<void> CellShareModel::unshare() {
    QPointer self(this);
    m_linkBusy = true;
    m_linkError.reset();
    Q_EMIT changed();
    std::optional<QString> failure;
    if (!m_store) {
        failure = tr("Not signed in");
    } else {
        try {
            co_await m_store->setCellShared(m_assetId, false, false);
        } catch (const std::exception& error) {
            failure = api::describeError(error);
        }
    }
    if (!self)
        co_return;
    m_linkBusy = false;
    if (failure) {
        // The link is still public: it stays shown as on, with what went wrong.
        m_linkError = tr("Couldn't turn the link off") + u": "_s + *failure;
    } else {
        m_linkShared = false;
        // The address goes together with the flag, so emailLink does nothing until a link is
        // fetched again.
        m_linkUrl.reset();
    }
    Q_EMIT changed();
}

} // namespace tarvik::cells
