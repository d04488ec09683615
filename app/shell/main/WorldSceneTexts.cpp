/*
 * Composes the shell's world and scene texts from four term words, so that a term changed in
 * compose changes in each text built from it.
 */
#include "shell/main/WorldSceneTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

WorldSceneTexts compose() {
    const QString World = u"World"_s;
    const QString Worlds = u"Worlds"_s;
    const QString Scene = u"Scene"_s;
    const QString Scenes = u"Scenes"_s;
    // Derived from the title words, so both forms follow one term: "World" also gives "Create a
    // world to start working."
    const QString world = World.toLower();
    const QString scene = Scene.toLower();

    WorldSceneTexts t;
    t.selectWorld = u"Select a "_s + World;
    t.useWorldSwitcher = u"Use the "_s + world + u" switcher to choose a "_s + world;
    t.noWorld = u"No "_s + World;
    t.createWorldToStart = u"Create a "_s + world + u" to start working."_s;
    t.newWorld = u"New "_s + World;
    t.newSceneTitle = u"New "_s + Scene;
    t.noScenes = u"No "_s + Scenes;
    t.createFirstScene = u"Create your first "_s + scene + u" to get started"_s;
    t.createScene = u"Create "_s + Scene;
    t.switchWorld = u"Switch "_s + World;
    t.worldSettings = World + u" Settings"_s;
    t.worldSettingsMenu = World + u" Settings"_s;
    t.worldsFromAllServers = Worlds + u" from all servers appear in one list."_s;
    return t;
}

} // namespace

const WorldSceneTexts& WorldSceneTexts::shared() {
    // The static is composed by the first call, once even with several threads, and the returned
    // reference stays valid for later callers.
    static const WorldSceneTexts texts = compose();
    return texts;
}

} // namespace tarvik::shell
