#include "settings/design/DesignPageModel.h"

#include "settings/design/AccentPickerModel.h"
#include "settings/design/DesignPreviewModel.h"
#include "settings/design/LogoSlotsModel.h"
#include "settings/design/StartFromModel.h"

#include "api/APIError.h"
#include "api/endpoints/BrandKit.h"
#include "kit/colour/HexColor.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"

#include <QNetworkAccessManager>

#include <QPointer>
#include <boost/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::design {

namespace {

QVariantMap checkMap(const api::BrandCheck& check) {
    return {{u"level"_s, check.level},
            {u"text"_s, check.text},
            {u"suggest"_s, check.suggest.value_or(QString())}};
}

boost::json::value jsonText(const QString& s) {
    return boost::json::value(s.toStdString());
}

} // namespace

DesignPageModel::DesignPageModel(SettingsServices services, QString sceneId, bool isWorld, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_sceneId(std::move(sceneId))
    , m_isWorld(isWorld) {
    m_startFrom = new StartFromModel(*this);
    m_logoSlots = new LogoSlotsModel(*this);
    m_accentPicker = new AccentPickerModel(*this);
    m_preview = new DesignPreviewModel(*this);
    followCheckKey();
}

DesignPageModel::~DesignPageModel() = default;

QNetworkAccessManager& DesignPageModel::network() {
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *m_network;
}

QVariantList DesignPageModel::checks() const {
    QVariantList out;
    for (const auto& check : m_checks)
        out.push_back(checkMap(check));
    return out;
}

Brand DesignPageModel::shownBrand() const {
    if (m_draft)
        return *m_draft;
    if (m_state && m_state->inherited)
        return *m_state->inherited;
    return {};
}

QString DesignPageModel::name() const {
    return m_draft ? m_draft->brandString(u"name"_s).value_or(QString()) : QString();
}

QString DesignPageModel::website() const {
    return m_draft ? m_draft->brandString(u"website"_s).value_or(QString()) : QString();
}

QString DesignPageModel::accent() const {
    return (m_draft ? m_draft->brandString(u"accent"_s) : std::nullopt).value_or(u"#315fc5"_s);
}

std::map<QString, QString> DesignPageModel::logoMap() const {
    return m_draft ? m_draft->logoFields() : std::map<QString, QString>{};
}

QVariantMap DesignPageModel::logo() const {
    QVariantMap out;
    for (const auto& [slot, address] : logoMap())
        out.insert(slot, address);
    return out;
}

bool DesignPageModel::logoOnShare() const {
    if (!m_draft)
        return false;
    const auto* value = m_draft->fields.find(u"logoOnShare"_s);
    return value && value->boolValue() == std::optional<bool>(true);
}

QVariantList DesignPageModel::groundCardList() const {
    QVariantList out;
    if (!m_state)
        return out;
    for (const auto& card : groundCards(m_state->options, m_draft.value_or(Brand{})))
        out.push_back(QVariantMap{{u"id"_s, card.preset.id},
                                  {u"name"_s, card.preset.name},
                                  {u"says"_s, card.says},
                                  {u"lightGround"_s, card.preset.lightGround},
                                  {u"lightInk"_s, card.preset.lightInk},
                                  {u"darkGround"_s, card.preset.darkGround},
                                  {u"darkInk"_s, card.preset.darkInk},
                                  {u"on"_s, card.on}});
    return out;
}

QVariantList DesignPageModel::fontCardList() const {
    QVariantList out;
    if (!m_state)
        return out;
    for (const auto& card : fontCards(m_state->options, m_draft.value_or(Brand{})))
        out.push_back(QVariantMap{{u"family"_s, card.family}, {u"note"_s, card.note}, {u"on"_s, card.on}});
    return out;
}

QVariantList DesignPageModel::cornerCardList() const {
    QVariantList out;
    if (!m_state)
        return out;
    for (const auto& card : cornerCards(m_state->options, m_draft.value_or(Brand{})))
        out.push_back(QVariantMap{{u"radius"_s, card.radius}, {u"name"_s, card.name}, {u"on"_s, card.on}});
    return out;
}

QString DesignPageModel::bodyFontLineText() const {
    return bodyFontLine(m_draft.value_or(Brand{}));
}

bool DesignPageModel::offersUseInterNow() const {
    return m_draft && offersUseInter(*m_draft);
}

QVariantMap DesignPageModel::inherited() const {
    if (!m_state || !m_state->inherited)
        return {{u"has"_s, false}};
    const Brand& brand = *m_state->inherited;
    return {
        {u"has"_s, true},
        {u"name"_s, brand.brandString(u"name"_s).value_or(QString())},
        {u"accent"_s, brand.brandString(u"accent"_s).value_or(QString())},
        {u"accentColor"_s, kit::hexColor(brand.brandString(u"accent"_s).value_or(QString()).remove(u'#'))},
        {u"family"_s, familyName(brand.brandString(u"display"_s).value_or(QString())).value_or(u"Inter"_s)}};
}

QString DesignPageModel::clearLabel() const {
    return m_isWorld ? u"Reset to Tarvik"_s : u"Use the world's design"_s;
}

void DesignPageModel::appear() {
    if (!m_services.api)
        return;
    model::launch(this, load(), u"brand load"_s);
}

QCoro::Task<void> DesignPageModel::load() {
    QPointer<DesignPageModel> self(this);
    const quint64 generation = ++m_loadGeneration;
    std::optional<api::BrandState> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api::fetchBrand(*m_services.api, m_sceneId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (answer && self->m_dirty) {
        // Shown again with unsaved edits (another section and back): the edits stay.
        self->m_state = std::move(*answer);
        Q_EMIT self->stateChanged();
        Q_EMIT self->draftChanged();
    } else if (answer) {
        self->takeAnswer(std::move(*answer));
        self->m_dirty = false;
        self->m_checks = self->m_state->look && self->m_state->look->checks ? *self->m_state->look->checks
                                                                            : std::vector<api::BrandCheck>{};
        Q_EMIT self->draftChanged();
        Q_EMIT self->checksChanged();
        self->followCheckKey();
    } else {
        self->setError(api::describeError(failure));
    }
    Q_EMIT self->loadEnded();
}

void DesignPageModel::takeAnswer(api::BrandState answer) {
    m_state = std::move(answer);
    if (m_state->brand)
        m_draft = m_state->brand;
    else if (m_isWorld)
        m_draft = Brand{};
    else
        m_draft.reset();
    Q_EMIT stateChanged();
}

void DesignPageModel::setDraft(std::optional<Brand> draft) {
    m_draft = std::move(draft);
    ++m_editRevision;
    Q_EMIT draftChanged();
    followCheckKey();
}

void DesignPageModel::edit(const std::function<void(Brand&)>& change) {
    Brand brand = m_draft.value_or(Brand{});
    change(brand);
    m_dirty = true;
    m_savedNote.reset();
    setDraft(std::move(brand));
}

void DesignPageModel::setName(const QString& text) {
    edit([&](Brand& b) { b.setBrandField(u"name"_s, jsonText(text)); });
}

void DesignPageModel::setWebsite(const QString& text) {
    edit([&](Brand& b) { b.setBrandField(u"website"_s, jsonText(text)); });
}

void DesignPageModel::pickAccent(const QString& hex) {
    edit([&](Brand& b) { b.setBrandField(u"accent"_s, jsonText(hex)); });
}

void DesignPageModel::pickGround(const QString& id) {
    edit([&](Brand& b) { b.setBrandField(u"base"_s, jsonText(id)); });
}

void DesignPageModel::pickHeading(const QString& family) {
    edit([&](Brand& b) {
        b.setBrandField(u"display"_s, jsonText(family));
        b.setBrandField(u"fonts"_s, std::nullopt);
    });
}

void DesignPageModel::useInter() {
    edit([](Brand& b) { b.setBrandField(u"text"_s, std::nullopt); });
}

void DesignPageModel::pickCorner(qint64 radius) {
    edit([&](Brand& b) {
        b.setBrandField(u"radius"_s, boost::json::value(static_cast<std::int64_t>(radius)));
    });
}

void DesignPageModel::setLogoOnShare(bool on) {
    edit([&](Brand& b) {
        b.setBrandField(u"logoOnShare"_s, on ? std::optional<boost::json::value>(true) : std::nullopt);
    });
}

void DesignPageModel::setLogo(const QString& slot, const std::optional<QString>& address) {
    edit([&](Brand& b) { b.setLogoField(slot, address); });
}

void DesignPageModel::setLinkStyle(const QString& key, const QString& style) {
    edit([&](Brand& b) {
        design::setLinkStyle(b, key, style.isEmpty() ? std::nullopt : std::optional<QString>(style));
    });
}

void DesignPageModel::mergeDraft(const Brand& drafted) {
    edit([&](Brand& b) { b.fields = api::mergeBrandFields(drafted.fields, b.fields); });
}

void DesignPageModel::startOwnDesign() {
    m_dirty = true;
    setDraft(m_state && m_state->inherited ? *m_state->inherited : Brand{});
}

void DesignPageModel::showError(const QString& message) {
    setError(message.isEmpty() ? std::nullopt : std::optional<QString>(message));
}

void DesignPageModel::setError(std::optional<QString> message) {
    if (m_error == message)
        return;
    m_error = std::move(message);
    Q_EMIT errorChanged();
}

void DesignPageModel::followCheckKey() {
    const QString key = checkKey(m_draft);
    if (m_checkKeyKnown && key == m_checkKey)
        return;
    m_checkKeyKnown = true;
    m_checkKey = key;
    const quint64 generation = ++m_checkGeneration;
    const bool hasAccent = m_draft && m_draft->brandString(u"accent"_s);
    if (!hasAccent) {
        if (!m_checks.empty()) {
            m_checks.clear();
            Q_EMIT checksChanged();
        }
        return;
    }
    if (!m_services.api || !m_services.clock)
        return;
    model::launch(this, runCheck(generation, m_draft), u"brand check"_s);
}

QCoro::Task<void> DesignPageModel::runCheck(quint64 generation, std::optional<Brand> draft) {
    QPointer<DesignPageModel> self(this);
    try {
        co_await m_services.clock->sleep(kCheckDelay);
    } catch (const model::ClockStopped&) {
        co_return;
    }
    if (!self || generation != self->m_checkGeneration)
        co_return;
    try {
        auto checks = co_await api::checkBrand(*self->m_services.api, self->m_sceneId, std::move(*draft));
        if (!self || generation != self->m_checkGeneration)
            co_return;
        self->m_checks = std::move(checks);
        Q_EMIT self->checksChanged();
    } catch (...) {
        // A failed check keeps the earlier findings.
    }
    if (self)
        Q_EMIT self->checkEnded();
}

void DesignPageModel::save() {
    if (m_saving || !m_dirty)
        return;
    model::launch(this, runSave(m_draft.value_or(Brand{})), u"brand save"_s);
}

void DesignPageModel::clear() {
    if (m_saving)
        return;
    model::launch(this, runSave(std::nullopt), u"brand clear"_s);
}

QCoro::Task<void> DesignPageModel::runSave(std::optional<Brand> brand) {
    if (!m_services.api)
        co_return;
    QPointer<DesignPageModel> self(this);
    const quint64 revision = m_editRevision;
    const bool sentBrand = brand.has_value();
    m_saving = true;
    Q_EMIT savingChanged();
    setError(std::nullopt);
    std::optional<api::BrandState> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api::saveBrand(*m_services.api, m_sceneId, std::move(brand));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer) {
        if (self->m_editRevision == revision) {
            self->takeAnswer(std::move(*answer));
            self->m_dirty = false;
            self->m_savedNote =
                sentBrand ? u"Saved. Views pick it up the next time they open."_s : u"Cleared."_s;
            ++self->m_editRevision;
            Q_EMIT self->draftChanged();
            self->followCheckKey();
        } else {
            // Edits made while the save ran stay in the draft, to be saved next.
            self->m_state = std::move(*answer);
            Q_EMIT self->stateChanged();
        }
    } else {
        self->setError(api::describeError(failure));
    }
    self->m_saving = false;
    Q_EMIT self->savingChanged();
    Q_EMIT self->saveEnded();
}

} // namespace tarvik::settings::design
