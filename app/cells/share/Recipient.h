#pragma once
// Who a cell is sent to: a member of the scene (by handle) or an e-mail address typed in.
#include "model/workspace/SceneMember.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::cells {

struct Recipient {
    enum class Kind { member, email };
    Kind kind = Kind::email;
    QString handle;  // member
    QString address; // email, lower-case when made by parse
    std::optional<QString> name;

    static Recipient member(QString handle, QString name) {
        return {Kind::member, std::move(handle), QString(), std::move(name)};
    }
    static Recipient email(QString address, std::optional<QString> name = std::nullopt) {
        return {Kind::email, QString(), std::move(address), std::move(name)};
    }

    // "m:" and the lower-cased handle, or "e:" and the address as stored; the name never counts.
    QString id() const;
    QString label() const;
    // The text the send puts in its "to" list: "@handle", "Name <address>" or the bare address.
    QString toText() const;

    // An e-mail recipient from typed text ("Ada <ADA@example.org>", " ada@example.org "), or nothing
    // when it is no acceptable address.
    static std::optional<Recipient> parse(const QString& typed);

    // Memberwise, the name included (two recipients can share an id and still differ).
    friend bool operator==(const Recipient&, const Recipient&) = default;
};

size_t qHash(const Recipient& r, size_t seed = 0);

// "Ann", "Ann and Bo", "Ann, Bo and Cy".
QString joinedRecipientNames(const std::vector<Recipient>& recipients);
// The line under the recipient field.
QString shareDeliveryText(const std::vector<Recipient>& recipients);
// The member as a suggestion for `query` (trimmed, "@"-free, lower-case), unless chosen already or
// without a handle.
std::optional<Recipient> memberSuggestion(const model::SceneMember& member, const QSet<QString>& chosenIds,
                                          const QString& query);
// At most five suggestions for what is typed, in roster order.
std::vector<Recipient> shareSuggestions(const std::vector<model::SceneMember>& roster,
                                        const std::vector<Recipient>& chosen, const QString& draft);

} // namespace tarvik::cells
