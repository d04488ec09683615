/*
 * Turns what is typed in a share field into recipients, and recipients back into the text shown or
 * sent. Typed text goes through parse, which yields an e-mail recipient or nothing, while
 * shareSuggestions filters the scene's members against the same draft. The two meet in id(), the
 * key by which a member already chosen is left out of the suggestions. The functions keep no state
 * between calls apart from one compiled pattern.
 */
#include "cells/share/Recipient.h"

#include <QRegularExpression>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

namespace {

// Horizontal white space only: spaces, tabs and the other space separators; never line breaks.
bool isHorizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Text of nothing but spaces moves begin up to end, so the second loop does not run and the result
// is empty. Line breaks stay in, which lets parse refuse them.
QString trimHorizontal(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Strips every quote at either end, paired or not; those inside the name stay.
QString trimQuotes(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u'"')
        ++begin;
    while (end > begin && text.at(end - 1) == u'"')
        --end;
    return text.mid(begin, end - begin);
}

// Compiled on the first call and shared afterwards. The domain needs a dot, so "ada@localhost"
// fails, and it lists only a-z, so callers must lower-case first. The Unicode option makes \s
// cover spaces such as the no-break space.
const QRegularExpression& addressPattern() {
    static const QRegularExpression pattern(uR"re(^[^\s@<>()",;:]+@[a-z0-9-]+(\.[a-z0-9-]+)+$)re"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

// The prefix keeps a member and an address from ever sharing a key. Handles "Ann" and "ann" both
// give "m:ann"; memberSuggestion builds the same key by hand, so change both together.
QString Recipient::id() const {
    return kind == Kind::member ? u"m:"_s + handle.toLower() : u"e:"_s + address;
}

QString Recipient::label() const {
    if (kind == Kind::member)
        return name.value_or(handle);
    return name.value_or(address);
}

QString Recipient::toText() const {
    if (kind == Kind::member)
        return u"@"_s + handle;
    if (!name)
        return address;
    // One line per recipient: a pasted name keeps no line break.
    QString oneLine = *name;
    oneLine.remove(u'\n');
    oneLine.remove(u'\r');
    return oneLine + u" <"_s + address + u">"_s;
}

std::optional<Recipient> Recipient::parse(const QString& typed) {
    const QString text = trimHorizontal(typed);
    QString candidate = text;
    std::optional<QString> name;
    const qsizetype open = text.lastIndexOf(u'<');
    if (open >= 0 && text.endsWith(u'>')) {
        candidate = text.mid(open + 1, text.size() - open - 2);
        const QString before = trimQuotes(trimHorizontal(text.left(open)));
        if (!before.isEmpty())
            name = before;
    }
    // Must come before the match, because the pattern accepts no capitals in the domain.
    candidate = candidate.toLower();
    // The whole text: "$" alone would also match before a final line break.
    const auto match = addressPattern().match(candidate);
    if (!match.hasMatch() || match.capturedEnd(0) != candidate.size())
        return std::nullopt;
    return Recipient::email(candidate, name);
}

// Covers the same fields as operator==, so equal recipients hash alike. has_value goes in
// separately to tell a missing name from an empty one.
size_t qHash(const Recipient& r, size_t seed) {
    return qHashMulti(seed, int(r.kind), r.handle, r.address, r.name.has_value(), r.name.value_or(QString()));
}

QString joinedRecipientNames(const std::vector<Recipient>& recipients) {
    QStringList labels;
    for (const auto& r : recipients)
        labels << r.label();
    // value(0) gives an empty string for an empty list, where an index would be out of range.
    if (labels.size() < 2)
        return labels.value(0);
    const QString last = labels.takeLast();
    return labels.join(u", "_s) + u" and "_s + last;
}

QString shareDeliveryText(const std::vector<Recipient>& recipients) {
    if (recipients.empty())
        return u"Members get it in the app. Anyone else gets it by email and can reply."_s;
    // Split by kind, with the chosen order kept inside each group, so a mixed list gives two
    // sentences, members first.
    std::vector<Recipient> members;
    std::vector<Recipient> emails;
    for (const auto& r : recipients)
        (r.kind == Recipient::Kind::member ? members : emails).push_back(r);
    QStringList sentences;
    if (!members.empty())
        sentences << joinedRecipientNames(members) + (members.size() == 1 ? u" gets"_s : u" get"_s) +
                         u" it in the app."_s;
    if (!emails.empty())
        sentences << joinedRecipientNames(emails) + (emails.size() == 1 ? u" gets"_s : u" get"_s) +
                         u" it by email, and replies come back into the conversation. Sending turns this "
                         u"cell's link on: anyone they forward it to can open it."_s;
    return sentences.join(u' ');
}

std::optional<Recipient> memberSuggestion(const model::SceneMember& member, const QSet<QString>& chosenIds,
                                          const QString& query) {
    const QString handle = member.githubUsername.value_or(QString());
    if (handle.isEmpty())
        return std::nullopt;
    // Names go into one-line chips and the "to" list: line breaks from the server are dropped.
    QString display = member.name.isEmpty() ? handle : member.name;
    display.remove(u'\n');
    display.remove(u'\r');
    if (chosenIds.contains(u"m:"_s + handle.toLower()))
        return std::nullopt;
    // The query may begin the handle, any word of the name or the e-mail address: "lo" finds "Ada
    // Lovelace". An empty term cannot match, as the caller never passes an empty query.
    QStringList terms{handle};
    for (const auto& word : member.name.split(u' ', Qt::SkipEmptyParts))
        terms << word;
    terms << member.email.value_or(QString());
    for (const auto& term : terms)
        if (term.toLower().startsWith(query))
            return Recipient::member(handle, display);
    return std::nullopt;
}

std::vector<Recipient> shareSuggestions(const std::vector<model::SceneMember>& roster,
                                        const std::vector<Recipient>& chosen, const QString& draft) {
    QString query = draft;
    // Spaces and tabs only, as the entry field trims them.
    while (!query.isEmpty() && (query.front() == u' ' || query.front() == u'\t'))
        query.remove(0, 1);
    while (!query.isEmpty() && (query.back() == u' ' || query.back() == u'\t'))
        query.chop(1);
    query.remove(u'@');
    query = query.toLower();
    // Every string starts with an empty query, so without this an empty field would suggest the
    // first members of the roster.
    if (query.isEmpty())
        return {};
    QSet<QString> chosenIds;
    for (const auto& r : chosen)
        chosenIds.insert(r.id());
    std::vector<Recipient> out;
    for (const auto& m : roster) {
        if (auto r = memberSuggestion(m, chosenIds, query))
            out.push_back(*r);
        if (out.size() == 5)
            break;
    }
    return out;
}

} // namespace tarvik::cells
