#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::shell {

// The texts that name worlds and scenes in the empty states, buttons and menus of the shell, the
// sidebar and the profile sheet. They are composed from four term words ("World", "Worlds",
// "Scene", "Scenes"), capitalised in titles and lower-cased inside a sentence. Built once, on first
// use; QML reads them as `Shell.texts`.
struct WorldSceneTexts {
    Q_GADGET
    QML_VALUE_TYPE(worldSceneTexts)
    QML_UNCREATABLE("read from Shell.texts")
    Q_PROPERTY(QString selectWorld MEMBER selectWorld CONSTANT)
    Q_PROPERTY(QString useWorldSwitcher MEMBER useWorldSwitcher CONSTANT)
    Q_PROPERTY(QString noWorld MEMBER noWorld CONSTANT)
    Q_PROPERTY(QString createWorldToStart MEMBER createWorldToStart CONSTANT)
    Q_PROPERTY(QString newWorld MEMBER newWorld CONSTANT)
    Q_PROPERTY(QString newSceneTitle MEMBER newSceneTitle CONSTANT)
    Q_PROPERTY(QString noScenes MEMBER noScenes CONSTANT)
    Q_PROPERTY(QString createFirstScene MEMBER createFirstScene CONSTANT)
    Q_PROPERTY(QString createScene MEMBER createScene CONSTANT)
    Q_PROPERTY(QString switchWorld MEMBER switchWorld CONSTANT)
    Q_PROPERTY(QString worldSettings MEMBER worldSettings CONSTANT)
    Q_PROPERTY(QString worldSettingsMenu MEMBER worldSettingsMenu CONSTANT)
    Q_PROPERTY(QString worldsFromAllServers MEMBER worldsFromAllServers CONSTANT)

  public:
    static const WorldSceneTexts& shared();

    QString selectWorld;
    QString useWorldSwitcher;
    QString noWorld;
    QString createWorldToStart;
    QString newWorld;
    QString newSceneTitle;
    QString noScenes;
    QString createFirstScene;
    QString createScene;
    QString switchWorld;
    QString worldSettings;
    QString worldSettingsMenu; // the same text as worldSettings, kept apart for the menu
    QString worldsFromAllServers;
};

} // namespace tarvik::shell
