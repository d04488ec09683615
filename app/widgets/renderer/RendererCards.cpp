/*
 * Turns status and change-preview records into the ready-made texts and colours their cards draw.
 * The state word is matched in lower case and drives colour, health and badge alike, so "Expired"
 * gives orange, a badge "Expired" and the expired flag.
 */
#include "widgets/renderer/RendererCards.h"

#include <QVariantList>

namespace tarvik::widgets {

bool isHealthyState(const QString& state) {
    const QString word = state.toLower();
    return word == u"healthy" || word == u"live" || word == u"running" || word == u"active";
}

QString statusWordColorHex(const QString& word) {
    const QString w = word.toLower();
    // Shares isHealthyState with the card's healthy flag, so a word added there turns green here
    // as well.
    if (isHealthyState(w))
        return QStringLiteral("3FB950");
    if (w == u"expired" || w == u"deploying" || w == u"building" || w == u"pending")
        return QStringLiteral("FF9500");
    if (w == u"unhealthy" || w == u"failed" || w == u"error" || w == u"down")
        return QStringLiteral("F85149");
    return QStringLiteral("8B949E");
}

// Any character other than a letter or digit starts a new word: "IN-PROGRESS" becomes
// "In-Progress". A leading digit uses up the start, so "3d view" becomes "3d View".
QString capitalizedWords(const QString& text) {
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isLetterOrNumber()) {
            if (start)
                c = c.toUpper();
            start = false;
        } else {
            start = true;
        }
    }
    return out;
}

StatusCardLook statusCardLook(const model::StatusWidgetData& status) {
    StatusCardLook look;
    look.message = status.message;
    look.colorHex = statusWordColorHex(status.state);
    look.healthy = isHealthyState(status.state);
    if (!look.healthy)
        look.badge = capitalizedWords(status.state);
    look.expired = status.state.toLower() == u"expired";
    if (status.details)
        look.details = *status.details;
    return look;
}

PreviewCardLook previewCardLook(const model::PreviewData& preview) {
    PreviewCardLook look;
    if (preview.head && preview.base)
        look.branchLine = *preview.head + u" -> " + *preview.base;
    // Both counts are required, and the file count sits inside, so it is left out too when either
    // count is missing.
    if (preview.additions && preview.deletions) {
        look.additions = u'+' + QString::number(*preview.additions);
        look.deletions = u'-' + QString::number(*preview.deletions);
        if (preview.changedFiles)
            look.changedFiles = QString::number(*preview.changedFiles) + u" files";
    }
    look.bodyPreview = preview.bodyPreview;
    if (preview.labels)
        for (const QString& label : *preview.labels)
            look.labels.append(label);
    return look;
}

QVariantList StatusCardLook::detailRows() const {
    QVariantList rows;
    rows.reserve(qsizetype(details.size()));
    for (const model::KeyValuePair& pair : details)
        rows.append(
            QVariantMap{{QStringLiteral("key"), pair.key()}, {QStringLiteral("value"), pair.displayValue()}});
    return rows;
}

} // namespace tarvik::widgets
