/*
 * Callers fill model, of which only refund_type is read to choose the starting side, and callback
 * before the view loads; the widget accessors return null until viewDidLoad has run.
 */
#pragma once

#include "frame/LVViewController.h"
#include "sets/LVSetModel.h"

#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;

// "退订政策": the choice between the lenient (0) and the strict (1) cancellation policy, with the chosen policy's text.
// "保存" hands the choice back.
class QORPolicyViewController : public LVViewController
{
    Q_OBJECT
public:
    // These codes are what refund_type holds and what callback receives.
    enum RefundPolicyType : qint64 { Easy = 0, Hard = 1 };

    explicit QORPolicyViewController(QObject *parent = nullptr);

    LVSetModel model;
    std::function<void(qint64 refundType)> callback;

    QPushButton *easyButton() const { return m_easyButton; }
    QPushButton *hardButton() const { return m_hardButton; }
    QLabel *tipLabel() const { return m_tipLabel; }
    QTextEdit *textView() const { return m_textView; }
    int contentBackviewHeight() const;

    // Static, so the text can be had without building the screen.
    static QString policyText(qint64 refundType);

protected:
    void viewDidLoad() override;

private:
    void _customSelectButton();
    void _customContent();
    void selectAction(QPushButton *sender);
    void _save();

    QPushButton *m_easyButton = nullptr;
    QPushButton *m_hardButton = nullptr;
    QLabel *m_tipLabel = nullptr;
    QTextEdit *m_textView = nullptr;
    QWidget *m_contentBackview = nullptr;
};
