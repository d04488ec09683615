#pragma once

#include "TileFacts.h"
#include "model/assets/Asset.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvik::scene::grid {

// What a content tile's frame and renderer read about a cell that follows from its kind, size and
// settings rather than from its own text: the content tile's look and limits (ContentTileLook, by
// the same names) and what the cell's handlers need.
struct TileFrameLook {
    ContentTileLook content;
    bool alwaysCapturesFrame = false;
    bool isWebView = false;
    bool isTodo = false;
    bool isNote = false;
    bool draggable = true;

    bool operator==(const TileFrameLook&) const = default;
};
TileFrameLook tileFrameLook(const model::Asset& asset, model::WidgetSize size);

// A TileFrameLook for QML. The grid model hands cells with equal looks the same object, so a
// delegate handed another cell of the same kind and size keeps the object it reads and none of
// its bindings on it run again.
class TileLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the grid model")
    Q_PROPERTY(int cols READ cols CONSTANT)
    Q_PROPERTY(int rows READ rows CONSTANT)
    Q_PROPERTY(double tileHeight READ tileHeight CONSTANT)
    Q_PROPERTY(bool compact READ compact CONSTANT)
    Q_PROPERTY(bool experience READ experience CONSTANT)
    Q_PROPERTY(bool headerHidden READ headerHidden CONSTANT)
    Q_PROPERTY(bool floatingMenu READ floatingMenu CONSTANT)
    Q_PROPERTY(bool tapPassThrough READ tapPassThrough CONSTANT)
    Q_PROPERTY(bool webviewInteractive READ webviewInteractive CONSTANT)
    Q_PROPERTY(bool headerDivider READ headerDivider CONSTANT)
    Q_PROPERTY(double rendererInset READ rendererInset CONSTANT)
    Q_PROPERTY(double rendererTrailing READ rendererTrailing CONSTANT)
    Q_PROPERTY(bool showsSubtitle READ showsSubtitle CONSTANT)
    Q_PROPERTY(bool showsHeaderMenu READ showsHeaderMenu CONSTANT)
    Q_PROPERTY(int maxVisibleListItems READ maxVisibleListItems CONSTANT)
    Q_PROPERTY(int maxVisibleTableRows READ maxVisibleTableRows CONSTANT)
    Q_PROPERTY(int maxVisiblePlanSteps READ maxVisiblePlanSteps CONSTANT)
    Q_PROPERTY(int maxVisibleDocumentBlocks READ maxVisibleDocumentBlocks CONSTANT)
    Q_PROPERTY(bool alwaysCapturesFrame READ alwaysCapturesFrame CONSTANT)
    Q_PROPERTY(bool isWebView READ isWebView CONSTANT)
    Q_PROPERTY(bool isTodo READ isTodo CONSTANT)
    Q_PROPERTY(bool isNote READ isNote CONSTANT)
    Q_PROPERTY(bool draggable READ draggable CONSTANT)

  public:
    explicit TileLook(const TileFrameLook& look, QObject* parent = nullptr)
        : QObject(parent)
        , m_look(look) {}

    const TileFrameLook& look() const { return m_look; }

    int cols() const { return m_look.content.cols; }
    int rows() const { return m_look.content.rows; }
    double tileHeight() const { return m_look.content.tileHeight; }
    bool compact() const { return m_look.content.compact; }
    bool experience() const { return m_look.content.experience; }
    bool headerHidden() const { return m_look.content.headerHidden; }
    bool floatingMenu() const { return m_look.content.floatingMenu; }
    bool tapPassThrough() const { return m_look.content.tapPassThrough; }
    bool webviewInteractive() const { return m_look.content.webviewInteractive; }
    bool headerDivider() const { return m_look.content.headerDivider; }
    double rendererInset() const { return m_look.content.rendererInset; }
    double rendererTrailing() const { return m_look.content.rendererTrailing; }
    bool showsSubtitle() const { return m_look.content.showsSubtitle; }
    bool showsHeaderMenu() const { return m_look.content.showsHeaderMenu; }
    int maxVisibleListItems() const { return m_look.content.maxVisibleListItems; }
    int maxVisibleTableRows() const { return m_look.content.maxVisibleTableRows; }
    int maxVisiblePlanSteps() const { return m_look.content.maxVisiblePlanSteps; }
    int maxVisibleDocumentBlocks() const { return m_look.content.maxVisibleDocumentBlocks; }
    bool alwaysCapturesFrame() const { return m_look.alwaysCapturesFrame; }
    bool isWebView() const { return m_look.isWebView; }
    bool isTodo() const { return m_look.isTodo; }
    bool isNote() const { return m_look.isNote; }
    bool draggable() const { return m_look.draggable; }

  private:
    const TileFrameLook m_look;
};

} // namespace tarvik::scene::grid
