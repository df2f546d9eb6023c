/*
 * Runs the single free-text editor of an order. loadView lays out a text view and a grey hint
 * label. viewDidLoad fills the view with the starting text and adds the 保存 bar button, and
 * viewWillAppear shows the hint according to isShowTip and starts watching edits. Any edit that
 * runs past maximumLength is cut back through limited, with a HUD warning. 保存 ends editing, hands
 * the text to setText and pops the editor.
 */
#include "orders/LVOrderEditTextViewController.h"

#include "frame/IsEmpty.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/inputmethod.h"
#include "platform/navigationcontroller.h"
#include "platform/textfield.h"
#include "platform/textview.h"
#include "platform/window.h"

#include <QLabel>
#include <QPushButton>

LVOrderEditTextViewController::LVOrderEditTextViewController(QObject *parent)
    : LVViewController(parent)
{
}

// Returns the text unchanged when it fits, otherwise its first maximumLength UTF-16 units.
QString LVOrderEditTextViewController::limited(const QString &text)
{
    if (text.size() <= maximumLength)
        return text;
    QString cut = text.left(maximumLength);
    // If unit 199 is the first half of a surrogate pair, left(200) would end on that half.
    // Dropping it gives 199 units, so no broken character is kept.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

void LVOrderEditTextViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("LVOrderEditTextViewController"));
    root->resize(Screen::size());
    const int width = Screen::width();
    m_editTextView = new TextView(root);
    m_editTextView->setObjectName(QStringLiteral("editTextView"));
    m_editTextView->setAccessibleName(QStringLiteral("编辑内容"));
    m_editTextView->setFont(Fonts::system(15));
    m_editTextView->setFrameShape(QFrame::NoFrame);
    m_editTextView->setGeometry(0, 10, width, 150);
    m_tipLabel = new QLabel(QStringLiteral("备注仅自己可见，客户看不到"), root);
    m_tipLabel->setTextFormat(Qt::PlainText);
    m_tipLabel->setObjectName(QStringLiteral("tipLabel"));
    m_tipLabel->setFont(Fonts::system(12));
    m_tipLabel->setStyleSheet(QStringLiteral("color:rgb(153,153,153);"));
    m_tipLabel->setGeometry(12, 166, width - 24, 20);
    setView(root);
}

void LVOrderEditTextViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    // The starting text goes in as real content, so tapping 保存 on an untouched editor hands it
    // back unchanged.
    m_editTextView->setText(m_placeHolder);
    setFieldFocusedAsItComes(m_editTextView);
    QPalette palette = m_editTextView->palette();
    palette.setColor(QPalette::Highlight, LVColors::brand);
    m_editTextView->setPalette(palette);
    auto *save = new QPushButton(QStringLiteral("保存"));
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFont(Fonts::system(15));
    save->setFlat(true);
    save->setStyleSheet(QStringLiteral("QPushButton{color:rgb(246,98,72);border:none;}"
                                       "QPushButton:pressed{color:rgba(246,98,72,128);}"));
    save->setFixedSize(save->sizeHint().width() + 10, 44);
    // The guard keeps a click that arrives after the controller is gone from calling save.
    QPointer<LVOrderEditTextViewController> self(this);
    connect(save, &QPushButton::clicked, this, [self] {
        if (self)
            self->save();
    });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

void LVOrderEditTextViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    m_tipLabel->setVisible(isShowTip);
    m_editTextView->setTextColor(Qt::black);
    // viewWillAppear runs on every appearance. The flag keeps textDidChange connected only once,
    // so one edit is not cut and warned about twice.
    if (!m_observing) {
        m_observing = true;
        connect(m_editTextView, &TextView::textDidChange, this, &LVOrderEditTextViewController::textDidChange);
    }
}

void LVOrderEditTextViewController::viewWillDisappear(bool animated)
{
    LVViewController::viewWillDisappear(animated);
    if (m_editTextView)
        m_editTextView->resignFirstResponder();
}

void LVOrderEditTextViewController::textDidChange()
{
    // A Chinese composition is measured once its characters are chosen.
    if (InputLanguage::primaryLanguage() == QLatin1String(InputLanguage::simplifiedChinese)
        && m_editTextView->hasMarkedText())
        return;
    const QString text = m_editTextView->text();
    // Text within the limit is left alone. Only an overflow is rewritten and reported.
    if (text.size() <= maximumLength)
        return;
    m_editTextView->setText(limited(text));
    HUD::showInfo(QStringLiteral("输入文字过长"));
}

void LVOrderEditTextViewController::save()
{
    QString text = m_editTextView->text();
    // With the hint shown, a text that IsEmpty::isNonEmpty rejects goes back as the empty string.
    // Without the hint, the text goes back exactly as typed.
    if (isShowTip && !IsEmpty::isNonEmpty(text))
        text.clear();
    // Editing ends first, then the opener gets the text, then the editor leaves. setText still
    // runs when there is no navigation controller to pop.
    endEditing(view());
    if (setText)
        setText(text);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
