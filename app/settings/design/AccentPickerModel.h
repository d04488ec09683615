#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::settings::design {

class DesignPageModel;

// The accent section: the preset swatches, the colour well, up to four colours of the brand's own
// logo (those near a preset left out) and the server's suggestions; every pick goes to the page.
class AccentPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of a design page")
    Q_PROPERTY(QStringList presets READ presets CONSTANT)
    Q_PROPERTY(QStringList fromLogo READ fromLogo NOTIFY fromLogoChanged)

  public:
    explicit AccentPickerModel(DesignPageModel& page);

    QStringList presets() const;
    const QStringList& fromLogo() const { return m_fromLogo; }

    // A swatch is on when its text and the accent, lower-cased, are the same.
    Q_INVOKABLE bool isOn(const QString& hex) const;
    Q_INVOKABLE void pick(const QString& hex);
    // The colour well's colour, as "#rrggbb"; a colour without an sRGB form is ignored.
    Q_INVOKABLE void pickColor(const QColor& color);
    // The accent as the well shows it.
    Q_INVOKABLE QColor wellColor() const;
    // A hex text's colour, every "#" removed.
    Q_INVOKABLE QColor colourOf(const QString& hex) const;

  Q_SIGNALS:
    void fromLogoChanged();
    void logoColoursEnded();

  private:
    void followLogo();
    QCoro::Task<void> readLogo(quint64 generation, std::optional<QString> address);

    DesignPageModel& m_page;
    QStringList m_fromLogo;
    std::optional<QString> m_address;
    bool m_addressKnown = false;
    quint64 m_generation = 0;
};

} // namespace tarvik::settings::design
