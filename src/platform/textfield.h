#pragma once

#include <QColor>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QRect>

class TextField;

// What a screen says to its text fields: chiefly what the return key does (move on to the next field, submit).
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField *) { return true; }
    virtual void textFieldDidBeginEditing(TextField *) {}
    virtual void textFieldDidEndEditing(TextField *) {}
    virtual bool textFieldShouldReturn(TextField *) { return true; }
};

// A one-line text field as the phone's screens use it: a placeholder in a colour of its own, secure entry, a tag, an
// inset on the left, a tint (the cursor and selection colour), and a delegate that decides what the return key does.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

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

    // Keyboard focus, in the phone's words.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return hasFocus(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void applyPalette();

    TextFieldDelegate *m_delegate = nullptr;
    QColor m_placeholderColor;
    QColor m_textColor;
    QColor m_tintColor;
    bool m_nameFromPlaceholder = true;
};

// The keyboard. There is no software keyboard on this machine: the keyboard "shows" while a text input has the focus,
// and the usual notifications are posted as focus comes and goes, with the frame a phone keyboard would take at the
// bottom of the window in their user info ("frameEnd": QRect, "animationDuration": seconds).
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

private:
    void focusChanged(QWidget *old, QWidget *now);
    void post(bool show);
    bool m_visible = false;
};

// Ends editing in a view: whatever text input inside it has the focus gives it up.
void endEditing(QWidget *view);
// True for widgets that take typed text (line edits, text edits).
bool isTextInput(const QWidget *widget);
