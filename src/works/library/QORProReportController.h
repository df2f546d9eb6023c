#pragma once

#include "frame/LVViewController.h"

#include "platform/scrollview.h"
#include "works/library/QORReportView.h"

#include <QPointer>

// Reporting a work to the operators: the form with the reasons and a description, sent with the work's id. The
// screen goes back once the report was taken; a refusal or a lost connection keeps it with what was typed.
class QORProReportController : public LVViewController
{
    Q_OBJECT
public:
    static constexpr double popDelaySeconds = 1.0;
    // The keyboard may cover the form up to this line; a higher keyboard scrolls the form up.
    static constexpr int keyboardTopLimit = 437;
    static constexpr int scrollTarget = 450;

    explicit QORProReportController(QObject *parent = nullptr);
    ~QORProReportController() override;

    QString pid() const { return m_pid; }
    void setPid(const QString &pid) { m_pid = pid; }
    // Both are null once their widgets have begun to go: the keyboard may announce its hiding from inside their
    // destruction, when they are no longer what they were made as.
    ScrollView *scrollView() const;
    QORReportView *reportView() const;

protected:
    void viewDidLoad() override;

private:
    void _customWidget();
    void _submitWithReportReason(const QString &text);
    void _keyboardWillShow(const QVariantMap &userInfo);
    void _keyboardWillHide();

    QString m_pid;
    QPointer<QWidget> m_scrollView;
    QPointer<QWidget> m_reportView;
    bool m_sending = false;
};
