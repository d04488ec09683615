/*
 * Holds the edit settings of one logo and re-renders the picked bytes whenever a setting changes.
 * Setters store the value, emit editChanged and call render(), whose coroutine stores the picture
 * if no newer render has started. The uploads go through the owning slots model, with either that
 * picture or the picked file.
 */
#include "settings/design/LogoEditorModel.h"

#include "settings/design/LogoSlotsModel.h"

#include "model/async/Launch.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::design {

LogoEditorModel::LogoEditorModel(LogoSlotsModel& owner, LogoEditing editing, model::Clock*)
    : QObject(&owner)
    , m_slots(owner)
    , m_editing(std::move(editing)) {
    m_edit.removeBackground = true;
    m_edit.trim = true;
    m_edit.padding = 0.08;
    // Read from m_editing because the parameter has been moved from. Square and tint are fixed
    // here, before the first render; the setters leave them alone.
    m_edit.square = m_editing.slot == u"mark"_s;
    m_edit.tint = m_editing.tint;
    render();
}

QString LogoEditorModel::title() const {
    const auto slot = slotNamed(m_editing.slot);
    return slot ? slot->title : QString();
}

QString LogoEditorModel::tileColor() const {
    const auto slot = slotNamed(m_editing.slot);
    return slot ? slot->tileColor : QString();
}

QString LogoEditorModel::resultSource() const {
    if (!m_result)
        return {};
    return u"data:image/png;base64,"_s + QString::fromLatin1(m_result->toBase64());
}

void LogoEditorModel::setRemoveBackground(bool on) {
    if (m_edit.removeBackground == on)
        return;
    m_edit.removeBackground = on;
    Q_EMIT editChanged();
    render();
}

void LogoEditorModel::setTrim(bool on) {
    if (m_edit.trim == on)
        return;
    m_edit.trim = on;
    Q_EMIT editChanged();
    render();
}

void LogoEditorModel::setPadding(double padding) {
    // Clamping comes before the comparison, so asking for 0.5 while at 0.3 changes nothing and
    // starts no render.
    padding = std::clamp(padding, 0.0, 0.3);
    if (m_edit.padding == padding)
        return;
    m_edit.padding = padding;
    Q_EMIT editChanged();
    render();
}

// Each run gets its own copy of the bytes and settings, so later changes to the controls cannot
// reach a render under way.
void LogoEditorModel::render() {
    ++m_rendersRunning;
    model::launch(this, runRender(++m_renderGeneration, m_editing.data, m_edit), u"logo render"_s);
}

QCoro::Task<void> LogoEditorModel::runRender(quint64 generation, QByteArray data, kit::LogoImage::Edit edit) {
    QPointer<LogoEditorModel> self(this);
    auto answer = co_await kit::LogoImage::renderAsync(std::move(data), std::move(edit));
    if (!self)
        co_return;
    // Counted down for dropped renders as well; otherwise rendering() would stay true after an
    // overtaken one.
    --self->m_rendersRunning;
    // A render that a newer one overtook is dropped: only the newest matches the controls.
    if (generation == self->m_renderGeneration) {
        self->m_result = std::move(answer);
        Q_EMIT self->resultChanged();
    }
    Q_EMIT self->renderEnded();
}

// Needs a finished picture, since runUpload dereferences m_result, and ignores a second press
// while an upload runs.
void LogoEditorModel::use() {
    if (!m_result || m_saving)
        return;
    model::launch(this, runUpload(false), u"logo use"_s);
}

// Refused for a tinted logo: the picked file would go up without the tint.
void LogoEditorModel::useOriginal() {
    if (m_editing.tint)
        return;
    model::launch(this, runUpload(true), u"logo use original"_s);
}

void LogoEditorModel::cancel() {
    m_slots.closeEditor();
}

QCoro::Task<void> LogoEditorModel::runUpload(bool original) {
    QPointer<LogoEditorModel> self(this);
    m_saving = true;
    Q_EMIT savingChanged();
    if (original)
        co_await m_slots.upload(m_editing.slot, m_editing.name, m_editing.data, m_editing.type);
    else
        co_await m_slots.upload(m_editing.slot, m_editing.slot + u".png"_s, *m_result, u"image/png"_s);
    // The editor can be gone by the time the upload ends, so its members are touched only after
    // this test.
    if (!self)
        co_return;
    self->m_saving = false;
    Q_EMIT self->savingChanged();
}

} // namespace tarvik::settings::design
