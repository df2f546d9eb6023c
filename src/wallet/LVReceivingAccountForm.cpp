/*
 * Builds a form page for one receiving account from a list of field specs: one labelled text field
 * per spec, stacked in 48-pixel rows, with a save button under them. On load the first field takes
 * the keyboard before the account request goes out, so the reply fills only the fields the person
 * has not made their own. Saving checks that every field has text, then applies the subclass's
 * formatError, then sends the kind with each field's sentText. m_saving blocks a second save while
 * a request is out, and stays set after a success while the form leaves. Subclasses supply
 * requestAccount and may refine formatError and sentText.
 */
#include "wallet/LVReceivingAccountForm.h"

#include "frame/LVReplyHandlers.h"
#include "platform/background.h"
#include "platform/button.h"
#include "platform/endeditingpage.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/labels.h"
#include "platform/navigationcontroller.h"
#include "platform/window.h"
#include "wallet/LVPaymentAccountViewController.h"
#include "wallet/LVWalletRules.h"
#include "wallet/LVWalletWidgets.h"

using namespace LVWalletWidgets;

LVReceivingAccountForm::LVReceivingAccountForm(const QString &title, const QString &kind,
                                               const QList<FieldSpec> &specs, qreal buttonRadius, QObject *parent)
    : ViewController(parent), m_title(title), m_kind(kind), m_specs(specs), m_buttonRadius(buttonRadius)
{
}

QList<TextField *> LVReceivingAccountForm::fields() const
{
    QList<TextField *> out;
    for (const auto &field : m_fields)
        out << field.data();
    return out;
}

// Looks up by position: spec i built field i, so the key's index in m_specs is the field's index.
// Bounded by both lists, so before _customWidget has built the fields it returns null, and a
// duplicated key yields its first field.
TextField *LVReceivingAccountForm::field(const QString &key) const
{
    for (int i = 0; i < m_specs.size() && i < m_fields.size(); ++i) {
        if (m_specs[i].key == key)
            return m_fields[i];
    }
    return nullptr;
}

void LVReceivingAccountForm::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(m_title);
    _customWidget();
    // Focus comes before _loadData, which is why _processData must leave typed values alone.
    if (!m_fields.isEmpty())
        setFieldFocusedAsItComes(m_fields.first());
    _loadData();
}

void LVReceivingAccountForm::loadView()
{
    setView(new EndEditingPage);
}

void LVReceivingAccountForm::_customWidget()
{
    QWidget *page = view();
    fillBackground(page, background);
    const int width = Screen::width();
    constexpr int rowHeight = 48;

    auto *panel = new QWidget(page);
    fillBackground(panel, Qt::white);
    // The height is one row per spec: three specs make 144 pixels, starting 15 below the top.
    panel->setGeometry(0, 15, width, int(m_specs.size()) * rowHeight);
    for (int i = 0; i < m_specs.size(); ++i) {
        Labels::make(panel, m_specs[i].title, Fonts::system(15), QColor(51, 51, 51))
            ->setGeometry(15, i * rowHeight, 80, rowHeight);
        auto *field = new TextField(panel);
        field->setPlaceholder(m_specs[i].placeholder);
        field->setFont(Fonts::system(15));
        field->setFrame(false);
        field->setGeometry(100, i * rowHeight + 4, width - 115, rowHeight - 8);
        field->setDelegate(this);
        m_fields << field;
        // Each row but the first gets a line at its top edge, so n rows have n-1 separators.
        if (i > 0) {
            auto *line = new QWidget(panel);
            fillBackground(line, separator);
            line->setGeometry(15, i * rowHeight, width - 15, 1);
        }
    }

    // A radius of zero or less falls back to 44 / 8 = 5.5, an eighth of the 44-high button; the
    // Alipay and WeChat forms pass 0 and get 5.5.
    m_commitButton = filledButton(page, QStringLiteral("保存"), brand, m_buttonRadius > 0 ? m_buttonRadius : 44 / 8.0);
    // QRect::bottom() is top + height - 1, so with three rows the panel ends at 15 + 144 - 1 = 158
    // and the button starts at 189.
    m_commitButton->setGeometry(15, panel->geometry().bottom() + 31, width - 30, 44);
    addPressEffect(m_commitButton, brand);
    connect(m_commitButton, &QAbstractButton::clicked, this, &LVReceivingAccountForm::_submit);
}

void LVReceivingAccountForm::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // A spinner left behind goes with the form; the toast of a save that just left it stays to be read.
    if (!m_saving && HUD::isSpinning())
        HUD::dismiss();
}

void LVReceivingAccountForm::_loadData()
{
    // The form may be gone before the reply comes; each callback checks the pointer before
    // touching it.
    QPointer<LVReceivingAccountForm> self(this);
    requestAccount(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // Set on a refused reply as well as a good one, and by the failure callback too, so
            // hasLoaded means the request answered, not that it succeeded.
            self->m_loaded = true;
            if (LVReply::isSuccess(reply))
                self->_processData(reply[QStringLiteral("datas")].toObject());
            else
                HUD::showInfo(LVReply::message(reply, QString()));
        },
        // A form that could not load stays empty and says nothing.
        [self](const HTTPError &) {
            if (self)
                self->m_loaded = true;
        });
}

void LVReceivingAccountForm::_processData(const QJsonObject &account)
{
    // The form's first field takes the keyboard as the form slides in, so the account may arrive after the person
    // has begun: a field typed into keeps what was typed, and a value that goes with it keeps what the form shows
    // (the bank guessed from a typed card number, never the bank of the stored card).
    for (int i = 0; i < m_specs.size() && i < m_fields.size(); ++i) {
        // A field whose widget is already destroyed is skipped.
        if (m_fields[i] && !_isTheUsersValue(i))
            m_fields[i]->setText(LVWalletRules::text(account.value(m_specs[i].key)));
    }
}

bool LVReceivingAccountForm::_isTheUsersValue(qsizetype index) const
{
    if (m_fields[index] && m_fields[index]->isEditedByUser())
        return true;
    // Example: the bank spec goes with the card number, so once the card field is edited the
    // stored bank is ignored. An unknown goesWith key yields null here and counts as not the
    // person's.
    const TextField *decides = m_specs[index].goesWith.isEmpty() ? nullptr : field(m_specs[index].goesWith);
    return decides && decides->isEditedByUser();
}

QString LVReceivingAccountForm::sentText(const QString &, const QString &typed) const
{
    return typed.trimmed();
}

void LVReceivingAccountForm::_submit()
{
    // Editing ends even when a save is already running.
    endEditing(view());
    if (m_saving)
        return;
    for (const auto &field : m_fields) {
        // A destroyed field counts as empty, and so does text of spaces only.
        if (!field || field->text().trimmed().isEmpty()) {
            HUD::showInfo(QStringLiteral("请将信息填写完整"));
            return;
        }
    }
    if (const QString refused = formatError(); !refused.isEmpty()) {
        HUD::showInfo(refused);
        return;
    }
    // For Alipay this gives {"withdraw_type": "1", "alipay_account": …, "alipay_name": …}.
    QJsonObject body{{QStringLiteral("withdraw_type"), m_kind}};
    // No null check is needed: the loop above returned on any missing field, and _customWidget
    // made one field per spec.
    for (int i = 0; i < m_specs.size(); ++i)
        body.insert(m_specs[i].key, sentText(m_specs[i].key, m_fields[i]->text()));

    m_saving = true;
    HUD::lv_show();
    QPointer<LVReceivingAccountForm> self(this);
    QORHTTPSessionManager::defaultManager()->modifyUserInformationWithParams(
        body,
        [self](const QJsonValue &reply) {
            // The spinner is dismissed before the pointer check, so it goes even when the form has
            // gone.
            HUD::dismiss();
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                // Saved, the form stays closed to a second save while it goes away.
                HUD::showInfo(QStringLiteral("修改成功"));
                self->_switchPop();
            } else {
                self->m_saving = false;
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
            }
        },
        [self](const HTTPError &) {
            if (self)
                self->m_saving = false;
            // The failure toast shows whether or not the form still exists.
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void LVReceivingAccountForm::_switchPop()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    const qsizetype at = stack.indexOf(this);
    // Example: with the stack [A, account page, form] the form is at 2 and the pop lands on A. In
    // any other stack only the form is popped; with no navigation controller nothing happens.
    if (at >= 2 && qobject_cast<LVPaymentAccountViewController *>(stack[at - 1])) {
        navigation->popToViewController(stack[at - 2], true);
        return;
    }
    navigation->popViewController(true);
}

bool LVReceivingAccountForm::textFieldShouldReturn(TextField *field)
{
    const qsizetype at = m_fields.indexOf(field);
    // Return moves to the next field. On the last field, on a field not in the list, or when the
    // next field is destroyed, the keyboard is dismissed instead.
    if (at >= 0 && at + 1 < m_fields.size() && m_fields[at + 1])
        m_fields[at + 1]->becomeFirstResponder();
    else
        field->resignFirstResponder();
    return true;
}
