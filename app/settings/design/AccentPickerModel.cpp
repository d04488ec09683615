#include "settings/design/AccentPickerModel.h"

#include "settings/design/DesignPageModel.h"
#include "settings/design/DesignRules.h"
#include "settings/design/LogoFetch.h"

#include "kit/colour/HexColor.h"
#include "kit/logo/LogoImage.h"
#include "model/async/Launch.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::design {

AccentPickerModel::AccentPickerModel(DesignPageModel& page)
    : QObject(&page)
    , m_page(page) {
    connect(&page, &DesignPageModel::draftChanged, this, &AccentPickerModel::followLogo);
}

QStringList AccentPickerModel::presets() const {
    return presetAccents();
}

bool AccentPickerModel::isOn(const QString& hex) const {
    return hex.toLower() == m_page.accent().toLower();
}

void AccentPickerModel::pick(const QString& hex) {
    m_page.pickAccent(hex);
}

void AccentPickerModel::pickColor(const QColor& color) {
    if (const auto hex = hexFromColor(color))
        m_page.pickAccent(*hex);
}

QColor AccentPickerModel::wellColor() const {
    return colourOf(m_page.accent());
}

QColor AccentPickerModel::colourOf(const QString& hex) const {
    return kit::hexColor(QString(hex).remove(u'#'));
}

void AccentPickerModel::followLogo() {
    const auto address = paletteLogo(m_page.logoMap());
    if (m_addressKnown && address == m_address)
        return;
    m_addressKnown = true;
    m_address = address;
    model::launch(this, readLogo(++m_generation, address), u"logo colours"_s);
}

QCoro::Task<void> AccentPickerModel::readLogo(quint64 generation, std::optional<QString> address) {
    QPointer<AccentPickerModel> self(this);
    QStringList colours;
    if (address) {
        const auto bytes = co_await fetchLogoData(this, m_page.network(), *address);
        if (!self)
            co_return;
        // A newer logo while this one downloaded: this run ends with nothing.
        if (bytes && generation == m_generation)
            colours = awayFromPresets(co_await kit::LogoImage::dominantColorsAsync(*bytes));
    }
    if (!self)
        co_return;
    if (self->m_fromLogo != colours) {
        self->m_fromLogo = colours;
        Q_EMIT self->fromLogoChanged();
    }
    Q_EMIT self->logoColoursEnded();
}

} // namespace tarvik::settings::design
