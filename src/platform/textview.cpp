#include "platform/textview.h"

#include "platform/clock.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <optional>

TextView::TextView(QWidget *parent)
    : QTextEdit(parent)
{
    Keyboard::install();
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab and Shift+Tab move on to the next or previous control, as in a single-line field: the phone's keyboard
    // has no tab key, and a tab character saved in a note or an address is a change nobody saw.
    setTabChangesFocus(true);
    // The insets belong to the content, so that they scroll with the text.
    document()->setDocumentMargin(0);
    QTextFrameFormat root = document()->rootFrame()->frameFormat();
    root.setTopMargin(verticalInset);
    root.setBottomMargin(verticalInset);
    root.setLeftMargin(horizontalInset);
    root.setRightMargin(horizontalInset);
    document()->rootFrame()->setFrameFormat(root);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_programmatic && !m_inInputMethod)
            userChanged();
    });
}

QString TextView::text() const
{
    return toPlainText();
}

void TextView::setText(const QString &text)
{
    m_programmatic = true;
    // Keeps the insets, which setPlainText() would drop with the old root frame's contents.
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    m_programmatic = false;
    m_editedByUser = false;
    moveCursor(QTextCursor::End);
}

void TextView::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor TextView::textColor() const
{
    return palette().color(QPalette::Text);
}

QSizeF TextView::contentSize() const
{
    // The document lays itself out at the viewport's width; its height includes the insets.
    return QSizeF(viewport()->width(), document()->size().height());
}

QPointF TextView::contentOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TextView::setContentOffset(QPointF offset, bool animated)
{
    horizontalScrollBar()->setValue(int(offset.x()));
    if (animated)
        Animations::animate(verticalScrollBar(), "value", int(offset.y()), 250);
    else
        verticalScrollBar()->setValue(int(offset.y()));
}

bool TextView::becomeFirstResponder()
{
    if (!isVisible() || !isEnabled())
        return false;
    if (hasFocus())
        return true;
    // A screen that came with the person's typing meant for another gives none of its fields the keyboard of its own
    // accord: what they type goes nowhere until they choose a field.
    if (ViewController::isTypingHeldAway(this))
        return false;
    if (m_delegate && !m_delegate->textViewShouldBeginEditing(this))
        return false;
    if (QWidget *w = window())
        w->activateWindow();
    m_beginAsked = true;
    setFocus(Qt::OtherFocusReason);
    m_beginAsked = false;
    return true;
}

bool TextView::resignFirstResponder()
{
    if (hasFocus())
        clearFocus();
    return true;
}

void TextView::userChanged()
{
    m_editedByUser = true;
    QPointer<TextView> self(this);
    emit textDidChange();
    if (self && m_delegate)
        m_delegate->textViewDidChange(this);
}

bool TextView::shouldChange(const QString &replacement, bool deletingBackward)
{
    if (!m_delegate)
        return true;
    const QTextCursor cursor = textCursor();
    int location = cursor.position();
    int length = 0;
    if (cursor.hasSelection()) {
        location = cursor.selectionStart();
        length = cursor.selectionEnd() - cursor.selectionStart();
    } else if (replacement.isEmpty()) {
        const int end = document()->characterCount() - 1;
        if (deletingBackward) {
            length = location > 0 ? 1 : 0;
            location -= length;
        } else {
            length = location < end ? 1 : 0;
        }
    }
    return m_delegate->textViewShouldChangeText(this, location, length, replacement);
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    // A Tab that found nowhere to move the focus to (Ctrl+Tab, or no other control to go to) types nothing either.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    // Pasting goes through insertFromMimeData(), which asks.
    if (!isReadOnly() && !event->matches(QKeySequence::Paste)) {
        if (const std::optional<KeyEdit> edit = KeyEdit::of(event)) {
            QPointer<TextView> self(this);
            const bool allowed = shouldChange(edit->replacement, edit->backward);
            if (!self)
                return;
            if (!allowed) {
                event->accept();
                return;
            }
        }
    }
    QTextEdit::keyPressEvent(event);
}

void TextView::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    QPointer<TextView> self(this);
    const bool allowed = shouldChange(source->text());
    if (!self || !allowed)
        return;
    QTextEdit::insertFromMimeData(source);
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    const QString markedBefore = m_composition.markedText();
    std::optional<QInputMethodEvent> withoutCommit;
    if (!event->commitString().isEmpty()) {
        QPointer<TextView> self(this);
        const bool allowed = shouldChange(event->commitString());
        if (!self)
            return;
        if (!allowed)
            withoutCommit.emplace(event->preeditString(), event->attributes());
    }
    // The new composition state is in place before anyone hears of the change.
    m_composition.update(event);
    const QString textBefore = text();
    m_inInputMethod = true;
    QTextEdit::inputMethodEvent(withoutCommit ? &*withoutCommit : event);
    m_inInputMethod = false;
    if (text() != textBefore || m_composition.markedText() != markedBefore)
        userChanged();
}

void TextView::focusInEvent(QFocusEvent *event)
{
    // A tap that brings the focus asks the delegate as becomeFirstResponder() does.
    if (!m_beginAsked && m_delegate && event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason) {
        QPointer<TextView> self(this);
        const bool allowed = m_delegate->textViewShouldBeginEditing(this);
        if (!self)
            return;
        if (!allowed) {
            clearFocus();
            return;
        }
    }
    QTextEdit::focusInEvent(event);
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
}

void TextView::focusOutEvent(QFocusEvent *event)
{
    m_composition.clear();
    QTextEdit::focusOutEvent(event);
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
}
