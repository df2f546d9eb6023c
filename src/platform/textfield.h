#pragma once

#include "platform/inputmethod.h"

#include <QClipboard>
#include <QColor>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <utility>

class QAction;
class QMenu;
class TextField;

// What a screen says to its text fields: chiefly what the return key does (move on to the next field, submit).
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    // Asked before editing begins, by code (becomeFirstResponder) or by a tap; no keeps the keyboard away.
    virtual bool textFieldShouldBeginEditing(TextField *) { return true; }
    virtual void textFieldDidBeginEditing(TextField *) {}
    virtual void textFieldDidEndEditing(TextField *) {}
    // Asked before the user's input replaces the characters at location (UTF-16 units, length of them, the selection
    // or the cursor) with replacement: typed text, a paste (Ctrl+V or the context menu's), text dropped on the field,
    // an input method's commit, "\n" for the return key, or the empty text for a deletion. No drops the input.
    virtual bool textFieldShouldChangeCharacters(TextField *, int location, int length, const QString &replacement)
    {
        Q_UNUSED(location);
        Q_UNUSED(length);
        Q_UNUSED(replacement);
        return true;
    }
    // Asked before a paste (Ctrl+V, the context menu's, a middle click's) is vetted: what of the pasted text goes in
    // at location (UTF-16 units, replacing length of them). A field bounded in length answers the beginning that
    // fits, so that a paste keeps the bound typing keeps; the empty text pastes nothing. The whole text by default.
    virtual QString textFieldTextToPaste(TextField *, int location, int length, const QString &pasted)
    {
        Q_UNUSED(location);
        Q_UNUSED(length);
        return pasted;
    }
    virtual bool textFieldShouldReturn(TextField *) { return true; }
    // Asked when the user taps the field's clear button; no keeps the text.
    virtual bool textFieldShouldClear(TextField *) { return true; }
};

// A one-line text field as the phone's screens use it: a placeholder in a colour of its own, secure entry, a tag, an
// inset on the left, a tint (the cursor and selection colour), and a delegate that vets input and decides what the
// return key does. While an input method composes (Chinese pinyin), the pre-edit is the field's marked text; it is not
// part of text() until the user chooses the characters.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    // Gives the screen reader text fields whose edits go through replaceCharacters(); the first field does it.
    static void installAccessibility();

    void setDelegate(TextFieldDelegate *delegate) { m_delegate = delegate; }
    TextFieldDelegate *delegate() const { return m_delegate; }

    int tag() const;
    void setTag(int tag);

    // The placeholder also names the field for accessibility when it has no name of its own.
    void setPlaceholder(const QString &placeholder);
    void setPlaceholderColor(const QColor &color);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setTextColor(const QColor &color);
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tintColor; }
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    // Empty space before the text (the phone's always-shown left view).
    void setLeftInset(int points);
    // A clear button at the end of a field that holds text. Its tap asks the delegate, then empties the field as the
    // user's own change (textDidChange follows).
    void setClearButtonShown(bool shown);
    bool isClearButtonShown() const { return m_clearAction != nullptr; }
    // What the clear button does, for tests and for whoever drives the field by code as a user would.
    void tapClearButton();

    // Keyboard focus, in the phone's words.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return hasFocus(); }

    // The field's context menu (cut, copy, paste, ...), its paste asking the delegate as a typed Ctrl+V does. The caller
    // owns it.
    QMenu *createContextMenu();
    // Pastes the clipboard's text at the selection or the cursor, as much of it as the delegate takes and if the
    // delegate lets it in, as every paste does (Ctrl+V, the context menu's "Paste"). The selection clipboard (a middle
    // click on an X11 desktop) goes in at the cursor the click placed, leaving the selected text alone, as the desktop
    // does it.
    void pasteIfAllowed(QClipboard::Mode mode = QClipboard::Clipboard);
    // Replaces length characters at location (UTF-16 units, held inside the text) with replacement as the user's own
    // input: the delegate is asked first, as for typed text, and a change it lets in is an edit of the user's (it can
    // be undone, textDidChange follows). Every way in that does not come through the keys, an input method, a paste
    // or a drop (the screen reader's value and text edits) comes through here, so that the field's rule holds for it
    // too. Says whether the text changed hands.
    bool replaceCharacters(int location, int length, const QString &replacement);

    bool hasMarkedText() const { return m_composition.isComposing(); }
    QString markedText() const { return m_composition.markedText(); }
    // Whether the person has changed the text since code last set it, or is composing in it: code that fills the field
    // from data that came late (a reply that answered after the typing began) leaves such a field alone.
    bool isEditedByUser() const { return isModified() || hasMarkedText(); }

signals:
    // The user changed the text or the marked text (never for setText()), the phone's text-did-change notification.
    void textDidChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyPalette();
    // The characters an input replaces: the selection, the cursor, or the unit a deletion takes.
    std::pair<int, int> editRange(const QString &replacement, bool deletingBackward) const;
    bool shouldChange(const QString &replacement, bool deletingBackward = false);

    TextFieldDelegate *m_delegate = nullptr;
    Composition m_composition;
    bool m_beginAsked = false;
    QColor m_placeholderColor;
    QColor m_textColor;
    QColor m_tintColor;
    QString m_nameFromPlaceholder;   // the name the placeholder gave, while the field has no name of its own
    QAction *m_clearAction = nullptr;
};

// The keyboard. There is no software keyboard on this machine: the keyboard "shows" while a text input has the focus,
// and the usual notifications are posted as focus comes and goes, with the frame a phone keyboard would take at the
// bottom of the window in their user info ("frameBegin" and "frameEnd": QRect, "animationDuration": seconds,
// "animationCurve": a QEasingCurve::Type). An input may carry a bar of its own (its input accessory view), docked in
// the window right above the keyboard while the input has the focus; the keyboard's frame then includes the bar.
class Keyboard : public QObject
{
    Q_OBJECT
public:
    static Keyboard &shared();
    // Starts following the application's focus (the first text field does it).
    static void install();

    static constexpr const char *willShowNotification = "UIKeyboardWillShowNotification";
    static constexpr const char *didShowNotification = "UIKeyboardDidShowNotification";
    static constexpr const char *willHideNotification = "UIKeyboardWillHideNotification";
    static constexpr const char *didHideNotification = "UIKeyboardDidHideNotification";
    static constexpr int height = 216;

    bool isVisible() const { return m_visible; }
    QRect frame() const;

    // The bar shown above the keyboard while input has the focus (nothing removes it; the input's end deletes it).
    static void setInputAccessoryView(QWidget *input, QWidget *bar);
    static QWidget *inputAccessoryView(const QWidget *input);
    // The bar docked now, if any.
    QWidget *dockedAccessoryView() const { return m_docked; }

    // Whether the keyboard in use is an extension keyboard supplied by another app (which may hide by itself). There
    // are none here; tests pretend one.
    bool isExtensionInputMode() const { return m_extensionInputMode; }
    void _setExtensionInputMode(bool extension) { m_extensionInputMode = extension; }

private:
    void focusChanged(QWidget *old, QWidget *now);
    void post(bool show);
    void dock(QWidget *input);
    bool m_visible = false;
    bool m_extensionInputMode = false;
    QPointer<QWidget> m_docked;
};

// Ends editing in a view: whatever has the keyboard focus in it (a text input, or the view itself) gives it up,
// without handing it on to another control.
void endEditing(QWidget *view);
// True for widgets that take typed text (line edits, text edits).
bool isTextInput(const QWidget *widget);
