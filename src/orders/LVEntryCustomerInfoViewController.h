#pragma once

#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>
#include <functional>

// Where the new-order form gets its customer: a name typed in (at most ten characters) or a customer picked from
// the customer list. The result goes back through setInfo as {"Name", "Phone", "CustomerID"}; a typed name has an
// empty phone and id.
class LVEntryCustomerInfoViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVEntryCustomerInfoViewController(QObject *parent = nullptr);

    // The name the form shows now ("" for none); it becomes the field's placeholder and what an untouched save
    // returns.
    QString placeHolder() const { return m_placeHolder; }
    void setPlaceHolder(const QString &placeHolder) { m_placeHolder = placeHolder; }
    std::function<void(const QVariantMap &info)> setInfo;

    TextField *editTextField() const { return m_editTextField; }
    QPushButton *selectedCustomerButton() const { return m_selectedCustomerButton; }
    QPushButton *saveButton() const { return m_saveButton; }

    static constexpr int maxNameLength = 10;
    // The first count UTF-16 units of a text, one less where the cut would split a character in two.
    static QString firstUnits(const QString &text, int count);
    // What the form gets for a customer record of the list: its "name", "phone" and "id" as texts, "" for any that
    // is absent.
    static QVariantMap infoOfCustomer(const QJsonObject &customer);

    void textFieldDidChange();
    void clickSaveButton();
    void selectedCustomerButtonTapped();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void layoutParts();

    QString m_placeHolder;
    QPointer<TextField> m_editTextField;
    QPointer<QPushButton> m_selectedCustomerButton;
    QPointer<QPushButton> m_saveButton;
};
