/*
 * Drives the own-statistics screen on top of its base controller. It builds a box of six figures
 * above the base class's chart area, fills the figures from three total requests, and answers the
 * base class's hooks for range requests, operation codes and completed charts. Opening the screen
 * makes the ranges, sends all the requests and selects the first chart. The 24-hour figure is the
 * only one not fetched directly: it is summed from the App and H5 rows of the hour chart once that
 * chart completes.
 */
#include "wallet/QORStatisticsViewController.h"

#include "frame/LVAnchorStatistics.h"
#include "platform/numbers.h"
#include "platform/storyboard.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>

LUMVANE_REGISTER_SCENE("Statistics", "StatisticsVC", QORStatisticsViewController);

namespace {

constexpr int kTopBoxHeight = 150;
constexpr int kGap = 10;

} // namespace

QORStatisticsViewController::QORStatisticsViewController(QObject *parent)
    : QORStatisticsBaseViewController(parent)
{
    setTitle(QStringLiteral("数据统计"));
}

void QORStatisticsViewController::viewDidLoad()
{
    QORStatisticsBaseViewController::viewDidLoad();

    m_topCountBackView = makeBox(QStringLiteral("topCountBackView"));
    auto *grid = new QGridLayout(m_topCountBackView);
    grid->setContentsMargins(0, 16, 0, 16);
    grid->setVerticalSpacing(16);
    // The grid is two rows of three: fans, reservations and 24-hour views on top, and total, App
    // and H5 views below.
    m_followCount = addFigure(grid, 0, 0, QStringLiteral("粉丝"), QStringLiteral("followCount"));
    m_reserveCountLabel = addFigure(grid, 0, 1, QStringLiteral("预约"), QStringLiteral("reserveCountLabel"));
    m_todayReadCountLabel =
        addFigure(grid, 0, 2, QStringLiteral("近24小时浏览"), QStringLiteral("todayReadCountLabel"));
    m_allReadCountLabel = addFigure(grid, 1, 0, QStringLiteral("总浏览量"), QStringLiteral("allReadCountLabel"));
    m_insideReadCountLabel = addFigure(grid, 1, 1, QStringLiteral("App浏览量"), QStringLiteral("insideReadCountLabel"));
    m_outsideReadCountLabel =
        addFigure(grid, 1, 2, QStringLiteral("H5浏览量"), QStringLiteral("outsideReadCountLabel"));
    makeChartArea();
    viewDidLayoutSubviews();

    // makeRanges runs before requestRanges, which sends them.
    makeRanges();
    requestFollowCount();
    requestReserveCount();
    requestInsideOutsideAllBrowseCount();
    requestRanges();
    selectFirstChart();
}

int QORStatisticsViewController::layoutPage(int width)
{
    m_topCountBackView->setGeometry(0, kGap, width, kTopBoxHeight);
    // With kGap 10 and kTopBoxHeight 150 the chart area starts at 170, and the returned page
    // height is 170 + chartAreaHeight + 10.
    const int chartAreaTop = kGap + kTopBoxHeight + kGap;
    placeChartArea(QRect(0, chartAreaTop, width, chartAreaHeight));
    return chartAreaTop + chartAreaHeight + kGap;
}

// --- Totals --------------------------------------------------------------------------------------------------------

void QORStatisticsViewController::requestFollowCount()
{
    QORHTTPSessionManager::defaultManager()->requestUserSpecifiedDataWithOnlyFields(
        QJsonArray{QStringLiteral("fans_count")}, whenSucceeded([this](const QJsonValue &datas) {
            // The reply is an object; only its fans_count field is read, which is the one field
            // asked for.
            m_followCount->setText(displayCountText(datas.toObject().value(QStringLiteral("fans_count"))));
        }),
        networkFailure());
}

void QORStatisticsViewController::requestReserveCount()
{
    QORHTTPSessionManager::defaultManager()->requestUserReserveCountSuccessHandler(
        whenSucceeded([this](const QJsonValue &datas) { m_reserveCountLabel->setText(displayCountText(datas)); }),
        networkFailure());
}

void QORStatisticsViewController::requestInsideOutsideAllBrowseCount()
{
    QORHTTPSessionManager::defaultManager()->requestUserInsideOutsideAllBrowseStatisticsWithStartStampTime(
        QString(), QString(), whenSucceeded([this](const QJsonValue &datas) {
            const std::optional<qint64> app = displayCount(datas.toObject().value(QStringLiteral("app_read_count")));
            const std::optional<qint64> h5 = displayCount(datas.toObject().value(QStringLiteral("h5_read_count")));
            m_insideReadCountLabel->setText(displayCountText(app));
            m_outsideReadCountLabel->setText(displayCountText(h5));
            // The total is summed here from the two counts rather than read from the reply: 120
            // App views and 30 H5 views show 150.
            m_allReadCountLabel->setText(displayCountText(displayCountSum(app, h5)));
        }),
        networkFailure());
}

// --- Charts --------------------------------------------------------------------------------------------------------

void QORStatisticsViewController::sendRangeRequest(Source source, int type,
                                                   const QORStatisticsSeries::StampRange &range, SuccessHandler success,
                                                   FailedHandler failure)
{
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    // Only Inside goes to the App request; any other source takes the outside (H5) request. The
    // handlers are moved on, so each call consumes them.
    if (source == Source::Inside)
        manager->requestUserHostPageInsideBrowseStatisticsWithType(type, range.start, range.end, std::move(success),
                                                                   std::move(failure));
    else
        manager->requestUserHostPageOutsideBrowseStatisticsWithType(type, range.start, range.end, std::move(success),
                                                                    std::move(failure));
}

QString QORStatisticsViewController::hourOperationCode() const
{
    return QString::fromLatin1(AnchorOperationCode::AccountStatisticsHourly);
}

QString QORStatisticsViewController::weekOperationCode() const
{
    return QString::fromLatin1(AnchorOperationCode::AccountStatisticsWeekly);
}

void QORStatisticsViewController::chartDidComplete(Chart chart)
{
    // Week charts leave the totals alone; only the hour chart feeds the 24-hour figure.
    if (chart != Chart::Hour)
        return;
    // Both sources of the hour chart are summed, so the figure counts App and H5 views over the
    // dayRange window; it stays 0 until the first hour chart completes.
    m_currentTodyRead =
        QORStatisticsSeries::sumOfCounts(models(Chart::Hour, Source::Inside), models(Chart::Hour, Source::Outside));
    m_todayReadCountLabel->setText(displayCountText(m_currentTodyRead));
}
