/*
 * Holds the text of a cell's code while its sheet is open and hands changed text to the shared
 * save queue. Opening copies the field's text into both the shown code and the baseline; edits
 * move only the shown code, and a save goes out when the two differ. Finishing an edit and closing
 * both end in that save. Delayed steps wait on the given clock and are dropped once the model is
 * gone.
 */
#include "cells/code/WidgetCodeModel.h"

#include "cells/code/CodeSaves.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/widgets/DocumentWidgetData.h"
#include "widgets/common/Pasteboard.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QPointer>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

WidgetCodeModel::WidgetCodeModel(CodeSaves* saves, model::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_saves(saves)
    , m_clock(clock ? clock : &model::Clock::system()) {}

WidgetCodeModel::~WidgetCodeModel() = default;

void WidgetCodeModel::setContext(const QString& sceneId, const QVariant& asset) {
    const auto handle = asset.value<widgets::WidgetAsset>();
    // An invalid handle leaves the context and text of an earlier opening as they are.
    if (!handle.valid())
        return;
    // A cell without usable code still opens, under "html"; its text is then empty, so open()
    // starts it in editing mode.
    const auto source = widgetCodeSource(*handle.asset());
    open(WidgetCodeContext{QUuid::createUuid(), *handle.asset(), sceneId,
                           source ? source->language : u"html"_s, source ? source->fieldName : u"html"_s});
}

void WidgetCodeModel::open(WidgetCodeContext context) {
    QString initial;
    if (context.asset.fields && !context.asset.fields->empty())
        if (const auto* value = context.asset.fields->find(context.fieldName))
            initial = value->textValue().value_or(QString());
    m_originalCode = initial;
    m_code = initial;
    m_isEditing = m_code.isEmpty();
    m_context = std::move(context);
    // Opening again after close() makes the model live once more: close() saves again and failures
    // are shown.
    m_closed = false;
    Q_EMIT contextChanged();
    Q_EMIT codeChanged();
    Q_EMIT editingChanged();
}

QString WidgetCodeModel::title() const {
    if (!m_context)
        return {};
    const auto& asset = m_context->asset;
    if (asset.widgetData)
        if (const auto* document = asset.widgetData->as<model::DocumentWidgetData>();
            document && document->title && !document->title->isEmpty())
            return *document->title;
    return asset.name;
}

void WidgetCodeModel::setCode(const QString& code) {
    // An editor that writes back the text it was just given ends here, so no signal goes round in
    // a circle.
    if (m_code == code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

QCoro::Task<void> WidgetCodeModel::later(std::chrono::milliseconds delay, std::function<void()> then) {
    // Taken before the wait: the model can be destroyed while the clock sleeps, and `then`
    // captures a plain `this`.
    QPointer self(this);
    co_await m_clock->sleep(delay);
    if (self)
        then();
}

void WidgetCodeModel::appear() {
    if (m_isEditing)
        model::launch(this, later(150ms, [this] { Q_EMIT editorFocusRequested(true); }));
}

void WidgetCodeModel::startEditing() {
    if (!m_isEditing) {
        m_isEditing = true;
        Q_EMIT editingChanged();
    }
    model::launch(this, later(50ms, [this] { Q_EMIT editorFocusRequested(true); }));
}

void WidgetCodeModel::finishEditing() {
    Q_EMIT editorFocusRequested(false);
    if (m_isEditing) {
        m_isEditing = false;
        Q_EMIT editingChanged();
    }
    save();
}

void WidgetCodeModel::setDidCopy(bool on) {
    if (m_didCopy == on)
        return;
    m_didCopy = on;
    Q_EMIT didCopyChanged();
}

void WidgetCodeModel::copyCode() {
    widgets::Pasteboard(nullptr).copy(m_code);
    setDidCopy(true);
    // Each copy sets its own reset; nothing cancels an earlier one.
    model::launch(this, later(1500ms, [this] { setDidCopy(false); }));
}

void WidgetCodeModel::save() {
    if (!m_context || !m_saves || m_code == m_originalCode)
        return;
    // The baseline moves before the request, whatever its answer.
    m_originalCode = m_code;
    // The answer can come after the model is destroyed, so the callback holds a guarded pointer
    // and tests it before it reads m_closed.
    QPointer self(this);
    m_saves->enqueue(CodeSaves::Save{m_context->sceneId, m_context->asset.id, m_context->fieldName, m_code,
                                     m_context->asset.fields, [self](std::optional<QString> failure) {
                                         // The log has it in any case; the alert only while the sheet
                                         // is open.
                                         if (!failure || !self || self->m_closed)
                                             return;
                                         self->m_error = *failure;
                                         Q_EMIT self->errorChanged();
                                     }});
}

void WidgetCodeModel::dismissError() {
    if (!m_error)
        return;
    m_error.reset();
    Q_EMIT errorChanged();
}

void WidgetCodeModel::close() {
    // A second close does nothing, so the focus request and the save happen once for each opening.
    if (m_closed)
        return;
    Q_EMIT editorFocusRequested(false);
    save();
    m_closed = true;
}

} // namespace tarvik::cells
