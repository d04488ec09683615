/*
 * Reads a cell's "html" field and returns its text as code, or nothing as soon as one step of the
 * lookup finds no usable text.
 */
#include "cells/code/WidgetCodeSource.h"

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

std::optional<WidgetCode> widgetCodeSource(const model::Asset& asset) {
    if (!asset.fields)
        return std::nullopt;
    const auto* html = asset.fields->find(u"html"_s);
    if (!html)
        return std::nullopt;
    const auto text = html->textValue();
    if (!text || text->isEmpty())
        return std::nullopt;
    return WidgetCode{u"html"_s, *text, u"html"_s};
}

} // namespace tarvik::cells
