#pragma once

#include "frame/LVViewController.h"
#include "profile/UnreadNotificationCounts.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

class QLabel;
class QORIndividualHeaderView;

// The personal centre, the root of the "me" tab: the photographer's header over a menu of eight rows in four groups
// (discovery; messages, points, statistics; recommending the app, help; feedback, settings). Each time it shows it
// asks for the header, the unread notices and the likes total; the unread total goes to the messages row's badge and
// to the tab bar's badge of this tab.
class QORIndividualCenterController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit QORIndividualCenterController(QObject *parent = nullptr);

    // One menu row: its icon, title, and the operation code reported after its action (empty: none).
    struct MenuRow
    {
        char32_t icon;
        QString title;
        QString code;
    };
    static const QList<QList<MenuRow>> &menu();

    // The share of the app: its title, text, picture and link path on the customer host.
    static QString recommendTitle();
    static QString recommendText();
    static QString recommendLink();

    QJsonObject unreadCountData() const { return m_unreadCountData; }
    qint64 praiseCount() const { return m_praiseCount; }
    QORIndividualHeaderView *headerView() const;
    // The messages row's badge and its width constraint.
    QLabel *messageCountLabel() const;
    int messageCountLabelConstraint() const { return m_messageCountLabelConstraint; }
    QLabel *settingLeftSymbolLabel() const { return m_settingLeftSymbolLabel; }
    QLabel *settingRightSymbolLabel() const { return m_settingRightSymbolLabel; }
    TableViewCell *menuCell(int section, int row) const;

    bool prefersStatusBarHidden() const override { return false; }

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

    // Navigation that no control of the screen calls.
    void _pushToHomePage();
    void _followUS();
    void _bindingWechatService();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void viewWillAppear(bool animated) override;

private:
    void _buildCells();
    void _customWidget();
    void _customHeaderView();
    void _requestHeaderViewData();
    void _requestMessageCountData();
    void _requestDianZanCount();
    void _reloadHeaderViewData(const QJsonValue &datas);
    void _reloadUnreadMessageCountData(const QJsonValue &datas);
    void _showSignedOutHeader();
    void _didClickCellWithIndexPath(IndexPath indexPath);
    void _didClickHeaderItem(qint64 item);
    void _share();
    void _shareActionWithPlatformTypes(const QString &platform);
    void _pushToEditInformation();
    void _pushToDiscover();
    void _pushToMyFollowController();
    void _pushToDeatailMessageControllerWithType(uint type);
    void _pushToMessage();
    void _pushToStatistics();
    void _pushToIntegral();
    void _pushToProblem();
    void _pushToFeedback();
    void _pushToSetting();
    bool _push(ViewController *controller);
    void _placeRowParts(QWidget *content);

    QList<QList<TableViewCell *>> m_cells;
    QJsonObject m_unreadCountData;
    int m_messageCountLabelConstraint = 0;
    QPointer<QLabel> m_settingLeftSymbolLabel;
    QPointer<QLabel> m_settingRightSymbolLabel;
    qint64 m_praiseCount = 0;
};
