/*
 * Shared base of the statistics screens. loadView builds a root that reports each resize to
 * viewDidLayoutSubviews; that method sizes the scroll view, lets the subclass place its page
 * through layoutPage, and sets the content height. requestRanges sends four requests through the
 * subclass's sendRangeRequest, and each reply becomes models and a series in the [chart][source]
 * arrays. When both sources of a chart are in, complete shows that chart's DrawView and enables
 * its button. The two charts trade places between m_hourRect and m_dayRect, just right of the
 * screen, as the buttons are tapped. makeRanges must run before requestRanges, and makeChartArea
 * before placeChartArea, selectFirstChart or any tap.
 */
#include "wallet/QORStatisticsBaseViewController.h"

#include "frame/LVAnchorStatistics.h"
#include "frame/LVReplyHandlers.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/resizingview.h"
#include "platform/window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// This text is shown for failed requests and as the default for a refused reply that carries no
// message.
const QString kNetworkFailure = QStringLiteral("网络不给力");

// A white box with a hairline border in white 0.733 at alpha 0.44.
class StatisticsBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The 0.5-point pen is inset by a quarter point so the whole hairline falls inside the widget
    // instead of half of it being clipped at the edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen border(QColor::fromRgbF(0.733f, 0.733f, 0.733f, 0.44f), 0.5);
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

QWidget *legendEntry(const QColor &color, const QString &text, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto *dot = new CircleView(entry);
    QColor solid = color;
    // Series colours have alpha 0.5, so the dot is drawn opaque to show the colour at full
    // strength.
    solid.setAlphaF(1);
    dot->setCircleColor(solid);
    dot->setFixedSize(16, 16);
    auto *label = new QLabel(text, entry);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(11));
    label->setStyleSheet(QStringLiteral("color: rgb(102,102,102);"));
    row->addWidget(dot);
    row->addWidget(label);
    return entry;
}

QPushButton *chartButton(const QString &title, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(title);
    // Clicking a checkable button toggles it, which would uncheck the selected one; the click
    // handlers therefore set both check states themselves.
    button->setCheckable(true);
    button->setFlat(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Fonts::system(14));
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(102,102,102); background: transparent; border: none; }"
                                         "QPushButton:checked { color: rgb(246,98,72); }"
                                         "QPushButton:disabled { color: rgb(190,190,190); }"));
    return button;
}

QWidget *selectionMark(QWidget *parent)
{
    auto *mark = new QWidget(parent);
    fillBackground(mark, LVColors::brand);
    return mark;
}

} // namespace

QORStatisticsBaseViewController::QORStatisticsBaseViewController(QObject *parent)
    : LVViewController(parent)
{
}

QORStatisticsBaseViewController::~QORStatisticsBaseViewController()
{
    // This runs only if the scroll view still exists, since the QPointer is null once it is
    // deleted.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

void QORStatisticsBaseViewController::loadView()
{
    auto *root = new ResizingView;
    // The root is sized to the screen before the first layout pass.
    root->resize(Screen::size());
    m_scrollView = new ScrollView(root);
    m_scrollView->setObjectName(QStringLiteral("baseScrollView"));
    m_scrollView->setAlwaysBounceVertical(true);
    QPointer<QORStatisticsBaseViewController> self(this);
    // Every resize of the root lays out the page again; the guard skips the call once the
    // controller is gone.
    root->onResize = [self] {
        if (self)
            self->viewDidLayoutSubviews();
    };
    setView(root);
}

void QORStatisticsBaseViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void QORStatisticsBaseViewController::viewDidLayoutSubviews()
{
    // The page is laid out once its parts exist (the chart area is made last).
    if (!m_scrollView || !m_chartArea)
        return;
    m_scrollView->setGeometry(view()->rect());
    const int height = layoutPage(view()->width());
    // The content is as tall as layoutPage reports, which decides how far the view scrolls.
    m_scrollView->setContentSize(QSizeF(view()->width(), height));
}

// --- Ranges and replies --------------------------------------------------------------------------------------------

void QORStatisticsBaseViewController::makeRanges()
{
    // Both ranges are taken from the same moment, so the 24-hour and week charts end together.
    const QDateTime now = Clock::currentDateTime();
    m_weekRange = QORStatisticsSeries::weekRange(now);
    m_dayRange = QORStatisticsSeries::dayRange(now);
}

void QORStatisticsBaseViewController::requestRanges()
{
    requestRange(Chart::Day, Source::Inside);
    requestRange(Chart::Day, Source::Outside);
    requestRange(Chart::Hour, Source::Inside);
    requestRange(Chart::Hour, Source::Outside);
}

void QORStatisticsBaseViewController::requestRange(Chart chart, Source source)
{
    const bool hourly = chart == Chart::Hour;
    // The hour chart uses the day range with hourType, and the day chart uses the week range with
    // dayType.
    sendRangeRequest(source, hourly ? QORStatisticsSeries::hourType : QORStatisticsSeries::dayType,
                     hourly ? m_dayRange : m_weekRange, whenSucceeded([this, chart, source](const QJsonValue &datas) {
                         rangeReplied(chart, source, datas);
                     }),
                     networkFailure());
}

SuccessHandler QORStatisticsBaseViewController::whenSucceeded(std::function<void(const QJsonValue &datas)> apply)
{
    return LVReply::whenSucceeded(this, std::move(apply), &showToast);
}

FailedHandler QORStatisticsBaseViewController::networkFailure()
{
    return LVReply::whenFailed(this, [] { HUD::showInfo(kNetworkFailure); });
}

void QORStatisticsBaseViewController::showToast(const QJsonValue &reply)
{
    HUD::showInfo(LVReply::message(reply, kNetworkFailure));
}

void QORStatisticsBaseViewController::rangeReplied(Chart chart, Source source, const QJsonValue &datas)
{
    const int c = index(chart);
    const int s = index(source);
    // Only the first successful reply for a chart and source is kept; any later one is ignored.
    if (m_done[c][s])
        return;
    m_models[c][s] = ModelMapper::mapList<QORStatisticsDataModel>(datas);
    m_series[c][s] = chart == Chart::Hour ? QORStatisticsSeries::hourSeries(m_models[c][s])
                                          : QORStatisticsSeries::weekSeries(m_models[c][s]);
    m_done[c][s] = true;
    // 1 - s is the other source. For example, hour inside (0,0) arriving after hour outside (0,1)
    // completes the hour chart, so complete runs once per chart, on its second reply.
    if (m_done[c][1 - s])
        complete(chart);
}

void QORStatisticsBaseViewController::complete(Chart chart)
{
    const int c = index(chart);
    // A container made before this point was built from the series as they stood then; otherwise
    // browseChartView builds it from the finished series now.
    const bool madeEarlier = m_charts[c] != nullptr;
    DrawView *container = browseChartView(chart);
    // A container that a tap made before the data was complete takes the series now, so its lines show.
    if (madeEarlier)
        container->setDataSources(m_series[c][index(Source::Outside)], m_series[c][index(Source::Inside)]);
    container->show();
    (chart == Chart::Hour ? m_hourButton : m_weekButton)->setEnabled(true);
    chartDidComplete(chart);
}

// --- Charts and switching ------------------------------------------------------------------------------------------

DrawView *QORStatisticsBaseViewController::browseChartView(Chart chart)
{
    const int c = index(chart);
    // Series one is the H5 (outside) data and series two the App (inside) data. The frame is read
    // when the container is made, so placeChartArea should have run first; the container stays
    // hidden until complete.
    if (!m_charts[c]) {
        const QRect frame = chart == Chart::Hour ? m_hourRect : m_dayRect;
        m_charts[c] = new DrawView(frame, m_series[c][index(Source::Outside)], m_series[c][index(Source::Inside)], 0,
                                   true, m_chartArea);
        m_charts[c]->setObjectName(chart == Chart::Hour ? QStringLiteral("browseChartViewHour")
                                                        : QStringLiteral("browseChartViewDay"));
        m_charts[c]->hide();
    }
    return m_charts[c];
}

void QORStatisticsBaseViewController::slide(Chart chart, const QRect &to)
{
    // Animates the geometry to the target over slideMs (250 ms).
    Animations::animate(browseChartView(chart), "geometry", to, Animations::duration(slideMs));
}

void QORStatisticsBaseViewController::clickHourButton(QObject *sender)
{
    if (!m_chartArea)
        return;
    m_hourButton->setChecked(true);
    m_weekButton->setChecked(false);
    m_lineOne->show();
    m_lineTwo->hide();
    // When selectFirstChart calls with no sender, only the buttons and marks change; m_weekShown
    // and the chart places are left as they are.
    if (sender) {
        m_weekShown = false;
        slide(Chart::Day, m_dayRect);
        slide(Chart::Hour, m_hourRect);
    }
    LVAnchorStatistics::anchorStatistics(hourOperationCode());
}

void QORStatisticsBaseViewController::clickWeekButton(QObject *)
{
    if (!m_chartArea)
        return;
    m_weekButton->setChecked(true);
    m_hourButton->setChecked(false);
    m_lineOne->hide();
    m_lineTwo->show();
    m_weekShown = true;
    // m_hourRect is the visible place, so the day chart slides in while the hour chart moves off
    // to the right.
    slide(Chart::Day, m_hourRect);
    slide(Chart::Hour, m_dayRect);
    LVAnchorStatistics::anchorStatistics(weekOperationCode());
}

void QORStatisticsBaseViewController::selectFirstChart()
{
    m_hourButton->setChecked(true);
    m_lineTwo->hide();
    // complete re-enables each button once its chart's data is in; the click below marks the hour
    // chart without sliding anything.
    m_hourButton->setEnabled(false);
    m_weekButton->setEnabled(false);
    clickHourButton(nullptr);
}

// --- Layout --------------------------------------------------------------------------------------------------------

QWidget *QORStatisticsBaseViewController::makeBox(const QString &objectName)
{
    auto *box = new StatisticsBox(m_scrollView->contentView());
    box->setObjectName(objectName);
    return box;
}

QLabel *QORStatisticsBaseViewController::addFigure(QGridLayout *grid, int row, int column, const QString &caption,
                                                   const QString &objectName, int numberPoints)
{
    // The cell has no parent until the grid's widget takes it through addWidget.
    auto *cell = new QWidget;
    auto *stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    // The number reads "0" until the screen sets its value.
    auto *number = new QLabel(QStringLiteral("0"), cell);
    number->setTextFormat(Qt::PlainText);
    number->setObjectName(objectName);
    number->setAlignment(Qt::AlignCenter);
    number->setFont(Fonts::system(numberPoints));
    number->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    auto *label = new QLabel(caption, cell);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::system(12));
    label->setStyleSheet(QStringLiteral("color: rgb(140,140,140);"));
    // The figure reads as the number it shows and its caption after it, as both are drawn; a name would hide the
    // number.
    stack->addWidget(number);
    stack->addWidget(label);
    grid->addWidget(cell, row, column);
    return number;
}

void QORStatisticsBaseViewController::makeChartArea()
{
    m_chartArea = makeBox(QStringLiteral("baseStatisticsView"));
    m_hourButton = chartButton(QStringLiteral("24小时"), QStringLiteral("hourButton"), m_chartArea);
    m_weekButton = chartButton(QStringLiteral("近7天"), QStringLiteral("weekButton"), m_chartArea);
    m_lineOne = selectionMark(m_chartArea);
    m_lineOne->setObjectName(QStringLiteral("lineOne"));
    m_lineTwo = selectionMark(m_chartArea);
    m_lineTwo->setObjectName(QStringLiteral("lineTwo"));
    m_legend = new QWidget(m_chartArea);
    auto *legend = new QHBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(16);
    // The stretches on both sides centre the two entries. App takes series two's colour because
    // series two holds the App page views.
    legend->addStretch();
    legend->addWidget(legendEntry(DrawView::seriesTwoColor(), QStringLiteral("App"), m_legend));
    legend->addWidget(legendEntry(DrawView::seriesOneColor(), QStringLiteral("H5"), m_legend));
    legend->addStretch();
    // The clicked button is passed as the sender, so a tap slides the charts.
    connect(m_hourButton, &QPushButton::clicked, this, [this] { clickHourButton(m_hourButton); });
    connect(m_weekButton, &QPushButton::clicked, this, [this] { clickWeekButton(m_weekButton); });
}

void QORStatisticsBaseViewController::placeChartArea(const QRect &frame)
{
    m_chartArea->setGeometry(frame);
    const int w = frame.width();
    // Splitting as w / 2 and w - w / 2 covers odd widths with no gap; for w = 375 the widths are
    // 187 and 188, and the week button starts at x 187.
    m_hourButton->setGeometry(0, 0, w / 2, 38);
    m_weekButton->setGeometry(w / 2, 0, w - w / 2, 38);
    // Each mark is 60 points wide and centred under its button; for w = 375, lineOne sits at 93 -
    // 30 = 63 and lineTwo at 187 + 94 - 30 = 251.
    m_lineOne->setGeometry(w / 4 - 30, 36, 60, 2);
    m_lineTwo->setGeometry(w / 2 + (w - w / 2) / 2 - 30, 36, 60, 2);
    m_legend->setGeometry(0, 40, w, 20);
    m_hourRect = QRect(0, chartTop, w, chartHeight);
    // The off-screen place starts at the screen's right edge, so that chart sits just out of view.
    m_dayRect = QRect(Screen::width(), chartTop, w, chartHeight);
    // Index 0 is the hour chart. Placing each chart by m_weekShown keeps the current selection
    // across a relayout.
    if (m_charts[0])
        m_charts[0]->setGeometry(m_weekShown ? m_dayRect : m_hourRect);
    if (m_charts[1])
        m_charts[1]->setGeometry(m_weekShown ? m_hourRect : m_dayRect);
}
