#pragma once

#include "model/core/Clock.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::jobs::inputs {

// A run of text, location and length in UTF-16 code units.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Each range cut to a text of `length`: its start at most `length`, its length at most what is left
// from there; the order kept.
std::vector<TextRange> clampedRanges(const std::vector<TextRange>& ranges, qsizetype length);

// Whether the text no longer fits on one line of `width` in `font`: true with a line feed; false
// without a width above 0; else whether its one-line width, rounded up, exceeds the width.
bool overflowsSingleLine(const QString& text, std::optional<double> width, const QFont& font);

// The state behind the composer's text field, and the one holder of the composer's message text
// (`text`): what is typed reaches it after 250 ms of quiet typing, at once on submit, when the field
// loses focus and whenever the composer flushes the typing (before any send). It keeps the field's
// height in step with its text up to a cap, and reports whether there is any text and whether it
// still fits on one line. The QML field reports its edits, selection and laid-out height; the
// composer reads and writes `text` and listens to the signals. GUI thread.
class ComposerTextInputModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The composer's message text. Writing it is the composer changing the text: what the field
    // shows becomes it, and typing that has not reached it yet is dropped.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // What the field shows; follows typing at once.
    Q_PROPERTY(QString editorText READ editorText NOTIFY editorTextChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY disabledChanged)
    // The width the text may take in one row; below 0 when the composer has not measured it.
    Q_PROPERTY(double singleLineWidth READ singleLineWidthOrNone WRITE setSingleLineWidthOrNone NOTIFY
                   singleLineWidthChanged)
    // The content height of the window (0 without a window), for the height cap.
    Q_PROPERTY(double windowHeight READ windowHeight WRITE setWindowHeight NOTIFY windowHeightChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(double editorHeight READ editorHeight NOTIFY editorHeightChanged)
    Q_PROPERTY(double singleLineHeight READ singleLineHeight NOTIFY fontChanged)
    Q_PROPERTY(bool placeholderVisible READ placeholderVisible NOTIFY placeholderVisibleChanged)
    Q_PROPERTY(bool scrollerVisible READ scrollerVisible NOTIFY scrollerVisibleChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY hasTextChanged)

  public:
    static constexpr double minimumCap = 124;
    static constexpr double capFraction = 0.6;
    static constexpr double tolerance = 0.5;
    static constexpr qsizetype longTextCharacters = 8001;
    static constexpr std::chrono::milliseconds publishDelay{250};

    explicit ComposerTextInputModel(QObject* parent = nullptr);
    explicit ComposerTextInputModel(model::Clock& clock, QObject* parent = nullptr);
    ~ComposerTextInputModel() override;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QString& editorText() const { return m_editorText; }
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    std::optional<double> singleLineWidth() const { return m_singleLineWidth; }
    void setSingleLineWidth(std::optional<double> width);
    double singleLineWidthOrNone() const { return m_singleLineWidth.value_or(-1); }
    void setSingleLineWidthOrNone(double width) {
        setSingleLineWidth(width >= 0 ? std::optional<double>(width) : std::nullopt);
    }
    double windowHeight() const { return m_windowHeight; }
    void setWindowHeight(double height);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    double editorHeight() const { return m_editorHeight; }
    double singleLineHeight() const { return m_singleLineHeight; }
    bool placeholderVisible() const;
    bool scrollerVisible() const { return m_scrollerVisible; }
    bool hasText() const { return m_hasText; }

    // The height cap: 124, or 0.6 of the window's content height rounded down when that is larger.
    double heightCap() const;

    // Callbacks of the composer (each may stay empty). onImagePaste answers whether it took the
    // clipboard's content; true consumes the paste.
    std::function<void()> onSubmit;
    std::function<bool()> onImagePaste;
    std::function<void(bool)> onHasTextChange;
    std::function<void(bool)> onOverflowChange;
    // Up (-1) or Down (1) with no modifier: true when the composer took the key (to move through
    // its suggestions), false leaves it to the field.
    std::function<bool(int)> onMoveHighlight;

    // --- what the field reports ---------------------------------------------------------------
    // The user changed the text.
    Q_INVOKABLE void textEdited(const QString& text);
    // The field's laid-out content height at its current width.
    Q_INVOKABLE void contentMeasured(double contentHeight, double contentWidth);
    Q_INVOKABLE void editingBegan();
    Q_INVOKABLE void editingEnded(const QString& text);
    // Return: the text goes to the composer, then its submit runs on the next turn.
    Q_INVOKABLE void submit(const QString& text);
    // A paste: true when the composer's image paste took it (the field then pastes nothing).
    Q_INVOKABLE bool requestImagePaste();
    // Up or Down in the field; true when the composer took it.
    Q_INVOKABLE bool moveHighlight(int delta);
    // The field's selection, kept for a replacement of its text by the composer.
    Q_INVOKABLE void selectionMoved(int start, int end, int cursor);
    // Typing still waiting for its quiet moment reaches the composer now.
    Q_INVOKABLE void flushTyping();

  Q_SIGNALS:
    void textChanged();
    void editorTextChanged();
    // The composer replaced the text: the field shows `text` with this selection.
    void editorTextReplaced(const QString& text, int selectionStart, int selectionEnd);
    void focusedChanged();
    void placeholderChanged();
    void disabledChanged();
    void singleLineWidthChanged();
    void windowHeightChanged();
    void fontChanged();
    void editorHeightChanged();
    void placeholderVisibleChanged();
    void scrollerVisibleChanged();
    void hasTextChanged();
    // Every overflow report, repeats included.
    void overflowReported(bool overflows);
    // Submit, after the text reached `text`.
    void submitted();
    // The field should take the keyboard focus.
    void focusRequested();
    // A paste the composer's image paste did not take (the field pastes text).
    void imagePasteRequested();

  private:
    // The field's text reaches `text` once typing has been quiet for the publish delay.
    void schedulePublish();
    void cancelPublish();
    void publishNow(const QString& text);
    void reportOverflow(bool overflows);
    void reportHasText(const QString& text);
    void recalculateHeight();
    void scheduleHeight(double target);
    void setEditorIsEmpty(bool empty);
    void setScrollerVisible(bool visible);
    void setEditorHeight(double height);
    void replaceEditorText(const QString& text);
    void later(std::function<void()> work);

    model::Clock& m_clock;
    QString m_text;
    QString m_editorText;
    QString m_placeholder;
    bool m_focused = false;
    bool m_disabled = false;
    std::optional<double> m_singleLineWidth;
    std::optional<double> m_lastSingleLineWidth;
    double m_windowHeight = 0;
    QFont m_font;
    double m_singleLineHeight = 0;
    double m_editorHeight = 0;
    std::optional<bool> m_editorIsEmpty;
    bool m_scrollerVisible = false;
    bool m_hasText = false;
    double m_contentHeight = 0;
    double m_contentWidth = 0;
    double m_lastMeasuredWidth = 0;
    std::optional<double> m_pendingHeight;
    quint64 m_publishGeneration = 0; // a newer publish or a cancel makes a waiting one stale
    // The field shows typing that has not reached `text` yet.
    bool m_publishWaiting = false;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
    int m_cursor = 0;
};

} // namespace tarvik::jobs::inputs
