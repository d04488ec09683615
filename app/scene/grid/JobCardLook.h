#pragma once

#include "JobCardParts.h"

#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tarvik::scene::grid {

// One job as the medium job card and the job tile read it in QML: a cheap, shared, read-only value
// of everything the job card parts decide (JobCardParts.h). An empty value draws an empty card.
class JobCardLook {
    Q_GADGET
    QML_VALUE_TYPE(jobCardLook)
    Q_PROPERTY(bool valid READ valid CONSTANT)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    // Status: JobStatusTone as an int (0 none, 1 accent, 2 failure), "Running"/"Failed", symbol.
    Q_PROPERTY(bool hasStatus READ hasStatus CONSTANT)
    Q_PROPERTY(bool running READ running CONSTANT)
    Q_PROPERTY(int statusTone READ statusTone CONSTANT)
    Q_PROPERTY(QString statusLabel READ statusLabel CONSTANT)
    Q_PROPERTY(QString statusSymbol READ statusSymbol CONSTANT)
    // Privacy badge: JobLayerBadge as an int (0 none, 1 private, 2 was private), text and symbol.
    Q_PROPERTY(int layerBadge READ layerBadge CONSTANT)
    Q_PROPERTY(QString layerText READ layerText CONSTANT)
    Q_PROPERTY(QString layerSymbol READ layerSymbol CONSTANT)
    // Preview: the text, whether it is the prompt (tertiary colour), and its line limit.
    Q_PROPERTY(QString preview READ preview CONSTANT)
    Q_PROPERTY(bool previewIsPrompt READ previewIsPrompt CONSTANT)
    Q_PROPERTY(int previewMaxLines READ previewMaxLines CONSTANT)
    // People: the person circle (initial, avatar colour index) and the agent circle.
    Q_PROPERTY(bool hasUser READ hasUser CONSTANT)
    Q_PROPERTY(QString userInitial READ userInitial CONSTANT)
    Q_PROPERTY(int userColorIndex READ userColorIndex CONSTANT)
    Q_PROPERTY(bool hasAgent READ hasAgent CONSTANT)
    Q_PROPERTY(QString agentIcon READ agentIcon CONSTANT)
    Q_PROPERTY(QString agentColorHex READ agentColorHex CONSTANT)
    // The message count as shown, or "" for none.
    Q_PROPERTY(QString messageCount READ messageCount CONSTANT)
    Q_PROPERTY(bool hasDisplayAssets READ hasDisplayAssets CONSTANT)
    // A done job: the menu may offer "Schedule this".
    Q_PROPERTY(bool done READ done CONSTANT)

  public:
    JobCardLook() = default;
    JobCardLook(model::Job job, const std::vector<model::Asset>& sceneAssets);
    JobCardLook(model::Job job, const SceneCellLookup& sceneCell);

    bool valid() const { return m_d != nullptr; }
    const model::Job* job() const { return m_d ? &m_d->job : nullptr; }
    QString id() const { return m_d ? m_d->job.id : QString(); }
    QString title() const { return m_d ? m_d->job.title : QString(); }
    bool hasStatus() const { return m_d && m_d->status.hasStatus; }
    bool running() const { return m_d && m_d->status.running; }
    int statusTone() const { return m_d ? int(m_d->status.tone) : 0; }
    QString statusLabel() const { return m_d ? m_d->status.label : QString(); }
    QString statusSymbol() const { return m_d ? m_d->status.symbol : QString(); }
    int layerBadge() const { return m_d ? int(m_d->badge) : 0; }
    QString layerText() const { return jobLayerBadgeText(m_d ? m_d->badge : JobLayerBadge::none); }
    QString layerSymbol() const { return jobLayerBadgeSymbol(m_d ? m_d->badge : JobLayerBadge::none); }
    QString preview() const { return m_d ? m_d->preview.text : QString(); }
    bool previewIsPrompt() const { return m_d && m_d->preview.kind == JobPreviewKind::prompt; }
    int previewMaxLines() const { return m_d ? m_d->preview.maxLines : 0; }
    bool hasUser() const { return m_d && m_d->job.userName.has_value(); }
    QString userInitial() const;
    int userColorIndex() const;
    bool hasAgent() const { return m_d && m_d->job.agentIcon.has_value(); }
    QString agentIcon() const { return m_d ? m_d->job.agentIcon.value_or(QString()) : QString(); }
    QString agentColorHex() const;
    QString messageCount() const;
    bool hasDisplayAssets() const { return m_d && !m_d->displayAssets.empty(); }
    bool done() const { return m_d && m_d->job.isDone(); }
    const std::vector<model::Asset>& displayAssets() const;

    // The stack's circles for at most `maxIcons` cells: [{symbol, colorHex}].
    Q_INVOKABLE QVariantList stackIcons(int maxIcons) const;
    // How many display cells a stack of `maxIcons` leaves out (its "+n").
    Q_INVOKABLE int hiddenIcons(int maxIcons) const;
    // The job's age at `nowUnixSeconds`.
    Q_INVOKABLE QString ageText(double nowUnixSeconds) const;

    friend bool operator==(const JobCardLook& a, const JobCardLook& b) { return a.m_d == b.m_d; }

  private:
    struct Data {
        model::Job job;
        std::vector<model::Asset> displayAssets;
        JobStatusLook status;
        JobLayerBadge badge = JobLayerBadge::none;
        JobPreview preview;
    };
    template <typename Cells> static std::shared_ptr<const Data> made(model::Job job, const Cells& cells);
    std::shared_ptr<const Data> m_d;
};

} // namespace tarvik::scene::grid

Q_DECLARE_METATYPE(tarvik::scene::grid::JobCardLook)
