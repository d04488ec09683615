#pragma once

#include "api/endpoints/BrandKit.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::settings::design {

class DesignPageModel;

// "Start from": the website (a field of the draft), further links and picked files, sent to the
// server to draft a whole brand, which the page merges over its draft. At most one draft runs.
class StartFromModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of a design page")
    Q_PROPERTY(bool more READ more NOTIFY changed)
    Q_PROPERTY(QString links READ links NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canDraft READ canDraft NOTIFY changed)
    Q_PROPERTY(QString filesLabel READ filesLabelText NOTIFY changed)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY changed)

  public:
    static constexpr int kMaxFiles = 6;

    explicit StartFromModel(DesignPageModel& page);

    bool more() const { return m_more; }
    const QString& links() const { return m_links; }
    QString status() const;
    bool busy() const { return m_busy; }
    bool canDraft() const;
    QString filesLabelText() const;
    int fileCount() const { return static_cast<int>(m_files.size()); }
    const std::vector<api::BrandDraftFile>& files() const { return m_files; }

    Q_INVOKABLE void showMore();
    Q_INVOKABLE void setLinks(const QString& text);
    // The picker's files: the first six that can be read replace the earlier ones.
    Q_INVOKABLE void readPicked(const QList<QUrl>& urls);
    void setFiles(std::vector<api::BrandDraftFile> files);
    Q_INVOKABLE void draft();

  Q_SIGNALS:
    void changed();
    void draftEnded();

  private:
    QCoro::Task<void> runDraft();

    DesignPageModel& m_page;
    bool m_more = false;
    QString m_links;
    std::vector<api::BrandDraftFile> m_files;
    std::optional<QString> m_status;
    bool m_busy = false;
};

// The MIME type of a file name's extension; "application/octet-stream" when it gives none.
QString mimeTypeOfName(const QString& fileName);

} // namespace tarvik::settings::design
