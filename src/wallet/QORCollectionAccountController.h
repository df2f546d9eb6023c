#pragma once

#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <QPointer>

#include "platform/button.h"
class QLabel;

// "收款账户": the receiving account now set (its kind and number), reloaded each time it appears. Its row edits the
// account in the form of its kind; its button replaces it by an account of either kind.
class QORCollectionAccountController : public ViewController
{
    Q_OBJECT
public:
    explicit QORCollectionAccountController(QObject *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }
    QLabel *typeTipLabel() const { return m_typeTipLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    QWidget *accountRow() const { return m_accountRow; }
    Button *changeButton() const { return m_changeButton; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _customWidget();
    void _loadData();
    void _processData(const QJsonObject &account);
    void editCount();
    void exchangePaymentMethod();

    QJsonObject m_dataDict;
    QPointer<QLabel> m_typeTipLabel;
    QPointer<QLabel> m_countLabel;
    QPointer<QWidget> m_accountRow;
    QPointer<Button> m_changeButton;
};
