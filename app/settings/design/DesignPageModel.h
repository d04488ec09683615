#pragma once

#include "settings/SettingsServices.h"
#include "settings/design/AccentPickerModel.h"
#include "settings/design/DesignPreviewModel.h"
#include "settings/design/DesignRules.h"
#include "settings/design/LogoSlotsModel.h"
#include "settings/design/StartFromModel.h"

#include "api/wire/BrandRecords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace tarvik::settings::design {

// The design (brand) page of a world or a scene: the brand state the server answered, the draft
// being edited, the colour check that follows the draft's key colours, and save or clear. Every
// control changes the draft through one edit, which marks it dirty and removes the saved note.
// The model lives as long as its host (the settings sheet), so the draft survives a change of
// section. A save that ends after the draft changed again keeps the newer draft, still dirty.
class DesignPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SettingsPages")
    Q_PROPERTY(QString sceneId READ sceneId CONSTANT)
    Q_PROPERTY(bool isWorld READ isWorld CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY draftChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY draftChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString savedNote READ savedNote NOTIFY draftChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // [{level, text, suggest}] in the server's order.
    Q_PROPERTY(QVariantList checks READ checks NOTIFY checksChanged)
    // The draft's fields as the sections show them.
    Q_PROPERTY(QString name READ name NOTIFY draftChanged)
    Q_PROPERTY(QString website READ website NOTIFY draftChanged)
    Q_PROPERTY(QString accent READ accent NOTIFY draftChanged)
    Q_PROPERTY(QVariantMap logo READ logo NOTIFY draftChanged)
    Q_PROPERTY(bool logoOnShare READ logoOnShare NOTIFY draftChanged)
    // [{id, name, says, lightGround, lightInk, darkGround, darkInk, on}]
    Q_PROPERTY(QVariantList groundCards READ groundCardList NOTIFY draftChanged)
    // [{family, note, on}]
    Q_PROPERTY(QVariantList fontCards READ fontCardList NOTIFY draftChanged)
    // [{radius, name, on}]
    Q_PROPERTY(QVariantList cornerCards READ cornerCardList NOTIFY draftChanged)
    Q_PROPERTY(QString bodyFontLine READ bodyFontLineText NOTIFY draftChanged)
    Q_PROPERTY(bool offersUseInter READ offersUseInterNow NOTIFY draftChanged)
    // The world's design a scene inherits: {has, name, accent, family}.
    Q_PROPERTY(QVariantMap inherited READ inherited NOTIFY stateChanged)
    Q_PROPERTY(QString clearLabel READ clearLabel CONSTANT)
    Q_PROPERTY(tarvik::settings::design::StartFromModel* startFrom READ startFrom CONSTANT)
    Q_PROPERTY(tarvik::settings::design::LogoSlotsModel* logoSlots READ logoSlots CONSTANT)
    Q_PROPERTY(tarvik::settings::design::AccentPickerModel* accentPicker READ accentPicker CONSTANT)
    Q_PROPERTY(tarvik::settings::design::DesignPreviewModel* preview READ preview CONSTANT)

  public:
    static constexpr std::chrono::milliseconds kCheckDelay{350};

    DesignPageModel(SettingsServices services, QString sceneId, bool isWorld, QObject* parent = nullptr);
    ~DesignPageModel() override;

    const QString& sceneId() const { return m_sceneId; }
    bool isWorld() const { return m_isWorld; }
    bool loaded() const { return m_state.has_value(); }
    bool hasDraft() const { return m_draft.has_value(); }
    bool dirty() const { return m_dirty; }
    bool saving() const { return m_saving; }
    QString savedNote() const { return m_savedNote.value_or(QString()); }
    QString error() const { return m_error.value_or(QString()); }
    QVariantList checks() const;
    const std::vector<api::BrandCheck>& checkList() const { return m_checks; }
    const std::optional<api::BrandState>& state() const { return m_state; }
    const std::optional<Brand>& draft() const { return m_draft; }
    // The brand the preview shows: the draft, else the inherited one, else an empty brand.
    Brand shownBrand() const;
    QString name() const;
    QString website() const;
    QString accent() const;
    QVariantMap logo() const;
    std::map<QString, QString> logoMap() const;
    bool logoOnShare() const;
    QVariantList groundCardList() const;
    QVariantList fontCardList() const;
    QVariantList cornerCardList() const;
    QString bodyFontLineText() const;
    bool offersUseInterNow() const;
    QVariantMap inherited() const;
    QString clearLabel() const;
    StartFromModel* startFrom() const { return m_startFrom; }
    LogoSlotsModel* logoSlots() const { return m_logoSlots; }
    AccentPickerModel* accentPicker() const { return m_accentPicker; }
    DesignPreviewModel* preview() const { return m_preview; }
    const SettingsServices& services() const { return m_services; }
    QNetworkAccessManager& network();

    // The page came on screen: loads the brand state (again); unsaved edits stay.
    Q_INVOKABLE void appear();

    // One change of the draft's fields: dirty, no saved note.
    void edit(const std::function<void(Brand&)>& change);
    Q_INVOKABLE void setName(const QString& text);
    Q_INVOKABLE void setWebsite(const QString& text);
    Q_INVOKABLE void pickAccent(const QString& hex);
    Q_INVOKABLE void pickGround(const QString& id);
    Q_INVOKABLE void pickHeading(const QString& family);
    Q_INVOKABLE void useInter();
    Q_INVOKABLE void pickCorner(qint64 radius);
    Q_INVOKABLE void setLogoOnShare(bool on);
    // A logo slot's new address, or none (an empty text) to remove it.
    void setLogo(const QString& slot, const std::optional<QString>& address);
    Q_INVOKABLE void setLinkStyle(const QString& key, const QString& style);
    // A brand drafted by the server, merged over the draft.
    void mergeDraft(const Brand& drafted);
    Q_INVOKABLE void startOwnDesign();
    // The error line; an empty text clears it.
    Q_INVOKABLE void showError(const QString& message);

    // The save button; the clear button ("Reset to Tarvik", "Use the world's design").
    Q_INVOKABLE void save();
    Q_INVOKABLE void clear();

  Q_SIGNALS:
    void stateChanged();
    void draftChanged();
    void savingChanged();
    void errorChanged();
    void checksChanged();
    // For tests.
    void loadEnded();
    void checkEnded();
    void saveEnded();

  private:
    QCoro::Task<void> load();
    QCoro::Task<void> runCheck(quint64 generation, std::optional<Brand> draft);
    QCoro::Task<void> runSave(std::optional<Brand> brand);
    void setDraft(std::optional<Brand> draft);
    void followCheckKey();
    void setError(std::optional<QString> message);
    void takeAnswer(api::BrandState answer);

    SettingsServices m_services;
    QString m_sceneId;
    bool m_isWorld = false;
    std::optional<api::BrandState> m_state;
    std::optional<Brand> m_draft;
    bool m_dirty = false;
    bool m_saving = false;
    std::optional<QString> m_savedNote;
    std::optional<QString> m_error;
    std::vector<api::BrandCheck> m_checks;
    QString m_checkKey;
    bool m_checkKeyKnown = false;
    quint64 m_checkGeneration = 0;
    quint64 m_loadGeneration = 0;
    quint64 m_editRevision = 0;
    QNetworkAccessManager* m_network = nullptr;
    StartFromModel* m_startFrom = nullptr;
    LogoSlotsModel* m_logoSlots = nullptr;
    AccentPickerModel* m_accentPicker = nullptr;
    DesignPreviewModel* m_preview = nullptr;
};

} // namespace tarvik::settings::design
