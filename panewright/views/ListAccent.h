#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace panewright {

// The accent of the list views, set on any item for the items below it (`ListAccent.color: …`) and
// read the same way; where no item above sets one it is the palette's default accent. A reader
// picks up a value set above it when it is made; the host sets the accent before the views exist.
class ListAccent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ListAccent is an attached property")
    QML_ATTACHED(ListAccent)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)

  public:
    explicit ListAccent(QObject* owner);
    static ListAccent* qmlAttachedProperties(QObject* owner) { return new ListAccent(owner); }

    QColor color() const;
    void setColor(const QColor& color);
    void resetColor();

  Q_SIGNALS:
    void colorChanged();

  private:
    QColor m_color; // invalid when not set here
};

} // namespace panewright
