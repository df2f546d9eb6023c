#pragma once

#include "platform/inputmethod.h"

#include <QPointF>
#include <QSizeF>
#include <QTextEdit>

class TextView;

// What a screen hears of its multi-line text view. Every method is optional.
class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;
    // Asked before editing begins, by code or by a tap; no keeps the keyboard away.
    virtual bool textViewShouldBeginEditing(TextView *) { return true; }
    virtual void textViewDidBeginEditing(TextView *) {}
    virtual void textViewDidEndEditing(TextView *) {}
    // Asked before the user's input replaces the characters at location (UTF-16 units of text(), length of them)
    // with replacement: typed text, a paste, an input method's commit, "\n" for the return key, or the empty text
    // for a deletion. No drops the input.
    virtual bool textViewShouldChangeText(TextView *, int location, int length, const QString &replacement)
    {
        Q_UNUSED(location);
        Q_UNUSED(length);
        Q_UNUSED(replacement);
        return true;
    }
    // The user changed the text or the marked text.
    virtual void textViewDidChange(TextView *) {}
};

// A multi-line, scrolling plain-text view as the phone's forms use it: the text sits 8 points below the top and above
// the bottom of its content and 5 points in from the sides, and the content scrolls within the view without bars.
// The return key starts a new line; Tab and Shift+Tab move the focus as in a single-line field and never type. While
// an input method composes, the pre-edit is the view's marked text; it is not part of text() until the user chooses
// the characters.
class TextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);

    void setDelegate(TextViewDelegate *delegate) { m_delegate = delegate; }
    TextViewDelegate *delegate() const { return m_delegate; }

    // The plain text ("\n" between lines). Setting it moves the cursor to the end and tells no one.
    QString text() const;
    void setText(const QString &text);
    // The colour of the whole text.
    void setTextColor(const QColor &color);
    QColor textColor() const;

    bool hasMarkedText() const { return m_composition.isComposing(); }
    QString markedText() const { return m_composition.markedText(); }
    // Whether the person has changed the text since code last set it, or is composing in it: code that fills the view
    // from data again (stored data, a reply that came late) leaves such a view alone.
    bool isEditedByUser() const { return m_editedByUser || hasMarkedText(); }

    // The extent of the laid-out text with its insets: the view's width, and the height that shows every line.
    QSizeF contentSize() const;
    QPointF contentOffset() const;
    void setContentOffset(QPointF offset, bool animated = false);

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return hasFocus(); }

    static constexpr qreal verticalInset = 8;
    static constexpr qreal horizontalInset = 5;

signals:
    // The user changed the text or the marked text (never for setText()), the phone's text-did-change notification.
    void textDidChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool shouldChange(const QString &replacement, bool deletingBackward = false);
    void userChanged();

    TextViewDelegate *m_delegate = nullptr;
    Composition m_composition;
    bool m_programmatic = false;
    bool m_editedByUser = false;   // a change of the person's since setText()
    bool m_inInputMethod = false;
    bool m_beginAsked = false;
};
