#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik::kit {

// Column of the shortcuts overlay a row is listed in. Raw values are the headings' texts.
enum class ShortcutGroup { jobs, compose, navigate, scene, app };
// Menu a row's item is placed in.
enum class ShortcutMenu { file, compose, view, go, help };

inline constexpr ShortcutGroup allShortcutGroups[] = {ShortcutGroup::jobs, ShortcutGroup::compose,
                                                      ShortcutGroup::navigate, ShortcutGroup::scene,
                                                      ShortcutGroup::app};

QString rawValue(ShortcutGroup group);
// Exact, case-sensitive: "Jobs" gives jobs, "jobs" gives nothing.
std::optional<ShortcutGroup> shortcutGroupFromRaw(const QString& raw);

// The action a row stands for. `goToScene` carries the scene's position (1 … 9); the number is 0
// for every other kind, so plain equality is the intent's equality.
struct ShortcutIntent {
    enum class Kind {
        goToScene,
        newJob,
        composeAttachFiles,
        composeScreenshot,
        composeScreenRecording,
        composeTogglePrivate,
        newScene,
        closeJobOrWindow,
        toggleJobExpanded,
        nextScene,
        previousScene,
        palette,
        toggleFocus,
        toggleSelect,
        addToScene,
        refresh,
        toggleShortcutsOverlay,
    };
    Kind kind = Kind::newJob;
    int scene = 0;

    static ShortcutIntent goToScene(int n) { return {Kind::goToScene, n}; }
    static ShortcutIntent plain(Kind kind) { return {kind, 0}; }
    bool operator==(const ShortcutIntent&) const = default;
};

// Stable text of an intent for QML ("goToScene", "newJob", …); the number travels apart.
QString intentName(ShortcutIntent::Kind kind);

// The modifier keys of a row, as the table names them. On this platform command is Ctrl and option
// is Alt; control is Ctrl too and only appears where no command row takes the same key (Tab).
enum ShortcutModifier : unsigned { command = 1, shift = 2, option = 4, control = 8 };

// A key equivalent: a character, or one of the named keys.
struct ShortcutKey {
    enum class Named { none, tab, enter, escape, space };
    QChar character;
    Named named = Named::none;
    bool operator==(const ShortcutKey&) const = default;
};

// One row of the application's single table of keyboard shortcuts, which drives the menus, the
// key bindings and the shortcuts overlay.
struct ShortcutRow {
    QString id;
    QString familyId; // the row's family: equal to id, except "scene.goto" for the Go to Scene rows
    QString title;
    ShortcutGroup group;
    ShortcutMenu menu;
    ShortcutKey key;
    unsigned modifiers;
    ShortcutIntent intent;
    std::optional<QStringList> overlayKeys;
    bool hiddenInOverlay = false;

    // The whole table, in its order, built once.
    static const std::vector<ShortcutRow>& all();
    static const ShortcutRow* lookup(const QString& id);
    static std::vector<const ShortcutRow*> forMenu(ShortcutMenu menu);
    static std::vector<const ShortcutRow*> forOverlayGroup(ShortcutGroup group);
    // "Tab", "Enter", "Esc", "Space"; any other key upper-cased.
    static QString keyLabel(const ShortcutKey& key);

    // The caps shown for the row: overlayKeys when present, else the modifiers in the order this
    // platform writes them (Ctrl, Alt, Shift) and the key.
    QStringList keyCaps() const;
    // The binding in QKeySequence's portable text, e.g. "Ctrl+Shift+N", "Ctrl+/", "Ctrl+Tab".
    QString portableSequence() const;
};

} // namespace tarvik::kit
