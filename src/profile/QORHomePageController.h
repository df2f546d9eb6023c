#pragma once

#include "frame/LVViewController.h"
#include "profile/QORHomePageProCell.h"
#include "profile/QORHomePageTopView.h"
#include "profile/QORProfileView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

class QLabel;
class QPushButton;
class ScrollView;
class TableView;

// A photographer's home page: the header with covers, avatar, name, area and follow button; a strip of three tabs
// ("作品" the works, "简介" the profile panel, "服务" the sets) over one scroll view with pull-to-refresh; a bar that
// fades in as the page scrolls; sharing. As the root of its tab it shows the signed-in photographer's own page and
// reloads after a sign-in; pushed by another screen it shows the photographer given by setUserId() (0 or less: the
// own page) with a back button, and leaves out the sets that photographer keeps to their own page.
class QORHomePageController : public LVViewController, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int scrollViewTag = 949;
    static constexpr int indicatorTag = 1958;
    static constexpr int backButtonTag = 1104;
    static constexpr int titleLabelTag = 1503;
    static constexpr int emptyLabelTag = 1602;
    static constexpr int popDelayMs = 1500;

    explicit QORHomePageController(QObject *parent = nullptr);
    ~QORHomePageController() override;

    // Whose home page: 0 or less is the signed-in photographer's own.
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId) { m_userId = userId; }
    // The tab to open once after the first build: 1 works, 2 profile, 3 sets; 0 keeps the works tab.
    unsigned selectedItemIndex() const { return m_selectedItemIndex; }
    void setSelectedItemIndex(unsigned index) { m_selectedItemIndex = index; }
    // The tab instance: no back buttons, reloads after a sign-in, rebuilds its lower part on each reload.
    bool hideBackItem() const { return m_hideBackItem; }
    void setHideBackItem(bool hide);

    QJsonObject dataDict() const { return m_dataDict; }
    QJsonArray commentDatas() const { return m_commentDatas; }
    ScrollView *scrollView() const { return m_scrollView; }
    QWidget *naviView() const { return m_naviView; }
    qreal naviAlpha() const { return m_naviAlpha; }
    QORHomePageTopView *topView() const { return m_topView; }
    QWidget *middleView() const { return m_middleView; }
    QORProfileView *bottomView() const { return m_bottomView; }
    TableView *leftTabelView() const { return m_leftTabelView; }
    TableView *rightTableView() const { return m_rightTableView; }
    int selectedTab() const;
    QLabel *emptyLabel() const;
    bool isBuilt() const { return m_middleView != nullptr; }

    // TableViewDelegate
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void _loadData();
    bool _ownTabWithoutSession() const;
    void _dropOwnPage();
    void _requesEvaluteData();
    void _processingData(const QJsonObject &datas);
    void _processCommentData(const QJsonArray &datas);
    void _refreshData(const QJsonObject &datas);
    void _reloadWidgetAndData(const QJsonObject &datas);
    void _reloadDataOnly(const QJsonObject &datas);
    void _resetLeftTableViewData();
    void _resetRightTableViewData();
    void _removeBottomViewAndSubViews();
    void _delayPop();
    void _refresh();
    void _endRefreshing();

    void _customWidget();
    void _customTopView();
    void _customCategory();
    void _customBottomView();
    void _customTabelView();
    void _customNaviView();
    void _titleLabel();
    void _addRefreshController();
    void _fitTables();

    void _selectCategory(QPushButton *button);
    QSizeF _generateContentSize(int tag) const;
    void showEmptyViewWithString(const QString &text);
    void showEmptyView() { showEmptyViewWithString(QString()); }
    void hideEmptyView();
    void _changeNaviViewAlphaWithScrollView(ScrollView *scrollView);
    void _setNaviAlpha(qreal alpha);

    void _share();
    void _controllerShareAction();
    void _shareActionWithPlatformTypes(const QString &platform);
    void _back();
    void _pushToProductionVC(IndexPath indexPath);
    void _pushToSetVC(IndexPath indexPath);
    void _showComments();
    void _pushToWeibo(const QString &domain);

    qint64 m_userId = 0;
    unsigned m_selectedItemIndex = 0;
    bool m_hideBackItem = false;
    QJsonObject m_dataDict;
    QJsonArray m_commentDatas;
    QPointer<ScrollView> m_scrollView;
    QWidget *m_naviView = nullptr;
    QPointer<QPushButton> m_naviBackButton;
    QPointer<QPushButton> m_naviShareButton;
    QLabel *m_naviTitle = nullptr;
    qreal m_naviAlpha = 0;
    QPointer<QORHomePageTopView> m_topView;
    QPointer<QWidget> m_middleView;
    QPointer<QORProfileView> m_bottomView;
    QPointer<TableView> m_leftTabelView;
    QPointer<TableView> m_rightTableView;
    QORHomePageDataSource *m_leftTableViewDataSource = nullptr;
    QORHomePageDataSource *m_rightTableViewDataSource = nullptr;
    QPushButton *m_selectedCategoryBtn = nullptr;
    QList<QPushButton *> m_categoryButtons;
};
