#pragma once

#include "api/QORHTTPSessionManager.h"
#include "frame/LVViewController.h"
#include "platform/scrollview.h"
#include "wallet/LineChartView.h"
#include "wallet/QORStatisticsDataModel.h"
#include "wallet/QORStatisticsSeries.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class QGridLayout;

// What the statistics screens share: the week and 24-hour ranges, the four range requests (App and H5 page views,
// per hour and per day), the series made of their replies, the two chart containers in the chart area and the two
// buttons that slide them past each other. A chart and its button come to life once both of its replies have
// arrived with success. The screens add their figures above the chart area, in one vertical scroll view.
class QORStatisticsBaseViewController : public LVViewController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    enum class Chart { Hour, Day };
    enum class Source { Inside, Outside };   // page views in the App, page views of the H5 pages

    explicit QORStatisticsBaseViewController(QObject *parent = nullptr);
    ~QORStatisticsBaseViewController() override;

    ScrollView *baseScrollView() const { return m_scrollView; }
    QWidget *baseStatisticsView() const { return m_chartArea; }
    QPushButton *hourButton() const { return m_hourButton; }
    QPushButton *weekButton() const { return m_weekButton; }
    QWidget *lineOne() const { return m_lineOne; }
    QWidget *lineTwo() const { return m_lineTwo; }

    // The chart containers, made on first use from the series held then (series one the H5, series two the App
    // page views); they show once both of their replies have arrived.
    DrawView *browseChartViewHour() { return browseChartView(Chart::Hour); }
    DrawView *browseChartViewDay() { return browseChartView(Chart::Day); }
    // The container if it has been made, without making it.
    DrawView *chartView(Chart chart) const { return m_charts[index(chart)]; }
    // The visible chart place and the one just right of the screen.
    QRect hourRect() const { return m_hourRect; }
    QRect dayRect() const { return m_dayRect; }

    QORStatisticsSeries::StampRange weekStampTimeDic() const { return m_weekRange; }
    QORStatisticsSeries::StampRange dayStampTimeDic() const { return m_dayRange; }
    QList<QORStatisticsDataModel> models(Chart chart, Source source) const { return m_models[index(chart)][index(source)]; }
    QList<CoordinateItem> series(Chart chart, Source source) const { return m_series[index(chart)][index(source)]; }
    bool isDone(Chart chart, Source source) const { return m_done[index(chart)][index(source)]; }

    // The switches; a sender means a tap (the hour switch slides the charts only then).
    void clickHourButton(QObject *sender);
    void clickWeekButton(QObject *sender);

    static constexpr int chartTop = 60;
    static constexpr int chartHeight = 322;
    static constexpr int chartAreaHeight = chartTop + chartHeight + 10;
    static constexpr int slideMs = 250;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    // Every layout pass: the scroll view fills the screen and the screen lays out its page.
    virtual void viewDidLayoutSubviews();
    // Places the page's parts in the scroll view's content for a width; answers the content's height.
    virtual int layoutPage(int width) = 0;

    // The screen's route for a range of App (inside) or H5 (outside) page views.
    virtual void sendRangeRequest(Source source, int type, const QORStatisticsSeries::StampRange &range,
                                  SuccessHandler success, FailedHandler failure) = 0;
    virtual QString hourOperationCode() const = 0;
    virtual QString weekOperationCode() const = 0;
    // Both replies of the chart have arrived: its container is in place and its button enabled.
    virtual void chartDidComplete(Chart chart) { Q_UNUSED(chart); }

    // The ranges of the present moment.
    void makeRanges();
    // The four range requests: App and H5 per day, then App and H5 per hour.
    void requestRanges();
    // The hour chart selected, both buttons disabled until their charts are complete.
    void selectFirstChart();
    // The chart area with its buttons, selection marks and legend, in the scroll view's content.
    void makeChartArea();
    void placeChartArea(const QRect &frame);

    // A white box of the page with a hairline border.
    QWidget *makeBox(const QString &objectName);
    // A figure in a box's grid: the number over its caption; answers the number's label.
    static QLabel *addFigure(QGridLayout *grid, int row, int column, const QString &caption,
                             const QString &objectName, int numberPoints = 20);
    // The handlers of a request of the page: the "datas" of a successful reply go to apply, only while the screen
    // lives; a refused reply shows the server's message, a failed request "网络不给力".
    SuccessHandler whenSucceeded(std::function<void(const QJsonValue &datas)> apply);
    FailedHandler networkFailure();
    static void showToast(const QJsonValue &reply);

private:
    static int index(Chart chart) { return chart == Chart::Hour ? 0 : 1; }
    static int index(Source source) { return source == Source::Inside ? 0 : 1; }
    DrawView *browseChartView(Chart chart);
    void requestRange(Chart chart, Source source);
    void rangeReplied(Chart chart, Source source, const QJsonValue &datas);
    void complete(Chart chart);
    void slide(Chart chart, const QRect &to);

    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_chartArea;
    QPointer<QPushButton> m_hourButton;
    QPointer<QPushButton> m_weekButton;
    QPointer<QWidget> m_lineOne;
    QPointer<QWidget> m_lineTwo;
    QPointer<QWidget> m_legend;
    QPointer<DrawView> m_charts[2];
    QRect m_hourRect;
    QRect m_dayRect;
    bool m_weekShown = false;
    QORStatisticsSeries::StampRange m_weekRange;
    QORStatisticsSeries::StampRange m_dayRange;
    QList<QORStatisticsDataModel> m_models[2][2];
    QList<CoordinateItem> m_series[2][2];
    bool m_done[2][2] = {{false, false}, {false, false}};
};
