#pragma once

#include "platform/textfield.h"
#include "platform/textview.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>
#include <climits>

class NPLimitText;
class QLabel;

// What a limited text input tells its owner. Every method is optional.
class NPLimitTextDelegate
{
public:
    virtual ~NPLimitTextDelegate() = default;
    // After every change of the text that is not inside a pending composition, with the control's (possibly cut)
    // text.
    virtual void limitTextLimitInput(NPLimitText *limitText, const QString &text)
    {
        Q_UNUSED(limitText);
        Q_UNUSED(text);
    }
    // The keyboard will show (YES) or hide, with the keyboard notification's user info.
    virtual void limitTextLimitInputKeyBordShow(NPLimitText *limitText, bool show, const QVariantMap &userInfo)
    {
        Q_UNUSED(limitText);
        Q_UNUSED(show);
        Q_UNUSED(userInfo);
    }
    // Editing is about to begin; editing begins whatever the owner does here.
    virtual void limitTextShouldBeginEditing(NPLimitText *limitText) { Q_UNUSED(limitText); }
    virtual void limitTextDidBeginEditing(NPLimitText *limitText) { Q_UNUSED(limitText); }
};

// A delegate that also hears of over-long input. Having one changes what the control does: input that would go over
// the limit (two or more units at one short of it, anything once past it) is refused outright and reported, instead
// of being let in and cut.
class NPLimitTextOverStopDelegate : public NPLimitTextDelegate
{
public:
    virtual void limitTextLimitInputOverStop(NPLimitText *limitText) = 0;
};

// A one-line text field (type 0) or a multi-line text view (any other type) that keeps its text within maxLength
// UTF-16 units. While the simplified-Chinese keyboard composes characters the text is never cut: the limit applies
// once the characters are chosen. Over-long input and every change are reported to the delegate; so is the keyboard
// coming and going. The text-view type shows a placeholder label until text is typed or set by code; once setText()
// was used it never shows again.
class NPLimitText : public QWidget, private TextFieldDelegate, private TextViewDelegate
{
    Q_OBJECT
public:
    explicit NPLimitText(QWidget *parent = nullptr);
    explicit NPLimitText(qint8 type, QWidget *parent = nullptr);
    ~NPLimitText() override;

    qint8 type() const { return m_type; }

    // The phone's keyboard types (0 default, 1 ASCII, 3 URL, 4 number pad, 5 phone pad, 7 e-mail, 8 decimal pad, ...),
    // handed to the text field.
    int keyType() const { return m_keyType; }
    void setKeyType(int keyType);

    int maxLength() const { return m_maxLength; }
    // A negative length counts as 0.
    void setMaxLength(int maxLength) { m_maxLength = std::max(maxLength, 0); }

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder);

    // What setText() gave last; typing does not change it (read the inner control, or listen to the delegate).
    QString text() const { return m_text; }
    void setText(const QString &text);

    NPLimitTextDelegate *delegate() const { return m_delegate; }
    void setDelegate(NPLimitTextDelegate *delegate) { m_delegate = delegate; }

    bool isBecomFirstResponder() const { return m_isBecomFirstResponder; }
    void setIsBecomFirstResponder(bool become);

    TextField *textField() const { return m_textField; }
    TextView *textView() const { return m_textView; }
    QLabel *labPlaceHolder() const { return m_labPlaceHolder; }

    static constexpr int defaultMaxLength = INT_MAX;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupTextField();
    void setuptTextView();
    void addLabPlaceholder();
    void hideLabPlaceHolder();
    void layoutSubviews();
    void textFiledEditChanged();
    void report(const QString &text);
    void overStop();
    NPLimitTextOverStopDelegate *overStopDelegate() const;
    bool shouldChange(bool composing, int currentLength, const QString &replacement);
    QString innerText() const;
    void setInnerText(const QString &text);
    bool innerHasMarkedText() const;

    // TextFieldDelegate
    bool textFieldShouldBeginEditing(TextField *field) override;
    void textFieldDidBeginEditing(TextField *field) override;
    bool textFieldShouldChangeCharacters(TextField *field, int location, int length,
                                         const QString &replacement) override;
    // TextViewDelegate
    bool textViewShouldBeginEditing(TextView *view) override;
    void textViewDidBeginEditing(TextView *view) override;
    bool textViewShouldChangeText(TextView *view, int location, int length, const QString &replacement) override;
    void textViewDidChange(TextView *view) override;

    qint8 m_type = 0;
    int m_keyType = 0;
    int m_maxLength = defaultMaxLength;
    QString m_placeholder;
    QString m_text;
    NPLimitTextDelegate *m_delegate = nullptr;
    bool m_isBecomFirstResponder = false;
    TextField *m_textField = nullptr;
    TextView *m_textView = nullptr;
    QLabel *m_labPlaceHolder = nullptr;
    bool m_hasText = false;
    QString m_contentText;
};
