#pragma once

#include "wallet/QORStatisticsBaseViewController.h"

#include <optional>

// The photographer's own statistics: fans, reservations, page views in total, in the App and as H5 pages, the page
// views of the last 24 hours, and the hour and week charts of App against H5 page views. Everything is fetched
// anew each time the screen opens.
class QORStatisticsViewController : public QORStatisticsBaseViewController
{
    Q_OBJECT
public:
    explicit QORStatisticsViewController(QObject *parent = nullptr);

    QWidget *topCountBackView() const { return m_topCountBackView; }
    QLabel *followCount() const { return m_followCount; }
    QLabel *reserveCountLabel() const { return m_reserveCountLabel; }
    QLabel *allReadCountLabel() const { return m_allReadCountLabel; }
    QLabel *insideReadCountLabel() const { return m_insideReadCountLabel; }
    QLabel *outsideReadCountLabel() const { return m_outsideReadCountLabel; }
    QLabel *todayReadCountLabel() const { return m_todayReadCountLabel; }
    // The page views of the last 24 hours, App and H5 together.
    std::optional<qint64> currentTodyRead() const { return m_currentTodyRead; }

protected:
    void viewDidLoad() override;
    int layoutPage(int width) override;
    void sendRangeRequest(Source source, int type, const QORStatisticsSeries::StampRange &range,
                          SuccessHandler success, FailedHandler failure) override;
    QString hourOperationCode() const override;
    QString weekOperationCode() const override;
    void chartDidComplete(Chart chart) override;

private:
    void requestFollowCount();
    void requestReserveCount();
    void requestInsideOutsideAllBrowseCount();

    QPointer<QWidget> m_topCountBackView;
    QPointer<QLabel> m_followCount;
    QPointer<QLabel> m_reserveCountLabel;
    QPointer<QLabel> m_allReadCountLabel;
    QPointer<QLabel> m_insideReadCountLabel;
    QPointer<QLabel> m_outsideReadCountLabel;
    QPointer<QLabel> m_todayReadCountLabel;
    std::optional<qint64> m_currentTodyRead = 0;
};
