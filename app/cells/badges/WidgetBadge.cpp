/*
 * Works out what a badge shows without drawing it: model values go in, a small look struct comes
 * out, and toMap prepares the widget look for QML.
 */
#include "cells/badges/WidgetBadge.h"

#include "model/widgets/ListWidgetItem.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

// An unset colour becomes an invalid QVariant, so the "color" key is present in the map either
// way.
QVariantMap WidgetBadgeLook::toMap() const {
    return {{u"icon"_s, icon},
            {u"text"_s, text},
            {u"pill"_s, pill},
            {u"color"_s, colorHex ? QVariant(*colorHex) : QVariant()}};
}

WidgetBadgeLook widgetBadgeLook(const model::ListWidgetBadge& badge, model::WidgetSize size,
                                model::TKDate now) {
    WidgetBadgeLook look;
    look.icon = badge.icon.value_or(QString());
    look.colorHex = badge.color;
    // With the text "Due soon" and no short text, a small badge shows "Due soon" when it has no
    // icon, and no text beside one.
    if (size == model::WidgetSize::small) {
        // Compact: beside a symbol only the short text, else the short text or the full one.
        look.text = badge.icon ? badge.textSmall.value_or(QString()) : badge.textSmall.value_or(badge.text);
        return look;
    }
    look.pill = true;
    // A date replaces the full text here; small tiles have returned above and never show it.
    look.text = badge.date ? model::relativeTimeText(*badge.date, now) : badge.text;
    return look;
}

ShareLinkBadgeLook shareLinkBadgeLook(const model::Asset& asset) {
    ShareLinkBadgeLook look;
    if (!asset.linkShared)
        return look;
    look.shown = true;
    look.inSharedLayer = asset.layerSlug == u"shared"_s;
    look.label =
        look.inSharedLayer ? u"Anyone with the link"_s : u"Anyone with the link \u2014 hidden in the app"_s;
    return look;
}

} // namespace tarvik::cells
