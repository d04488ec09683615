/*
 * Shared helpers for the scene sheets: they tidy and measure names, convert tints between QVariant
 * and an optional string, report real changes to a form's fields, and fetch an icon suggestion
 * after a pause. They keep no state between calls; the sheet's model owns the fields and decides
 * through `wanted` whether a suggestion still matters.
 */
#include "settings/scenes/SceneForm.h"

#include "model/core/Clock.h"

#include <QTextBoundaryFinder>

#include <chrono>

namespace tarvik::settings::scenes {

namespace {
constexpr std::chrono::milliseconds suggestionPause{500};
}

// Moves both ends inwards and cuts once: a space, "ab" and a tab give start 1 and end 3, so mid(1,
// 2) is "ab". With blanks only, start meets end and the result is empty.
QString trimmedName(const QString& name) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && blank(name.at(start)))
        ++start;
    while (end > start && blank(name.at(end - 1)))
        --end;
    return name.mid(start, end - start);
}

int visibleLength(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // toNextBoundary() returns the new position, or -1 past the end. For "e" plus a combining
    // accent it gives 2, then -1, so the count is 1; empty text gives 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

std::optional<QString> tintFrom(const QVariant& value) {
    if (value.isValid() && !value.isNull() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

QVariant tintValue(const std::optional<QString>& tint) {
    return tint ? QVariant(*tint) : QVariant();
}

bool NameAndIconFields::setName(const QString& value) {
    // Compared as typed, so "ab" to "ab " is a change although both trim to the same name.
    if (value == name)
        return false;
    name = value;
    return true;
}

bool NameAndIconFields::setIconName(const QString& value) {
    if (value == iconName || value.isEmpty())
        return false;
    iconName = value;
    return true;
}

bool NameAndIconFields::setTint(const QVariant& value) {
    // Converted before comparing, so an empty string set over no tint is not a change.
    std::optional<QString> next = tintFrom(value);
    if (next == tint)
        return false;
    tint = std::move(next);
    return true;
}

// `api` and `clock` are held by reference across the waits and must outlive the task; the other
// arguments are copied or moved in.
QCoro::Task<std::optional<api::IconSuggestion>> suggestedIcon(api::APIService& api, model::Clock& clock,
                                                              QString name, QString type,
                                                              std::function<bool()> wanted) {
    try {
        // Each call waits on its own: with names typed at 0 and 300 ms, the first wakes at 500 and
        // is refused by `wanted`, and the second asks at 800.
        co_await clock.sleep(suggestionPause);
    } catch (const model::ClockStopped&) {
        // A wait cut short counts as finished; `wanted` decides.
    }
    if (!wanted())
        co_return std::nullopt;
    std::optional<api::IconSuggestion> suggestion;
    try {
        suggestion = co_await api::suggestIcon(api, std::move(name), std::move(type));
    } catch (...) {
        co_return std::nullopt;
    }
    // Asked again because the name or the form may have changed while the server was answering.
    if (!wanted())
        co_return std::nullopt;
    co_return suggestion;
}

} // namespace tarvik::settings::scenes
