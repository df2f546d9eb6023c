#include "workbench/LVMyMessagesTableViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/labels.h"
#include "platform/storyboard.h"
#include "profile/UnreadNotificationCounts.h"
#include "workbench/LVMyMessagesTableViewCell.h"
#include "workbench/LVThumbTableViewController.h"

#include <QLabel>
#include <QPointer>

namespace {

const QString kStoryboard = QStringLiteral("LVMyMessagesCenter");
const QString kScene = QStringLiteral("Message");
const QString kListScene = QStringLiteral("LVThumbTableViewController");
const QString kSegue = QStringLiteral("message");

const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new LVMyMessagesTableViewController); });
    Storyboard::registerScene(kStoryboard, kListScene,
                              [] { return static_cast<ViewController *>(new LVThumbTableViewController); });
    Storyboard::registerSegue(kStoryboard, kScene, kSegue, kListScene);
    return true;
}();

} // namespace

LVMyMessagesTableViewController::LVMyMessagesTableViewController(QObject *parent)
    : LVTableViewController(TableView::Style::Grouped, parent)
{
}

const QList<LVMyMessagesTableViewController::Row> &LVMyMessagesTableViewController::rows()
{
    static const QList<Row> table{
        {QStringLiteral("赞了"), 0xE97B, QColor(245, 128, 128), QStringLiteral("favorCount")},
        {QStringLiteral("粉丝"), 0xE97A, QColor(90, 180, 236), QStringLiteral("followMsgCount")},
        {QStringLiteral("系统消息"), 0xE98E, QColor(253, 170, 68), QStringLiteral("sysMsgCount")},
    };
    return table;
}

void LVMyMessagesTableViewController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    _customWidget();
}

void LVMyMessagesTableViewController::_customWidget()
{
    setTitle(QStringLiteral("我的消息"));
    tableView()->setBackgroundColor(LVColors::screenBackground);
    tableView()->registerCellClass<LVMyMessagesTableViewCell>(QStringLiteral("cell"));
}

void LVMyMessagesTableViewController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    _loadData();
}

void LVMyMessagesTableViewController::_loadData()
{
    QPointer<LVMyMessagesTableViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestUnreadNotificationCountSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                self->m_dataDict = reply[QStringLiteral("datas")].toObject();
                self->tableView()->reloadData();
                return;
            }
            const QString message = LVReply::message(reply, QString());
            if (!message.isEmpty())
                HUD::showInfo(message);
        },
        // The rows keep the counts they show.
        [](const HTTPError &) {});
}

bool LVMyMessagesTableViewController::_valueIsNullWithKey(const QString &key) const
{
    return m_dataDict.value(key).isNull();
}

void LVMyMessagesTableViewController::_configCell(LVMyMessagesTableViewCell *cell, qint64 messageCount)
{
    const QString text = UnreadNotificationCounts::badgeText(messageCount);
    // The badge is a circle for one character and grows with the text; the width starts from the row's own each time,
    // so a count that shrinks again narrows it again.
    int width = LVMyMessagesTableViewCell::nibBadgeWidth;
    if (text.size() == 2)
        width += 3;
    else if (text.size() >= 3)
        width += 7;
    cell->setNumberLabelConstraint(width);
    cell->numberLabel()->setText(text);
    cell->numberView()->setVisible(messageCount >= 1);
}

int LVMyMessagesTableViewController::numberOfRowsInSection(TableView *, int)
{
    return int(rows().size());
}

TableViewCell *LVMyMessagesTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    auto *cell = static_cast<LVMyMessagesTableViewCell *>(
        tableView->dequeueReusableCell(QStringLiteral("cell"), indexPath));
    if (indexPath.row < 0 || indexPath.row >= rows().size())
        return cell;
    const Row &row = rows().at(indexPath.row);
    cell->headlineLabel()->setText(row.headline);
    cell->setAccessibleName(row.headline);
    cell->symbolLabel()->setText(Fonts::glyph(row.glyph));
    Labels::setTextColour(cell->symbolLabel(), row.color);
    if (_valueIsNullWithKey(row.countKey)) {
        cell->numberLabel()->setText(QStringLiteral("0"));
        cell->numberView()->hide();
    } else {
        _configCell(cell, UnreadNotificationCounts::countOf(m_dataDict, row.countKey));
    }
    return cell;
}

qreal LVMyMessagesTableViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return rowHeight;
}

qreal LVMyMessagesTableViewController::heightForHeaderInSection(TableView *, int)
{
    return 10;
}

qreal LVMyMessagesTableViewController::heightForFooterInSection(TableView *, int)
{
    return 0.1;
}

void LVMyMessagesTableViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    QObject sender;
    sender.setProperty("index", indexPath.row);
    performSegue(kSegue, &sender);
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void LVMyMessagesTableViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    LVTableViewController::prepareForSegue(segue, sender);
    auto *list = qobject_cast<LVThumbTableViewController *>(segue.destination);
    if (list && sender)
        list->setMessageType(sender->property("index").toInt());
}
