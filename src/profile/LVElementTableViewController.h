#pragma once

#include "api/QORHTTPSessionManager.h"
#include "platform/refreshcontrol.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"
#include "profile/LVDiscoveryModels.h"
#include "profile/TKInfiniteScrollView.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <functional>

class LVDiscoveryHotTableViewCell;

// The discovery feed: one grouped table with the banner carousel on top, a row with a strip of hot works, and the
// latest works of the category, page by page. A pull reloads all three and ends only when all three have come back
// (or at the first one that fails); reaching the end loads the next page until the list holds every work the server
// counts. A banner opens its article, a work its preview, an avatar (after a short bounce) the author's home page.
class LVElementTableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double bannerInterval = 2.5;
    static constexpr double avatarDelaySeconds = 0.25;

    explicit LVElementTableViewController(TableView::Style style = TableView::Style::Grouped, QObject *parent = nullptr);
    ~LVElementTableViewController() override;

    TableView *tableView();

    // The category {"number", "name"}; only "number" is read, and 0 (or none) asks for every category.
    QJsonObject categroyDic() const { return m_categroyDic; }
    void setCategroyDic(const QJsonObject &category) { m_categroyDic = category; }
    // The "cid" every work request sends: the category's number, with 0 or none sent as -1.
    qint64 categoryId() const;

    TKInfiniteScrollView *infiniteScrollView() const { return m_infiniteScrollView; }
    RefreshHeader *refreshHeader() const { return m_header; }
    RefreshFooter *refreshFooter() const { return m_footer; }
    QList<LVDiscoveryBannerModel> bannerModelArray() const { return m_bannerModelArray; }
    QList<LVDiscoveryProductionListModel> productListArray() const { return m_productListArray; }
    QList<LVDiscoveryHotListModel> hotListModelArray() const { return m_hotListModelArray; }
    // The number of the page that the next load-more asks for.
    qint64 pageNum() const { return m_pageNum; }
    void setPageNum(qint64 pageNum) { m_pageNum = pageNum; }
    qint64 pageSize() const { return m_pageSize; }
    bool isBannerUpdataDone() const { return m_isBannerUpdataDone; }
    bool isWorksUpdataDone() const { return m_isWorksUpdataDone; }
    bool isHotListUpdataDone() const { return m_isHotListUpdataDone; }

    // Loads the first page of the latest works (a category change calls it after resetting the paging).
    void updateNetWorkData();
    void loadMoreDataPageNum(const QString &pageNum, const QString &pageSize);
    void updateBannerData();
    void updateHotListData();
    // Starts over at page 2 and lets the footer load again.
    void resetPaging();

    // Handed to the work preview: removes the work that the preview found gone (section 1: that latest work;
    // section 0: the hot work at row - 100; any other section: nothing).
    std::function<void(IndexPath)> deleteBlock();

    // TableViewDataSource
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // The hot strip is always the same row; a work row is its work (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // TableViewDelegate
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(TableView *tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setBannerView();
    void _refresh();
    void _joinRefresh();
    void _failRefresh(const QJsonValue *reply);
    // The handlers of one of the refresh's requests: the "datas" of a successful reply go to apply, only while the
    // screen lives; a refused reply or a failed request ends the refresh with its message.
    SuccessHandler _whenRefreshed(std::function<void(const QJsonValue &datas)> apply);
    FailedHandler _refreshFailed();
    void _fillHotStrip(LVDiscoveryHotTableViewCell *cell);
    void tapIconView(QWidget *avatar);
    void tapHotListImageView(int tag);
    void _tapBanner(qint64 index);
    void _openPreview(qint64 worksId, IndexPath indexPath);
    void _removeGoneWork(IndexPath indexPath);

    TableView::Style m_style;
    QPointer<TableView> m_table;
    QPointer<TKInfiniteScrollView> m_infiniteScrollView;
    QPointer<RefreshHeader> m_header;
    QPointer<RefreshFooter> m_footer;
    QJsonObject m_categroyDic;
    std::function<void(IndexPath)> m_deleteBlock;
    QList<LVDiscoveryBannerModel> m_bannerModelArray;
    QList<LVDiscoveryProductionListModel> m_productListArray;
    QList<LVDiscoveryHotListModel> m_hotListModelArray;
    qint64 m_pageNum = 2;
    qint64 m_pageSize = 10;
    bool m_isBannerUpdataDone = false;
    bool m_isWorksUpdataDone = false;
    bool m_isHotListUpdataDone = false;
    bool m_isClicking = false;
};
