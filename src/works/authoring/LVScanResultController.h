#pragma once

#include "api/QORHTTPSessionManager.h"
#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <QPointer>

class QLabel;
class QPushButton;
class TKNavigationController;

// "扫描成功": the PC page has taken over. For a new work it only says so. For an order's photos it stays until the
// PC has moved the order on: its next button reloads the order and, once the state differs from the one scanned,
// refreshes the order details below and returns to them; neither the bar's back nor the swipe leaves it meanwhile.
class LVScanResultController : public ViewController
{
    Q_OBJECT
public:
    explicit LVScanResultController(QObject *parent = nullptr);
    ~LVScanResultController() override;

    QLabel *symbolImageView = nullptr;
    QLabel *decriptionLabel = nullptr;
    QPushButton *nexStepButon = nullptr;
    QPushButton *backButton = nullptr;

    DataTask task;                                  // the last order reload
    QPointer<TKNavigationController> naviController; // upload job only
    qint64 currentState = 0;                        // the order's state when it was scanned
    QJsonObject informationDic;                     // the scanner's request parameters
    bool isHidenNextStepButton = false;
    QString descriptionStr;
    QString type;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void _customWidget();
    void _nextStep();
    void _back();
    void refreshOrderDetail();
    void enableNextStep();
    void dropReload();

    bool m_droppingReload = false;   // the screen is leaving: what the reload reports now is not news
};
