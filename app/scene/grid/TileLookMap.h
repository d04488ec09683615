#pragma once

#include "TileLook.h"
#include "model/assets/Asset.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::scene::grid {

// What a tile's QML reads about its own cell, beside its TileLook: the title block, the header's
// subtitle and count summary (undefined when none) and its badges ([{text, color, icon}]), the
// public-link badge, and a linked scene's card (sceneMetrics: [{id, value, key}]). A value: a
// delegate handed another cell reads none of it unless its tile shows a header or a scene card.
// What a tile asks only to know which parts it makes (a picture, badges, a count) comes as numbers
// and flags, so that a header handed another cell converts no text or list of the cell it does not
// show.
class CellLook {
    Q_GADGET
    QML_VALUE_TYPE(tileCellLook)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString tint MEMBER tint CONSTANT)
    Q_PROPERTY(bool showsIcon MEMBER showsIcon CONSTANT)
    Q_PROPERTY(bool personLike MEMBER personLike CONSTANT)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QVariant subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QVariant countSummary MEMBER countSummary CONSTANT)
    Q_PROPERTY(QVariantList badges MEMBER badges CONSTANT)
    Q_PROPERTY(bool shareLinkInSharedLayer MEMBER shareLinkInSharedLayer CONSTANT)
    Q_PROPERTY(QString shareLinkLabel MEMBER shareLinkLabel CONSTANT)
    Q_PROPERTY(QString sceneSymbol MEMBER sceneSymbol CONSTANT)
    Q_PROPERTY(QVariant sceneDescription MEMBER sceneDescription CONSTANT)
    Q_PROPERTY(QVariantList sceneMetrics MEMBER sceneMetrics CONSTANT)
    Q_PROPERTY(bool showsAvatar READ showsAvatar CONSTANT)
    Q_PROPERTY(int badgeCount READ badgeCount CONSTANT)
    Q_PROPERTY(bool hasCountSummary READ hasCountSummary CONSTANT)

  public:
    QString title;
    QString tint; // #RRGGBB
    bool showsIcon = false;
    bool personLike = false;
    QString avatarUrl; // empty: none
    QString symbol;
    QVariant subtitle;
    QVariant countSummary;
    QVariantList badges;
    bool shareLinkInSharedLayer = false;
    QString shareLinkLabel;
    QString sceneSymbol;
    QVariant sceneDescription;
    QVariantList sceneMetrics;

    // A person's picture stands for the symbol chip.
    bool showsAvatar() const { return showsIcon && !avatarUrl.isEmpty(); }
    int badgeCount() const { return int(badges.size()); }
    bool hasCountSummary() const { return countSummary.isValid() && !countSummary.isNull(); }

    bool operator==(const CellLook&) const = default;
};

// The cell's own look at the size given, with its content tile's look.
CellLook cellLook(const model::Asset& asset, model::WidgetSize size, const ContentTileLook& look);

} // namespace tarvik::scene::grid

Q_DECLARE_METATYPE(tarvik::scene::grid::CellLook)
