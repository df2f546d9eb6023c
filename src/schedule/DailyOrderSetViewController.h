#pragma once

#include "platform/viewcontroller.h"

#include <QPointer>
#include <functional>

#include "platform/textfield.h"

// The editor of the default number of orders an open day takes: 1 to 20, checked on every change.
class DailyOrderSetViewController : public ViewController
{
    Q_OBJECT
public:
    explicit DailyOrderSetViewController(QObject *parent = nullptr);

    // Called with the accepted count, as its number's text, on save.
    void setOrderCountBlock(std::function<void(const QString &)> block) { m_orderCountBlock = std::move(block); }
    QString orderCount() const { return m_orderCount; }
    TextField *textField() const { return m_textField; }

    // The leading decimal number of a text, as the platform reads one ("5x" reads 5); 0 when there is none.
    static qint64 leadingNumber(const QString &text);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void changeOrderCount();
    void clickSaveButton();

    QPointer<TextField> m_textField;
    QString m_orderCount;
    std::function<void(const QString &)> m_orderCountBlock;
};
