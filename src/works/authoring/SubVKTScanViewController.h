#pragma once

#include "api/QORHTTPSessionManager.h"
#include "platform/scanviewcontroller.h"

#include <QJsonObject>
#include <QPointer>

class NavigationController;
class QLabel;

// The PC scan: the camera scanner with the instruction to open the web site's scan page on the PC, which hands the
// scanned code (the page's auth token) with the session token to the server. Two jobs use it: "createWork" (the
// PC page then makes a work) and "uploadOrderImg" (the PC page then uploads an order's photos). Success opens the
// result screen, a code without text the failure screen; a refused code or a dead network restart the scan with
// a toast.
class SubVKTScanViewController : public ScanViewController
{
    Q_OBJECT
public:
    explicit SubVKTScanViewController(QObject *parent = nullptr);

    // The look both openers give the scanner: the frame centred, outer corner marks 6 thick and 24 long, the light
    // green line moving down it.
    static ScanStyle scanStyle();

    QPointer<NavigationController> navi;   // the stack it was pushed on, for giving its bar back its look
    QString strResult;                     // the last decoded text
    QJsonObject dataDic;                   // the request's parameters
    QList<DataTask> dataTaskArr;           // the requests sent from this screen
    bool isQQSimulator = false;            // show the instruction above the scan frame
    QString emitEvent;                     // the same text as type, set by the openers

    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    QString login_token() const { return m_loginToken; }
    void setLogin_token(const QString &token);
    QString user_id() const { return m_userId; }
    void setUser_id(const QString &userId);
    QString order_id() const { return m_orderId; }
    void setOrder_id(const QString &orderId);
    QString order_state() const { return m_orderState; }
    void setOrder_state(const QString &orderState);

    QLabel *topTitle() const { return m_topTitle; }
    // The instruction: open the scan page's address in the PC's browser and scan its code.
    static QString instructionText();

    // The screens that follow the scanner go back through these, by where the scanner is in the stack: to the
    // screen that opened it (the root when the scanner is gone), or to the scanner itself.
    static void popToOpener(NavigationController *navigation);
    static void popToScanner(NavigationController *navigation);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void scanResultWithArray(const QList<ScanResult> &results) override;

private:
    void drawTitle();
    void request();
    void requestFailed(const QString &message);
    void pushToSuccessViewController(const QString &job);
    void pushToFailureViewController();
    void setParameter(const QString &key, const QString &value);

    QString m_type;
    QString m_loginToken;
    QString m_userId;
    QString m_orderId;
    QString m_orderState;
    QLabel *m_topTitle = nullptr;
    bool m_droppingRequests = false;   // the screen is leaving: what its requests report now is not news
};
