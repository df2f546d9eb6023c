/*
 * Runs the statistics screen of one work on top of the shared statistics base. It builds four
 * boxes of figures and a device-share bar above the base's chart area and stacks them top to
 * bottom in layoutPage. One combined request fills the boxes, while the base gets range data
 * through sendRangeRequest and the hour and week operation codes. The device bar grows in once:
 * revealTest runs after each scroll, when new shares arrive, and once shortly after the screen
 * appears. It reveals the bar only when the test is armed, the bar is not yet revealed, it has
 * segments, and it is far enough on screen.
 */
#include "wallet/LVWorkStatisticsViewController.h"

#include "frame/LVAnchorStatistics.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>

namespace {

// Heights and gaps of the stacked boxes in points. layoutPage adds them in order, so changing one
// moves every box below it.
constexpr int kGap = 10;
constexpr int kAllCountHeight = 80;
constexpr int kAppPVHeight = 70;
constexpr int kH5PVHeight = 170;
constexpr int kUserProfileHeight = 96;
constexpr int kBarTop = 40;
constexpr int kBarHeight = 14;
constexpr int kInset = 15;

// Adds one dot and one name per name. colors.value(i) gives an invalid colour for a missing entry,
// and CircleView paints nothing for that.
QWidget *deviceLegend(const QList<QColor> &colors, const QStringList &names, QWidget *parent)
{
    auto *legend = new QWidget(parent);
    auto *row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *dot = new CircleView(legend);
        dot->setCircleColor(colors.value(i));
        dot->setFixedSize(16, 16);
        auto *label = new QLabel(names[i], legend);
        label->setTextFormat(Qt::PlainText);
        label->setFont(Fonts::system(11));
        label->setStyleSheet(QStringLiteral("color: rgb(102,102,102);"));
        row->addWidget(dot);
        row->addWidget(label);
        row->addSpacing(10);
    }
    row->addStretch();
    return legend;
}

} // namespace

LVWorkStatisticsViewController::LVWorkStatisticsViewController(QObject *parent)
    : QORStatisticsBaseViewController(parent)
{}

void LVWorkStatisticsViewController::setWorkID(const QString &workID)
{
    // An empty id becomes "0", the member's initial value, so requests always carry an id.
    m_workID = workID.isEmpty() ? QStringLiteral("0") : workID;
}

void LVWorkStatisticsViewController::viewDidLoad()
{
    QORStatisticsBaseViewController::viewDidLoad();
    setViewStyle();
    baseScrollView()->setDelegate(this);

    m_allCountView = makeBox(QStringLiteral("AllCountView"));
    auto *all = new QGridLayout(m_allCountView);
    all->setContentsMargins(0, 12, 0, 12);
    m_allReadCountLabel = addFigure(all, 0, 0, QStringLiteral("总浏览量"), QStringLiteral("allReadCountLabel"), 26);

    m_appPVView = makeBox(QStringLiteral("AppPVView"));
    auto *app = new QGridLayout(m_appPVView);
    app->setContentsMargins(0, 10, 0, 10);
    m_insideReadCountLabel = addFigure(app, 0, 0, QStringLiteral("App浏览量"), QStringLiteral("insideReadCountLabel"));

    m_h5PVView = makeBox(QStringLiteral("H5PVView"));
    auto *h5 = new QGridLayout(m_h5PVView);
    h5->setContentsMargins(0, 12, 0, 12);
    h5->setVerticalSpacing(10);
    // The H5 view count sits in the middle column of row 0. Plays and the two shares fill row 1,
    // and jumps and favours fill row 2.
    m_outsideReadCountLabel = addFigure(h5, 0, 1, QStringLiteral("H5浏览量"), QStringLiteral("outsideReadCountLabel"));
    m_h5PlayCountLabel = addFigure(h5, 1, 0, QStringLiteral("播放"), QStringLiteral("h5PlayCountLabel"), 16);
    m_h5ShareMomentsCountLabel =
        addFigure(h5, 1, 1, QStringLiteral("朋友圈分享"), QStringLiteral("h5ShareMomentsCountLabel"), 16);
    m_h5ShareFriendCountLabel =
        addFigure(h5, 1, 2, QStringLiteral("好友分享"), QStringLiteral("h5ShareFriendCountLabel"), 16);
    m_h5JumpCountLabel = addFigure(h5, 2, 0, QStringLiteral("跳转"), QStringLiteral("h5JumpCountLabel"), 16);
    m_thumbCountLabel = addFigure(h5, 2, 1, QStringLiteral("点赞"), QStringLiteral("thumbCountLabel"), 16);

    m_userProfileView = makeBox(QStringLiteral("userProfileView"));
    m_devicesCaption = new QLabel(QStringLiteral("H5访问设备"), m_userProfileView);
    m_devicesCaption->setTextFormat(Qt::PlainText);
    m_devicesCaption->setFont(Fonts::system(13));
    m_devicesCaption->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    m_devicesProfileView = new LVDevicesProfileView(m_userProfileView);
    m_devicesProfileView->setObjectName(QStringLiteral("devicesProfileView"));
    m_devicesLegend =
        deviceLegend({QColor::fromRgbF(0.576f, 0.8f, 0.38f), QColor::fromRgbF(0.529f, 0.808f, 0.98f),
                      QColor::fromRgbF(0.965f, 0.384f, 0.282f)},
                     {QStringLiteral("Android"), QStringLiteral("iOS"), QStringLiteral("其他")}, m_userProfileView);

    // The chart area must exist before the first layout pass places it. viewDidLayoutSubviews is
    // called here so the bar's rectangle is recorded and its segments prepared before any data
    // arrives.
    makeChartArea();
    viewDidLayoutSubviews();

    makeRanges();
    requestRanges();
    requestMultipleDataTypeIntegrated();
    selectFirstChart();
}

void LVWorkStatisticsViewController::setViewStyle()
{
    // Clears the navigation bar's right button, so this screen shows none.
    navigationItem()->setRightBarButtonItem(nullptr);
}

void LVWorkStatisticsViewController::viewDidAppear(bool animated)
{
    QORStatisticsBaseViewController::viewDidAppear(animated);
    // The QPointer guards the delayed call, so a controller destroyed within revealDelayMs is not
    // touched. Arming here and then testing at once lets the bar reveal without the user
    // scrolling. The delay is passed in seconds (100 ms gives 0.1).
    QPointer<LVWorkStatisticsViewController> self(this);
    Dispatch::after(revealDelayMs / 1000.0, this, [self] {
        if (!self)
            return;
        self->m_revealArmed = true;
        self->scrollViewDidScroll(self->baseScrollView());
    });
}

int LVWorkStatisticsViewController::layoutPage(int width)
{
    // Example: the boxes start at y 10, 100, 180 and 360, and the chart area at 466. The return
    // value, 466 + chartAreaHeight + 10, is the bottom of the page.
    int y = kGap;
    m_allCountView->setGeometry(0, y, width, kAllCountHeight);
    y += kAllCountHeight + kGap;
    m_appPVView->setGeometry(0, y, width, kAppPVHeight);
    y += kAppPVHeight + kGap;
    m_h5PVView->setGeometry(0, y, width, kH5PVHeight);
    y += kH5PVHeight + kGap;
    m_userProfileView->setGeometry(0, y, width, kUserProfileHeight);
    // The caption, bar and legend are placed inside their box, inset 15 on each side. The caption
    // sits at 12, the bar spans 40 to 54, and the legend starts 10 below the bar at 64.
    m_devicesCaption->setGeometry(kInset, 12, width - 2 * kInset, 18);
    m_devicesProfileView->setGeometry(kInset, kBarTop, width - 2 * kInset, kBarHeight);
    m_devicesLegend->setGeometry(kInset, kBarTop + kBarHeight + 10, width - 2 * kInset, 20);
    y += kUserProfileHeight + kGap;
    placeChartArea(QRect(0, y, width, chartAreaHeight));
    return y + chartAreaHeight + kGap;
}

void LVWorkStatisticsViewController::viewDidLayoutSubviews()
{
    QORStatisticsBaseViewController::viewDidLayoutSubviews();
    // Layout passes that run before viewDidLoad has made the bar stop here.
    if (!m_devicesProfileView)
        return;
    // The rectangle is mapped into the scroll view's content, so scrolling does not change it;
    // only a new layout does.
    m_inScrollViewRect = QRectF(m_devicesProfileView->mapTo(baseScrollView()->contentView(), QPoint(0, 0)),
                                QSizeF(m_devicesProfileView->size()));
    // Segments not yet revealed stay hidden; revealed ones stay as they are.
    m_devicesProfileView->prepareSegments();
}

// --- The device bar ------------------------------------------------------------------------------------------------

bool LVWorkStatisticsViewController::isDeviceViewInView() const
{
    QWidget *window = m_devicesProfileView->window();
    // bottom is the bar's lower edge in window coordinates, so it moves as the page scrolls.
    const int bottom = m_devicesProfileView->mapTo(window, QPoint(0, m_devicesProfileView->height())).y();
    // Example: on a screen 667 high the bar counts as in view while its bottom is at most 655,
    // since 667 > 655 + 11.
    return Screen::height() > bottom + revealMargin;
}

void LVWorkStatisticsViewController::scrollViewDidScroll(ScrollView *)
{
    revealTest();
}

void LVWorkStatisticsViewController::revealTest()
{
    // These checks come first: nothing happens before arming, without a bar, or once the bar is
    // revealed. After the one reveal, every later scroll callback returns here.
    if (!m_revealArmed || !m_devicesProfileView || m_devicesProfileView->isRevealed())
        return;
    // Before the shares arrive the bar has no segments, so the test waits; drawDevicesProfile
    // repeats it when they come.
    if (!m_devicesProfileView->hasSegments() || !isDeviceViewInView())
        return;
    displayLayer();
}

void LVWorkStatisticsViewController::displayLayer()
{
    m_devicesProfileView->reveal();
}

void LVWorkStatisticsViewController::drawDevicesProfile(double android, double iOS, double other)
{
    // Testing right after the shares are set reveals the bar at once if the data arrives while the
    // bar is already on screen.
    m_devicesProfileView->setShares(android, iOS, other);
    revealTest();
}

// --- Requests ------------------------------------------------------------------------------------------------------

void LVWorkStatisticsViewController::requestMultipleDataTypeIntegrated()
{
    QORHTTPSessionManager::defaultManager()->requestWorkMultipleDataTypeStatisticsWithWorkID(
        m_workID, whenSucceeded([this](const QJsonValue &datas) {
            // The mapped model supplies only the three percentages for the bar; it is also stored
            // for IntegratedModel.
            const auto &m = m_integrated = ModelMapper::map<LVWorkMultipleStatisticsModel>(datas);
            // The figures are shown as counts of what was sent: never below 0, no number for one too large to hold.
            const QJsonObject sent = datas.toObject();
            const auto count = [&sent](const char *key) { return displayCount(sent.value(QLatin1String(key))); };
            // The total is the sum of the H5 and App counts, computed with displayCountSum rather
            // than plain addition.
            m_allReadCountLabel->setText(displayCountText(displayCountSum(count("h5_pv_count"), count("app_pv_count"))));
            m_outsideReadCountLabel->setText(displayCountText(count("h5_pv_count")));
            m_insideReadCountLabel->setText(displayCountText(count("app_pv_count")));
            m_h5PlayCountLabel->setText(displayCountText(count("h5_play_count")));
            m_h5ShareMomentsCountLabel->setText(displayCountText(count("h5_share_1_count")));
            m_h5ShareFriendCountLabel->setText(displayCountText(count("h5_share_2_count")));
            m_h5JumpCountLabel->setText(displayCountText(count("h5_jump_count")));
            m_thumbCountLabel->setText(displayCountText(count("h5_favor_count")));
            drawDevicesProfile(m.h5_pv_android_percentage, m.h5_pv_ios_percentage, m.h5_pv_other_percentage);
        }),
        networkFailure());
}

void LVWorkStatisticsViewController::sendRangeRequest(Source source, int type,
                                                      const QORStatisticsSeries::StampRange &range,
                                                      SuccessHandler success, FailedHandler failure)
{
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    // Source::Inside goes to the inside-browse request and any other source to the outside-browse
    // one. Both carry the range's start and end and the work id.
    if (source == Source::Inside)
        manager->requestWorkInsideBrowseStatisticsWithType(type, range.start, range.end, m_workID, std::move(success),
                                                           std::move(failure));
    else
        manager->requestWorkOutsideBrowseStatisticsWithType(type, range.start, range.end, m_workID, std::move(success),
                                                            std::move(failure));
}

QString LVWorkStatisticsViewController::hourOperationCode() const
{
    // Both operation codes are Latin-1 constants converted to QString on each call.
    return QString::fromLatin1(AnchorOperationCode::WorkStatisticsHourly);
}

QString LVWorkStatisticsViewController::weekOperationCode() const
{
    return QString::fromLatin1(AnchorOperationCode::WorkStatisticsWeekly);
}
