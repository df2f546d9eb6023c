/*
 * Wraps either a one-line TextField or a multi-line TextView in a widget that caps the text at
 * m_maxLength UTF-16 units and reports to a delegate. Before an edit, the inner control asks
 * shouldChange; it refuses over-long insertions only when the delegate is an
 * NPLimitTextOverStopDelegate. After the edit, the textDidChange signal runs textFiledEditChanged,
 * which cuts whatever got past the limit and hands the result to report(). While a composition is
 * pending under the simplified-Chinese input language, nothing is cut or reported. Keyboard
 * notifications are forwarded from construction until destruction, and the view type drives its
 * own placeholder label from setPlaceholder, setText and textViewDidChange.
 */
#include "frame/NPLimitText.h"

#include "platform/fonts.h"
#include "platform/inputmethod.h"
#include "platform/labels.h"
#include "platform/notificationcenter.h"

#include <QLabel>

namespace {

const QColor kGray(128, 128, 128);

// The input-method hints that stand for the phone's keyboard types.
Qt::InputMethodHints hintsForKeyboardType(int keyType)
{
    // Keyboard types 2 and 6 both map to ImhPreferNumbers; any type outside 1 to 8, 0 included,
    // gives no hint.
    switch (keyType) {
    case 1: return Qt::ImhLatinOnly;
    case 2: return Qt::ImhPreferNumbers;
    case 3: return Qt::ImhUrlCharactersOnly;
    case 4: return Qt::ImhDigitsOnly;
    case 5: return Qt::ImhDialableCharactersOnly;
    case 6: return Qt::ImhPreferNumbers;
    case 7: return Qt::ImhEmailCharactersOnly;
    case 8: return Qt::ImhFormattedNumbersOnly;
    default: return Qt::ImhNone;
    }
}

// The first count UTF-16 units, without a lone half of a character that a cut through a surrogate pair would leave.
QString firstUnits(const QString &text, int count)
{
    QString cut = text.left(count);
    // Example: with count 3 and a text of two letters followed by one surrogate pair (four units),
    // left(3) ends on the high surrogate, which is chopped so two units remain. The size check
    // leaves untouched a text that itself fits and ends on a lone high surrogate.
    if (!cut.isEmpty() && cut.back().isHighSurrogate() && cut.size() < text.size())
        cut.chop(1);
    return cut;
}

} // namespace

NPLimitText::NPLimitText(QWidget *parent)
    : NPLimitText(0, parent)
{
}

NPLimitText::NPLimitText(qint8 type, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    // Type 0 builds the text field and every other value builds the text view, so exactly one of
    // m_textField and m_textView is non-null for the object's life.
    if (m_type == 0)
        setupTextField();
    else
        setuptTextView();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The observers capture this; the destructor removes them first, so no notification reaches an
    // object that is being destroyed.
    center.addObserver(this, QString::fromLatin1(Keyboard::willShowNotification), [this](const Notification &n) {
        if (m_delegate)
            m_delegate->limitTextLimitInputKeyBordShow(this, true, n.userInfo);
    });
    center.addObserver(this, QString::fromLatin1(Keyboard::willHideNotification), [this](const Notification &n) {
        if (m_delegate)
            m_delegate->limitTextLimitInputKeyBordShow(this, false, n.userInfo);
    });
}

NPLimitText::~NPLimitText()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The inner control outlives this part of the object while the widget tears down; it must not call back.
    if (m_textField) {
        m_textField->setDelegate(nullptr);
        m_textField->disconnect(this);
    }
    if (m_textView) {
        m_textView->setDelegate(nullptr);
        m_textView->disconnect(this);
    }
}

void NPLimitText::setupTextField()
{
    m_textField = new TextField(this);
    // rect() is the widget's size at construction; resizeEvent runs layoutSubviews again to follow
    // later sizes.
    m_textField->setGeometry(rect());
    m_textField->setDelegate(this);
    m_textField->setAutoFillBackground(true);
    QPalette p = m_textField->palette();
    p.setColor(QPalette::Base, Qt::white);
    m_textField->setPalette(p);
    m_textField->setTextColor(kGray);
    m_textField->setFont(Fonts::system(13));
    m_textField->setLeftInset(10);
    m_textField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_textField->setClearButtonEnabled(true);
    // Every edit that the field lets in then runs the cut-and-report pass.
    connect(m_textField, &TextField::textDidChange, this, &NPLimitText::textFiledEditChanged);
    // Typing can start at once: the field takes the focus as soon as it is on screen.
    m_textField->setFocus(Qt::OtherFocusReason);
}

void NPLimitText::setuptTextView()
{
    m_textView = new TextView(this);
    m_textView->setGeometry(rect());
    QPalette p = m_textView->palette();
    p.setColor(QPalette::Base, Qt::white);
    m_textView->setPalette(p);
    m_textView->setTextColor(kGray);
    m_textView->setFont(Fonts::system(13));
    // The view never gets hints from setKeyType; it keeps this no-auto-uppercase hint.
    m_textView->setInputMethodHints(Qt::ImhNoAutoUppercase);
    m_textView->setDelegate(this);
    connect(m_textView, &TextView::textDidChange, this, &NPLimitText::textFiledEditChanged);
}

void NPLimitText::setKeyType(int keyType)
{
    m_keyType = keyType;
    // The key type is stored for both types but reaches only the text field.
    if (m_textField)
        m_textField->setInputMethodHints(hintsForKeyboardType(keyType));
}

void NPLimitText::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    if (m_textField) {
        m_textField->setPlaceholder(placeholder);
        return;
    }
    // The label is no name for a screen reader; the view is named after it.
    m_textView->setAccessibleName(placeholder);
    // The label is created only while the view is empty and setText() was never used; otherwise an
    // existing label just takes the new text and keeps its shown or hidden state.
    if (m_textView->text().isEmpty() && !m_hasText)
        addLabPlaceholder();
    else if (m_labPlaceHolder)
        m_labPlaceHolder->setText(placeholder);
}

void NPLimitText::addLabPlaceholder()
{
    if (!m_textView)
        return;
    if (!m_labPlaceHolder) {
        // Parented to the view's viewport so that it sits in the text area; it lets mouse presses
        // through to the view beneath it.
        m_labPlaceHolder = new QLabel(m_textView->viewport());
        m_labPlaceHolder->setTextFormat(Qt::PlainText);
        m_labPlaceHolder->setFont(Fonts::system(13));
        Labels::setTextColour(m_labPlaceHolder, kGray);
        m_labPlaceHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Positions the new label once; later sizes come through resizeEvent.
        layoutSubviews();
    }
    m_labPlaceHolder->setText(m_placeholder);
    m_labPlaceHolder->show();
}

void NPLimitText::hideLabPlaceHolder()
{
    if (m_labPlaceHolder)
        m_labPlaceHolder->hide();
}

void NPLimitText::setText(const QString &text)
{
    m_text = text;
    if (m_textField) {
        m_textField->setText(text);
        return;
    }
    m_textView->setText(text);
    // The field leaves m_hasText alone, because its own placeholder handles emptiness.
    m_hasText = true;
    hideLabPlaceHolder();
}

void NPLimitText::setIsBecomFirstResponder(bool become)
{
    m_isBecomFirstResponder = become;
    if (m_textField) {
        if (become)
            m_textField->becomeFirstResponder();
        else
            m_textField->resignFirstResponder();
    } else if (m_textView) {
        if (become)
            m_textView->becomeFirstResponder();
        else
            m_textView->resignFirstResponder();
    }
}

void NPLimitText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void NPLimitText::layoutSubviews()
{
    if (m_textField)
        m_textField->setGeometry(rect());
    if (m_textView)
        m_textView->setGeometry(rect());
    if (m_labPlaceHolder && m_textView)
        m_labPlaceHolder->setGeometry(6, 8, m_textView->width(), 15);
}

// --- The limit -------------------------------------------------------------------------------------------------------

QString NPLimitText::innerText() const
{
    // Both accessors rely on one inner control existing, which the constructor ensures.
    return m_textField ? m_textField->text() : m_textView->text();
}

void NPLimitText::setInnerText(const QString &text)
{
    if (m_textField)
        m_textField->setText(text);
    else
        m_textView->setText(text);
}

bool NPLimitText::innerHasMarkedText() const
{
    return m_textField ? m_textField->hasMarkedText() : m_textView->hasMarkedText();
}

NPLimitTextOverStopDelegate *NPLimitText::overStopDelegate() const
{
    // Null when there is no delegate or when it is only an NPLimitTextDelegate; overStop() then
    // does nothing and shouldChange() lets every insertion in.
    return dynamic_cast<NPLimitTextOverStopDelegate *>(m_delegate);
}

void NPLimitText::overStop()
{
    if (NPLimitTextOverStopDelegate *d = overStopDelegate())
        d->limitTextLimitInputOverStop(this);
}

void NPLimitText::report(const QString &text)
{
    // Keeps the last text that was reported, whether it was cut or not.
    m_contentText = text;
    if (m_delegate)
        m_delegate->limitTextLimitInput(this, text);
}

void NPLimitText::textFiledEditChanged()
{
    // The delegate calls below may destroy this object; self then turns null and the method stops
    // before it touches members.
    QPointer<NPLimitText> self(this);
    const QString text = innerText();
    if (InputLanguage::primaryLanguage() == QLatin1String(InputLanguage::simplifiedChinese)) {
        // Pinyin being composed is left alone: the limit applies once the characters are chosen.
        if (innerHasMarkedText())
            return;
        // Example: with max 5, a chosen text of 7 units is cut to 5 first, then the over-stop
        // delegate hears of it, then the cut text is reported.
        if (text.size() > m_maxLength) {
            setInnerText(firstUnits(text, m_maxLength));
            overStop();
            if (!self)
                return;
        }
        report(innerText());
        return;
    }
    if (text.size() > m_maxLength) {
        // Here the delegate hears first and the text is read again afterwards, so whatever text
        // the delegate leaves is the one that is cut and reported.
        overStop();
        if (!self)
            return;
        setInnerText(firstUnits(innerText(), m_maxLength));
    }
    report(innerText());
}

bool NPLimitText::shouldChange(bool composing, int currentLength, const QString &replacement)
{
    // Only a non-empty replacement, typed outside a composition while an over-stop delegate is
    // set, can be refused.
    if (replacement.isEmpty())
        return true;   // a deletion
    if (!composing) {
        if (NPLimitTextOverStopDelegate *d = overStopDelegate()) {
            // Example with max 10: at 9 units, pasting two or more units is refused while typing
            // one is let in; at 11 units any insertion is refused.
            const bool atEdge = currentLength == m_maxLength - 1 && replacement.size() >= 2;
            if (atEdge || currentLength > m_maxLength) {
                d->limitTextLimitInputOverStop(this);
                return false;
            }
        }
    }
    return true;
}

// --- The inner controls' delegate ------------------------------------------------------------------------------------

bool NPLimitText::textFieldShouldBeginEditing(TextField *)
{
    if (m_delegate)
        m_delegate->limitTextShouldBeginEditing(this);
    return true;
}

void NPLimitText::textFieldDidBeginEditing(TextField *)
{
    if (m_delegate)
        m_delegate->limitTextDidBeginEditing(this);
}

bool NPLimitText::textFieldShouldChangeCharacters(TextField *field, int, int, const QString &replacement)
{
    QPointer<NPLimitText> self(this);
    // shouldChange may call the over-stop delegate, which can delete this, hence the check after
    // it.
    if (!shouldChange(field->hasMarkedText(), int(field->text().size()), replacement))
        return false;
    if (!self)
        return false;
    // Return ends editing in a one-line field and types nothing.
    if (replacement == QLatin1String("\n")) {
        field->resignFirstResponder();
        return false;
    }
    return true;
}

bool NPLimitText::textViewShouldBeginEditing(TextView *)
{
    if (m_delegate)
        m_delegate->limitTextShouldBeginEditing(this);
    return true;
}

void NPLimitText::textViewDidBeginEditing(TextView *)
{
    if (m_delegate)
        m_delegate->limitTextDidBeginEditing(this);
}

bool NPLimitText::textViewShouldChangeText(TextView *view, int, int, const QString &replacement)
{
    return shouldChange(view->hasMarkedText(), int(view->text().size()), replacement);
}

void NPLimitText::textViewDidChange(TextView *view)
{
    // Marked text counts as content, so the placeholder stays hidden while a composition is
    // pending, even in an empty view.
    if (view->text().isEmpty() && !view->hasMarkedText()) {
        if (!m_placeholder.isEmpty() && !m_hasText)
            addLabPlaceholder();
    } else {
        hideLabPlaceHolder();
    }
}
