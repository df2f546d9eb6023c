#pragma once

#include "wallet/LVDevicesProfileView.h"
#include "wallet/LVWorkMultipleStatisticsModel.h"
#include "wallet/QORStatisticsBaseViewController.h"

// The statistics of one work: page views in total, in the App and as H5 page, the H5 page's plays, shares, jumps
// and favours, the bar of its page views by device, and the hour and week charts. The bar grows in once, the first
// time it is in view with its segments drawn.
class LVWorkStatisticsViewController : public QORStatisticsBaseViewController
{
    Q_OBJECT
public:
    explicit LVWorkStatisticsViewController(QObject *parent = nullptr);

    QString workID() const { return m_workID; }
    // A missing id is kept (and sent) as "0".
    void setWorkID(const QString &workID);

    LVWorkMultipleStatisticsModel IntegratedModel() const { return m_integrated; }
    QWidget *AllCountView() const { return m_allCountView; }
    QWidget *AppPVView() const { return m_appPVView; }
    QWidget *H5PVView() const { return m_h5PVView; }
    QWidget *userProfileView() const { return m_userProfileView; }
    QLabel *allReadCountLabel() const { return m_allReadCountLabel; }
    QLabel *insideReadCountLabel() const { return m_insideReadCountLabel; }
    QLabel *outsideReadCountLabel() const { return m_outsideReadCountLabel; }
    QLabel *h5PlayCountLabel() const { return m_h5PlayCountLabel; }
    QLabel *h5ShareMomentsCountLabel() const { return m_h5ShareMomentsCountLabel; }
    QLabel *h5ShareFriendCountLabel() const { return m_h5ShareFriendCountLabel; }
    QLabel *h5JumpCountLabel() const { return m_h5JumpCountLabel; }
    QLabel *thumbCountLabel() const { return m_thumbCountLabel; }
    LVDevicesProfileView *devicesProfileView() const { return m_devicesProfileView; }
    // The device bar's rectangle in the scroll view's content, as of the last layout pass.
    QRectF inScrollViewRect() const { return m_inScrollViewRect; }

    void scrollViewDidScroll(ScrollView *scrollView) override;

    static constexpr int revealDelayMs = 100;
    // How far below the bar the screen must reach for the bar to count as in view.
    static constexpr int revealMargin = 11;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    int layoutPage(int width) override;
    void sendRangeRequest(Source source, int type, const QORStatisticsSeries::StampRange &range,
                          SuccessHandler success, FailedHandler failure) override;
    QString hourOperationCode() const override;
    QString weekOperationCode() const override;

private:
    void setViewStyle();
    void requestMultipleDataTypeIntegrated();
    void drawDevicesProfile(double android, double iOS, double other);
    bool isDeviceViewInView() const;
    void revealTest();
    void displayLayer();

    QString m_workID = QStringLiteral("0");
    LVWorkMultipleStatisticsModel m_integrated;
    QPointer<QWidget> m_allCountView;
    QPointer<QWidget> m_appPVView;
    QPointer<QWidget> m_h5PVView;
    QPointer<QWidget> m_userProfileView;
    QPointer<QLabel> m_allReadCountLabel;
    QPointer<QLabel> m_insideReadCountLabel;
    QPointer<QLabel> m_outsideReadCountLabel;
    QPointer<QLabel> m_h5PlayCountLabel;
    QPointer<QLabel> m_h5ShareMomentsCountLabel;
    QPointer<QLabel> m_h5ShareFriendCountLabel;
    QPointer<QLabel> m_h5JumpCountLabel;
    QPointer<QLabel> m_thumbCountLabel;
    QPointer<LVDevicesProfileView> m_devicesProfileView;
    QPointer<QWidget> m_devicesLegend;
    QPointer<QLabel> m_devicesCaption;
    QRectF m_inScrollViewRect;
    // The reveal test runs once the screen has been in view for a moment.
    bool m_revealArmed = false;
};
