#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvik::scene::grid {

class AssetGridSectionModel;

// Tells a grid section where its grid lies in the scroll view that holds it: the grid's width, its
// top in the scroll view and the view's height, each time the page scrolls, the view resizes or the
// grid moves inside the page. It follows the scroll view's contentY, contentHeight and height, the
// grid's width and the y of the grid and of each item between it and the view's content, and works
// the grid's place out in C++: the page scrolls at every frame, and a place worked out in script
// leaves a point and a method object on the script heap each time.
//
// Without a scroll view, the grid is told it lies at the top of an unbounded view (nothing is
// windowed). Inside one that has no height yet, the section is told nothing: placing tiles without it
// would make a delegate for every cell.
//
// Nothing is told while the section is being made (its sizes are not final yet): `place()` tells the
// first place once it is made, and from then on the view's and the grid's changes do.
//
// `gridTop` is the grid's top in the scroll view (0 without one), and `tick` counts the places told;
// items of the section that follow the page read them instead of mapping themselves into the view.
class SectionViewport : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tarvik::scene::grid::AssetGridSectionModel* section READ section WRITE setSection NOTIFY
                   sectionChanged)
    Q_PROPERTY(QQuickItem* grid READ grid WRITE setGrid NOTIFY gridChanged)
    // A Flickable, or null.
    Q_PROPERTY(QQuickItem* scrollArea READ scrollArea WRITE setScrollArea NOTIFY scrollAreaChanged)
    Q_PROPERTY(double gridTop READ gridTop NOTIFY gridTopChanged)
    Q_PROPERTY(int tick READ tick NOTIFY tickChanged)

  public:
    explicit SectionViewport(QObject* parent = nullptr);

    AssetGridSectionModel* section() const { return m_section; }
    void setSection(AssetGridSectionModel* section);
    QQuickItem* grid() const { return m_grid; }
    void setGrid(QQuickItem* grid);
    QQuickItem* scrollArea() const { return m_scrollArea; }
    void setScrollArea(QQuickItem* scrollArea);
    double gridTop() const { return m_gridTop; }
    int tick() const { return m_tick; }

    // Tells the section where the grid is now (nothing before the section is made).
    Q_INVOKABLE void place();

    void classBegin() override {}
    void componentComplete() override { m_complete = true; }

  Q_SIGNALS:
    void sectionChanged();
    void gridChanged();
    void scrollAreaChanged();
    void gridTopChanged();
    void tickChanged();

  private:
    // Connects to what moves the grid in the view: called again when an item between them changes
    // parent.
    void follow();

    QPointer<AssetGridSectionModel> m_section;
    QPointer<QQuickItem> m_grid;
    QPointer<QQuickItem> m_scrollArea;
    QList<QMetaObject::Connection> m_follows;
    double m_gridTop = 0;
    int m_tick = 0;
    bool m_complete = false;
};

} // namespace tarvik::scene::grid
