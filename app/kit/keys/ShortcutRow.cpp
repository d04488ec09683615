/*
 * Builds the application's shortcut rows once and answers queries from that one table. buildTable
 * runs on the first call of all(); lookup, forMenu and forOverlayGroup scan the result and hand
 * out pointers into it. A row's modifiers and key become text in keyParts, which serves both the
 * caps shown to the user and the binding, so the two differ only where a row carries overlayKeys.
 */
#include "kit/keys/ShortcutRow.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::kit {

QString rawValue(ShortcutGroup group) {
    switch (group) {
    case ShortcutGroup::jobs:
        return u"Jobs"_s;
    case ShortcutGroup::compose:
        return u"Compose"_s;
    case ShortcutGroup::navigate:
        return u"Navigate"_s;
    case ShortcutGroup::scene:
        return u"Scene"_s;
    case ShortcutGroup::app:
        return u"App"_s;
    }
    return {};
}

// Searches by comparing with rawValue, so the two directions cannot drift apart. A new group must
// also be added to allShortcutGroups, or its text is not found here.
std::optional<ShortcutGroup> shortcutGroupFromRaw(const QString& raw) {
    for (ShortcutGroup g : allShortcutGroups) {
        if (rawValue(g) == raw) {
            return g;
        }
    }
    return std::nullopt;
}

// The switch has no default, so a compiler with that warning on can point out a kind added without
// a name. Renaming a text here also means changing the QML that compares it.
QString intentName(ShortcutIntent::Kind kind) {
    using K = ShortcutIntent::Kind;
    switch (kind) {
    case K::goToScene:
        return u"goToScene"_s;
    case K::newJob:
        return u"newJob"_s;
    case K::composeAttachFiles:
        return u"composeAttachFiles"_s;
    case K::composeScreenshot:
        return u"composeScreenshot"_s;
    case K::composeScreenRecording:
        return u"composeScreenRecording"_s;
    case K::composeTogglePrivate:
        return u"composeTogglePrivate"_s;
    case K::newScene:
        return u"newScene"_s;
    case K::closeJobOrWindow:
        return u"closeJobOrWindow"_s;
    case K::toggleJobExpanded:
        return u"toggleJobExpanded"_s;
    case K::nextScene:
        return u"nextScene"_s;
    case K::previousScene:
        return u"previousScene"_s;
    case K::palette:
        return u"palette"_s;
    case K::toggleFocus:
        return u"toggleFocus"_s;
    case K::toggleSelect:
        return u"toggleSelect"_s;
    case K::addToScene:
        return u"addToScene"_s;
    case K::refresh:
        return u"refresh"_s;
    case K::toggleShortcutsOverlay:
        return u"toggleShortcutsOverlay"_s;
    }
    return {};
}

namespace {

// The order of the push_back calls is the order of the rows in every menu and overlay column: the
// file menu, for instance, lists New Job, New Scene, Close Job.
std::vector<ShortcutRow> buildTable() {
    using G = ShortcutGroup;
    using M = ShortcutMenu;
    using K = ShortcutIntent::Kind;
    // Covers the plain rows: the id doubles as the family, the intent carries scene 0, the caps
    // come from the key itself and the row is visible in the overlay.
    auto row = [](QString id, QString title, G group, M menu, QChar key, unsigned mods, K kind) {
        ShortcutRow s{id,
                      id,
                      std::move(title),
                      group,
                      menu,
                      ShortcutKey{key},
                      mods,
                      ShortcutIntent::plain(kind),
                      std::nullopt,
                      false};
        return s;
    };
    std::vector<ShortcutRow> t;
    t.push_back(row(u"job.new"_s, u"New Job"_s, G::jobs, M::file, u'n', command, K::newJob));
    t.push_back(
        row(u"scene.new"_s, u"New Scene"_s, G::navigate, M::file, u'n', shift | command, K::newScene));
    t.push_back(row(u"job.close"_s, u"Close Job"_s, G::jobs, M::file, u'w', command, K::closeJobOrWindow));
    t.push_back(row(u"job.expand"_s, u"Expand / Collapse Job"_s, G::jobs, M::view, u'e', shift | command,
                    K::toggleJobExpanded));
    t.push_back(
        row(u"scene.focus"_s, u"Focus Mode"_s, G::scene, M::view, u'f', shift | command, K::toggleFocus));
    t.push_back(
        row(u"scene.select"_s, u"Select Mode"_s, G::scene, M::view, u's', shift | command, K::toggleSelect));
    t.push_back(
        row(u"scene.add"_s, u"Add to Scene"_s, G::scene, M::view, u'a', shift | command, K::addToScene));
    // Group and menu are set apart from the id's prefix: this row is listed under Scene and placed
    // in the view menu.
    t.push_back(row(u"app.refresh"_s, u"Refresh"_s, G::scene, M::view, u'r', command, K::refresh));
    t.push_back(row(u"compose.attach"_s, u"Attach Files\u2026"_s, G::compose, M::compose, u'u', command,
                    K::composeAttachFiles));
    t.push_back(row(u"compose.private"_s, u"Private Run"_s, G::compose, M::compose, u'p', shift | command,
                    K::composeTogglePrivate));
    t.push_back(row(u"compose.screenshot"_s, u"Screenshot"_s, G::compose, M::compose, u'c', shift | command,
                    K::composeScreenshot));
    t.push_back(row(u"compose.record"_s, u"Screen Recording"_s, G::compose, M::compose, u'r', shift | command,
                    K::composeScreenRecording));
    // Nine separate rows give each digit its own binding, while the overlay shows a single line
    // for the family. Row 1 stands for all of them there, with the caps Ctrl and 1…9; rows 2 to 9
    // are hidden. For n = 3 the id is "scene.goto.3", the key '3' and the binding "Ctrl+3".
    for (int n = 1; n <= 9; ++n) {
        ShortcutRow s{u"scene.goto."_s + QString::number(n),
                      u"scene.goto"_s,
                      n == 1 ? u"Go to Scene 1\u20139"_s : u"Go to Scene "_s + QString::number(n),
                      G::navigate,
                      M::go,
                      ShortcutKey{QChar(u'0' + n)},
                      command,
                      ShortcutIntent::goToScene(n),
                      n == 1 ? std::optional<QStringList>(QStringList{u"Ctrl"_s, u"1\u20269"_s})
                             : std::nullopt,
                      n != 1};
        t.push_back(std::move(s));
    }
    t.push_back(row(u"palette"_s, u"Go to Anything"_s, G::navigate, M::go, u'k', command, K::palette));
    // The helper takes only a character key, so a null one is passed and the key is replaced
    // afterwards by the named Tab.
    ShortcutRow next =
        row(u"scene.next"_s, u"Next Scene"_s, G::navigate, M::go, QChar(), control, K::nextScene);
    next.key = ShortcutKey{QChar(), ShortcutKey::Named::tab};
    t.push_back(next);
    // Shares Tab with the row before it and differs by Shift alone, which gives "Ctrl+Shift+Tab".
    ShortcutRow previous = row(u"scene.previous"_s, u"Previous Scene"_s, G::navigate, M::go, QChar(),
                               control | shift, K::previousScene);
    previous.key = ShortcutKey{QChar(), ShortcutKey::Named::tab};
    t.push_back(previous);
    t.push_back(row(u"app.shortcuts"_s, u"Keyboard Shortcuts"_s, G::app, M::help, u'/', command,
                    K::toggleShortcutsOverlay));
    return t;
}

} // namespace

// The table is const and lives until the program ends, so pointers to its rows stay valid and may
// be kept by callers.
const std::vector<ShortcutRow>& ShortcutRow::all() {
    static const std::vector<ShortcutRow> table = buildTable();
    return table;
}

// Matches the row's id, not its family: "scene.goto.4" finds a row, "scene.goto" gives null.
// Callers must allow for null.
const ShortcutRow* ShortcutRow::lookup(const QString& id) {
    for (const ShortcutRow& s : all()) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

// Ignores hiddenInOverlay, so all nine Go to Scene rows reach the go menu.
std::vector<const ShortcutRow*> ShortcutRow::forMenu(ShortcutMenu menu) {
    std::vector<const ShortcutRow*> out;
    for (const ShortcutRow& s : all()) {
        if (s.menu == menu) {
            out.push_back(&s);
        }
    }
    return out;
}

// For navigate this gives five rows: New Scene, Go to Scene 1–9, Go to Anything, Next Scene and
// Previous Scene.
std::vector<const ShortcutRow*> ShortcutRow::forOverlayGroup(ShortcutGroup group) {
    std::vector<const ShortcutRow*> out;
    for (const ShortcutRow& s : all()) {
        if (s.group == group && !s.hiddenInOverlay) {
            out.push_back(&s);
        }
    }
    return out;
}

QString ShortcutRow::keyLabel(const ShortcutKey& key) {
    switch (key.named) {
    case ShortcutKey::Named::tab:
        return u"Tab"_s;
    case ShortcutKey::Named::enter:
        return u"Enter"_s;
    case ShortcutKey::Named::escape:
        return u"Esc"_s;
    case ShortcutKey::Named::space:
        return u"Space"_s;
    case ShortcutKey::Named::none:
        break;
    }
    // Only an unnamed key uses its character: 'n' becomes "N", while '/' and the digits stay as
    // they are.
    return QString(key.character).toUpper();
}

namespace {

// The modifiers as this platform writes them, in its order (Ctrl, Alt, Shift), then the key.
QStringList keyParts(unsigned modifiers, const ShortcutKey& key) {
    QStringList parts;
    // Both flags give a single "Ctrl". A control row and a command row with the same key and other
    // modifiers would therefore end up with the same binding.
    if (modifiers & (control | command)) {
        parts << u"Ctrl"_s;
    }
    if (modifiers & option) {
        parts << u"Alt"_s;
    }
    if (modifiers & shift) {
        parts << u"Shift"_s;
    }
    parts << ShortcutRow::keyLabel(key);
    return parts;
}

} // namespace

QStringList ShortcutRow::keyCaps() const {
    return overlayKeys ? *overlayKeys : keyParts(modifiers, key);
}

// Leaves overlayKeys out, since "1…9" is display text and not a key: the first Go to Scene row
// shows that range but binds "Ctrl+1".
QString ShortcutRow::portableSequence() const {
    return keyParts(modifiers, key).join(u'+');
}

} // namespace tarvik::kit
