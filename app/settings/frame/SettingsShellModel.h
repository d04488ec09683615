#pragma once

#include "settings/frame/SettingsSection.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::api {
class APIService;
}

namespace tarvik::settings {

// The frame of a world's or a scene's settings: the chosen section with its title and blurb, and
// the glance values of the section list, which it loads itself (members, the month's spend and the
// design's accent, three calls at once) each time it comes on screen or its place changes. A load
// that is overtaken by a newer one drops its answer.
class SettingsShellModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings pages")
    Q_PROPERTY(QString sceneId READ sceneId NOTIFY placeChanged)
    Q_PROPERTY(bool isWorld READ isWorld NOTIFY placeChanged)
    Q_PROPERTY(QString placeNoun READ placeNoun NOTIFY placeChanged)
    // The chosen section's raw text; "general" while none was chosen.
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QString title READ title NOTIFY sectionChanged)
    Q_PROPERTY(QString blurb READ blurb NOTIFY sectionChanged)
    // [{id, title}] in the list's order.
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(QString membersGlance READ membersGlance NOTIFY glanceChanged)
    Q_PROPERTY(QString spentGlance READ spentGlance NOTIFY glanceChanged)
    Q_PROPERTY(QString accentGlance READ accentGlance NOTIFY glanceChanged)

  public:
    explicit SettingsShellModel(api::APIService* api, QObject* parent = nullptr);

    const QString& sceneId() const { return m_sceneId; }
    bool isWorld() const { return m_isWorld; }
    QString placeNoun() const;
    // A new id while on screen starts a new glance load; the old values stay until it ends.
    void setPlace(const QString& sceneId, bool isWorld);

    SettingsSection currentSection() const { return m_section.value_or(SettingsSection::general); }
    QString section() const { return settingsSection::rawValue(currentSection()); }
    // An unknown text leaves the section as it is.
    void setSection(const QString& raw);
    QString title() const { return settingsSection::title(currentSection()); }
    QString blurb() const { return settingsSection::blurb(currentSection(), m_isWorld); }
    QVariantList sections() const;

    const SettingsGlance& glance() const { return m_glance; }
    QString membersGlance() const { return glance::membersText(m_glance.members); }
    QString spentGlance() const { return m_glance.spent ? glance::spentText(*m_glance.spent) : QString(); }
    QString accentGlance() const { return m_glance.accent.value_or(QString()); }

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isShown() const { return m_shown; }

  Q_SIGNALS:
    void placeChanged();
    void sectionChanged();
    void glanceChanged();
    // A glance load ended (applied or dropped); for tests.
    void glanceLoadEnded();

  private:
    void loadGlance();

    api::APIService* m_api;
    QString m_sceneId;
    bool m_isWorld = false;
    std::optional<SettingsSection> m_section;
    SettingsGlance m_glance;
    bool m_shown = false;
    quint64 m_generation = 0;
};

} // namespace tarvik::settings
