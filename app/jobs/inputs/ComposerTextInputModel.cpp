/*
 * Keeps two copies of the message, the one the field shows and the one the composer reads, and
 * moves text between them. Typing updates the shown copy at once and the composer's copy after a
 * quiet delay, while a write from the composer cancels that delay and replaces the shown copy.
 * Both paths report emptiness and overflow and recalculate the height. A generation counter makes
 * outdated publishes harmless, and work that must not run inside the current call, such as height
 * changes, focus requests and submit, is posted to the event loop.
 */
#include "ComposerTextInputModel.h"

#include "model/async/Launch.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarvik::jobs::inputs {

using namespace Qt::Literals::StringLiterals;

std::vector<TextRange> clampedRanges(const std::vector<TextRange>& ranges, qsizetype length) {
    std::vector<TextRange> out;
    out.reserve(ranges.size());
    for (const TextRange& r : ranges) {
        // For length 5, {3, 4} becomes {3, 2} and {9, 2} becomes {5, 0}, so a range past the end
        // collapses to a caret there.
        const qsizetype location = std::min(r.location, length);
        out.push_back({location, std::max<qsizetype>(0, std::min(r.length, length - location))});
    }
    return out;
}

bool overflowsSingleLine(const QString& text, std::optional<double> width, const QFont& font) {
    if (text.contains(u'\n'))
        return true;
    // Written as a negated comparison so that a NaN width also counts as no width.
    if (!width || !(*width > 0))
        return false;
    // Against a width of 200, an advance of 199.3 rounds to 200 and fits, while 200.1 rounds to
    // 201 and overflows.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) > *width;
}

namespace {

QFont defaultFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    return font;
}

// User-perceived characters, counted only as far as the long-text limit needs.
bool isLongText(const QString& text) {
    // A character takes at least one code unit, so a text with fewer units than the limit cannot
    // reach it and the costlier boundary walk is skipped.
    if (text.size() < ComposerTextInputModel::longTextCharacters)
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step passes one grapheme, and -1 marks the end. The walk stops at the limit, however
    // long the text is.
    while (finder.toNextBoundary() >= 0) {
        if (++count >= ComposerTextInputModel::longTextCharacters)
            return true;
    }
    return false;
}

} // namespace

ComposerTextInputModel::ComposerTextInputModel(QObject* parent)
    : ComposerTextInputModel(model::Clock::system(), parent) {}

ComposerTextInputModel::ComposerTextInputModel(model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {
    setFont(defaultFont());
    // Starts at one line directly, without a signal; setFont has to run first to supply the line
    // height.
    m_editorHeight = m_singleLineHeight;
}

ComposerTextInputModel::~ComposerTextInputModel() {
    // Makes a waiting publish stale before the QObject base destructor clears the QPointers to
    // this object.
    ++m_publishGeneration;
}

void ComposerTextInputModel::later(std::function<void()> work) {
    // With this as context the timer is dropped if the model is destroyed first, which is why work
    // passed here may capture this.
    QTimer::singleShot(0, this, std::move(work));
}

// --- the composer's side ----------------------------------------------------------------------

void ComposerTextInputModel::setText(const QString& text) {
    if (text == m_text)
        return;
    // The composer changed the text itself: its text replaces typing that has not reached it yet.
    cancelPublish();
    // Before the text changes: until the field reports, whether the placeholder shows is read from
    // the text, and a change of it must still be told.
    setEditorIsEmpty(text.isEmpty());
    m_text = text;
    Q_EMIT textChanged();
    reportHasText(text);
    reportOverflow(overflowsSingleLine(text, m_singleLineWidth, m_font));
    // When the field already shows this text, its selection is left untouched.
    if (m_editorText != text)
        replaceEditorText(text);
}

void ComposerTextInputModel::replaceEditorText(const QString& text) {
    const qsizetype oldLength = m_editorText.size();
    const qsizetype newLength = text.size();
    int start = 0;
    int end = 0;
    // A caret at the end stays at the end: at 5 of 5 it moves to 11 in a text of 11. Other
    // selections keep their offsets, cut to the new length, so 2 to 4 becomes 2 to 3 in a text of
    // 3.
    if (m_selectionStart == m_selectionEnd && m_selectionStart >= oldLength) {
        start = end = int(newLength);
    } else {
        const auto r =
            clampedRanges({{m_selectionStart, m_selectionEnd - m_selectionStart}}, newLength).front();
        start = int(r.location);
        end = int(r.location + r.length);
    }
    // All of the new state is stored before the signals go out, so a field that echoes the
    // replacement through textEdited finds equal text and schedules no publish.
    m_editorText = text;
    m_selectionStart = start;
    m_selectionEnd = end;
    m_cursor = end;
    Q_EMIT editorTextChanged();
    Q_EMIT editorTextReplaced(text, start, end);
    recalculateHeight();
}

void ComposerTextInputModel::setFocused(bool focused) {
    if (m_focused != focused) {
        m_focused = focused;
        Q_EMIT focusedChanged();
    }
    // Runs even when focused was already true, so setting it again repeats the request. The state
    // is checked once more when the request runs, as focus may have gone or the field been
    // disabled by then.
    if (focused && !m_disabled)
        later([this] {
            if (m_focused && !m_disabled)
                Q_EMIT focusRequested();
        });
}

void ComposerTextInputModel::setPlaceholder(const QString& placeholder) {
    if (m_placeholder == placeholder)
        return;
    m_placeholder = placeholder;
    Q_EMIT placeholderChanged();
}

void ComposerTextInputModel::setDisabled(bool disabled) {
    if (m_disabled == disabled)
        return;
    m_disabled = disabled;
    Q_EMIT disabledChanged();
}

void ComposerTextInputModel::setSingleLineWidth(std::optional<double> width) {
    if (m_singleLineWidth == width)
        return;
    m_singleLineWidth = width;
    Q_EMIT singleLineWidthChanged();
    if (m_lastSingleLineWidth != width) {
        m_lastSingleLineWidth = width;
        const bool overflows = overflowsSingleLine(m_editorText, width, m_font);
        // Deferred: the row that measured the width is being laid out now.
        QPointer<ComposerTextInputModel> self(this);
        later([self, overflows] {
            if (self)
                self->reportOverflow(overflows);
        });
    }
}

void ComposerTextInputModel::setWindowHeight(double height) {
    if (m_windowHeight == height)
        return;
    m_windowHeight = height;
    Q_EMIT windowHeightChanged();
    // An empty field is one line high whatever the cap is, so it needs no new height.
    if (!m_editorText.isEmpty())
        recalculateHeight();
}

void ComposerTextInputModel::setFont(const QFont& font) {
    // The height test lets the constructor's first call through even if its font equals the
    // default-constructed one; otherwise the line height would stay 0.
    if (m_font == font && m_singleLineHeight > 0)
        return;
    m_font = font;
    m_singleLineHeight = std::ceil(QFontMetricsF(font).lineSpacing());
    Q_EMIT fontChanged();
}

bool ComposerTextInputModel::placeholderVisible() const {
    return m_editorIsEmpty ? *m_editorIsEmpty : m_text.isEmpty();
}

void ComposerTextInputModel::setEditorIsEmpty(bool empty) {
    const bool before = placeholderVisible();
    m_editorIsEmpty = empty;
    // Compares what is visible, not the stored flag, so the first report, which replaces an unset
    // flag, signals nothing if the answer stays the same.
    if (placeholderVisible() != before)
        Q_EMIT placeholderVisibleChanged();
}

double ComposerTextInputModel::heightCap() const {
    if (m_windowHeight > 0)
        return std::max(minimumCap, std::floor(m_windowHeight * capFraction));
    return minimumCap;
}

// --- typing -------------------------------------------------------------------------------------

void ComposerTextInputModel::textEdited(const QString& text) {
    if (text == m_editorText)
        return;
    m_editorText = text;
    Q_EMIT editorTextChanged();
    setFocused(true);
    setEditorIsEmpty(text.isEmpty());
    // Presence of text and overflow are reported from the typed text at once; the composer's copy
    // alone waits for the delay.
    reportHasText(text);
    reportOverflow(overflowsSingleLine(text, m_singleLineWidth, m_font));
    schedulePublish();
    recalculateHeight();
}

void ComposerTextInputModel::schedulePublish() {
    // Each edit outdates the waits before it. With edits at 0 and 100 ms, the first wait wakes at
    // 250 ms to a newer generation and does nothing, and the second publishes at 350 ms.
    const quint64 generation = ++m_publishGeneration;
    m_publishWaiting = true;
    QPointer<ComposerTextInputModel> self(this);
    // The values are passed as parameters, not captured: a coroutine keeps copies of its
    // parameters, whereas captures would die with this local lambda while the coroutine is
    // suspended.
    auto wait = [](QPointer<ComposerTextInputModel> self, quint64 generation) -> QCoro::Task<void> {
        co_await self->m_clock.sleep(publishDelay);
        // The model may have been destroyed during the sleep, so the pointer is tested before
        // anything is read through it.
        if (self && self->m_publishGeneration == generation)
            self->publishNow(self->m_editorText);
    };
    model::launch(this, wait(self, generation), u"composer text publish"_s);
}

void ComposerTextInputModel::cancelPublish() {
    ++m_publishGeneration;
    m_publishWaiting = false;
}

void ComposerTextInputModel::publishNow(const QString& text) {
    // Cancels even when the text is unchanged, so no earlier wait stays pending after an immediate
    // publish. The shown text and selection are not touched.
    cancelPublish();
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void ComposerTextInputModel::flushTyping() {
    if (m_publishWaiting)
        publishNow(m_editorText);
}

bool ComposerTextInputModel::moveHighlight(int delta) {
    // A disabled field or an unset callback yields false, which leaves the key to the field.
    return !m_disabled && onMoveHighlight && onMoveHighlight(delta);
}

void ComposerTextInputModel::editingBegan() {
    setFocused(true);
}

void ComposerTextInputModel::editingEnded(const QString& text) {
    if (m_focused) {
        m_focused = false;
        Q_EMIT focusedChanged();
    }
    publishNow(text);
}

void ComposerTextInputModel::submit(const QString& text) {
    // Published before the deferred part, so submit handlers read the final text.
    publishNow(text);
    QPointer<ComposerTextInputModel> self(this);
    later([self] {
        if (!self)
            return;
        Q_EMIT self->submitted();
        // Tested again because a handler of submitted may have destroyed the model.
        if (self && self->onSubmit)
            self->onSubmit();
    });
}

bool ComposerTextInputModel::requestImagePaste() {
    if (onImagePaste && onImagePaste())
        return true;
    Q_EMIT imagePasteRequested();
    return false;
}

void ComposerTextInputModel::selectionMoved(int start, int end, int cursor) {
    // A selection made backwards, say from 7 to 3, is stored as 3 to 7; the cursor separately
    // keeps which end moves.
    m_selectionStart = std::min(start, end);
    m_selectionEnd = std::max(start, end);
    m_cursor = cursor;
}

void ComposerTextInputModel::reportOverflow(bool overflows) {
    Q_EMIT overflowReported(overflows);
    if (onOverflowChange)
        onOverflowChange(overflows);
}

void ComposerTextInputModel::reportHasText(const QString& text) {
    // Text of spaces alone counts as none here, although it does hide the placeholder, which goes
    // by emptiness.
    const bool has = !text.trimmed().isEmpty();
    if (has != m_hasText) {
        m_hasText = has;
        Q_EMIT hasTextChanged();
    }
    // The callback runs on every report, repeats included, unlike the signal above.
    if (onHasTextChange)
        onHasTextChange(has);
}

// --- height -------------------------------------------------------------------------------------

void ComposerTextInputModel::contentMeasured(double contentHeight, double contentWidth) {
    m_contentHeight = contentHeight;
    m_contentWidth = contentWidth;
    recalculateHeight();
}

void ComposerTextInputModel::recalculateHeight() {
    m_lastMeasuredWidth = std::max(1.0, m_contentWidth);
    double target = m_singleLineHeight;
    if (m_editorText.isEmpty()) {
        setScrollerVisible(false);
    } else {
        const double cap = heightCap();
        if (isLongText(m_editorText)) {
            // Very long text goes straight to the cap, without relying on the measured content
            // height.
            target = cap;
            setScrollerVisible(true);
        } else {
            // With a line height of 20 and a cap of 124, content of 63.2 gives 64 and content of
            // 300 gives 124 with the scroller. The upper bound is raised to the line height
            // because std::clamp needs its bounds in order.
            target =
                std::clamp(std::ceil(m_contentHeight), m_singleLineHeight, std::max(cap, m_singleLineHeight));
            setScrollerVisible(target >= cap - tolerance);
        }
    }
    if (std::abs(target - m_editorHeight) > tolerance)
        scheduleHeight(target);
}

void ComposerTextInputModel::scheduleHeight(double target) {
    const bool scheduled = m_pendingHeight.has_value();
    // Several targets within one turn share a single posted update, and the latest one wins.
    m_pendingHeight = target;
    if (scheduled)
        return;
    later([this] {
        if (!m_pendingHeight)
            return;
        const double height = *m_pendingHeight;
        // Cleared before the height is applied, so a recalculation triggered by
        // editorHeightChanged can post a new update.
        m_pendingHeight.reset();
        if (std::abs(height - m_editorHeight) > tolerance)
            setEditorHeight(height);
    });
}

void ComposerTextInputModel::setEditorHeight(double height) {
    m_editorHeight = height;
    Q_EMIT editorHeightChanged();
}

void ComposerTextInputModel::setScrollerVisible(bool visible) {
    if (m_scrollerVisible == visible)
        return;
    m_scrollerVisible = visible;
    Q_EMIT scrollerVisibleChanged();
}

} // namespace tarvik::jobs::inputs
