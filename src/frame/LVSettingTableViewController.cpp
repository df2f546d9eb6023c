#include "frame/LVSettingTableViewController.h"

#include "frame/LVUserSession.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kStoryboard = QStringLiteral("LVSettingCenter");

// The rows as the settings storyboard lays them out; the first two are followed by its segues.
struct Row
{
    const char *identifier;   // the cell's reuse identifier
    QString title;
    const char *segue;        // the storyboard segue the row follows, or none
};

const QList<QList<Row>> &rows()
{
    static const QList<QList<Row>> table = {
        {{"changePasswordCell", QStringLiteral("修改密码"), "changePassword"},
         {"attentionCell", QStringLiteral("关注我们"), "attention"},
         {"cleanCacheCell", QStringLiteral("清除缓存"), nullptr}},
        {{"aboutUsCell", QStringLiteral("关于我们"), nullptr}},
    };
    return table;
}

const bool g_registered = [] {
    Storyboard::registerScene(kStoryboard, QStringLiteral("Setting"),
                              [] { return static_cast<ViewController *>(new LVSettingTableViewController); });
    Storyboard::registerSegue(kStoryboard, QStringLiteral("Setting"), QStringLiteral("changePassword"),
                              QStringLiteral("QORResetPasswordController"));
    Storyboard::registerSegue(kStoryboard, QStringLiteral("Setting"), QStringLiteral("attention"),
                              QStringLiteral("attention"));
    return true;
}();

// A settings row: its title at the left, an optional value, and the arrow's place (tag 2) at the right end.
class SettingCell : public TableViewCell
{
public:
    explicit SettingCell(const QString &identifier)
        : TableViewCell(Style::Default, identifier)
    {
        title = new QLabel(contentView());
        title->setTextFormat(Qt::PlainText);
        title->setFont(Fonts::system(15));
        title->setStyleSheet(QStringLiteral("color:rgb(21,21,21);background:transparent;"));
        value = new QLabel(contentView());
        value->setTextFormat(Qt::PlainText);
        value->setObjectName(QStringLiteral("settingValue"));
        value->setFont(Fonts::system(14));
        value->setStyleSheet(QStringLiteral("color:rgb(153,153,153);background:transparent;"));
        value->hide();
        auto *arrow = new QLabel(contentView());
        arrow->setTextFormat(Qt::PlainText);
        arrow->setFont(Fonts::icon(15));
        arrow->setStyleSheet(QStringLiteral("color:rgb(199,199,204);background:transparent;"));
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setFixedWidth(16);
        ViewTags::setTag(arrow, LVSettingTableViewController::arrowTag);
        auto *layout = new QHBoxLayout(contentView());
        layout->setContentsMargins(15, 0, 12, 0);
        layout->setSpacing(8);
        layout->addWidget(title);
        layout->addStretch();
        layout->addWidget(value);
        layout->addWidget(arrow);
    }

    QLabel *title;
    QLabel *value;
};

} // namespace

LVSettingTableViewController::LVSettingTableViewController(QObject *parent)
    : LVTableViewController(TableView::Style::Grouped, parent)
{
}

QString LVSettingTableViewController::cacheSizeText(qint64 bytes)
{
    return QString::asprintf("%.2f M", double(qMax<qint64>(0, bytes)) / (1024.0 * 1024.0));
}

void LVSettingTableViewController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    setTitle(QStringLiteral("设置"));
    TableView *table = tableView();
    for (const QList<Row> &section : rows())
        for (const Row &row : section) {
            const QString identifier = QString::fromLatin1(row.identifier);
            table->registerCellFactory(identifier, [identifier] { return new SettingCell(identifier); });
        }

    auto *footer = new QWidget;
    m_signOutButton = new QPushButton(QStringLiteral("退出登录"), footer);
    m_signOutButton->setObjectName(QStringLiteral("signOutButton"));
    m_signOutButton->setAccessibleName(QStringLiteral("退出登录"));
    m_signOutButton->setFont(Fonts::system(16));
    m_signOutButton->setFixedHeight(44);
    m_signOutButton->setCursor(Qt::PointingHandCursor);
    // Its corners are cut round at 5 points.
    m_signOutButton->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:5px;background:rgb(246,98,72);"
                                                  "color:white;}QPushButton:pressed{background:rgb(221,88,65);}"));
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(15, 30, 15, 20);
    footerLayout->addWidget(m_signOutButton);
    footer->resize(Screen::width(), footerLayout->sizeHint().height());
    table->setTableFooterView(footer);
    connect(m_signOutButton, &QPushButton::clicked, this, [this] { signOut(m_signOutButton); });

    // The rows' cells are made on the table's first layout; the arrows go in once they are there.
    Dispatch::after(0.1, this, [this] { _customRightArrow(); });
}

void LVSettingTableViewController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    _showCacheSize();
}

void LVSettingTableViewController::_showCacheSize()
{
    if (m_cacheSizeLabel)
        m_cacheSizeLabel->setText(cacheSizeText(ImageLoader::shared().diskCacheSize()));
}

void LVSettingTableViewController::_customRightArrow()
{
    TableView *table = tableView();
    for (int section = 0; section < rows().size(); ++section)
        for (int row = 0; row < rows().at(section).size(); ++row)
            if (TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath(section, row)))
                if (auto *arrow = qobject_cast<QLabel *>(ViewTags::viewWithTag(cell->contentView(), arrowTag)))
                    arrow->setText(Fonts::glyph(arrowGlyph));
}

int LVSettingTableViewController::numberOfSectionsInTableView(TableView *)
{
    return int(rows().size());
}

int LVSettingTableViewController::numberOfRowsInSection(TableView *, int section)
{
    return section >= 0 && section < rows().size() ? int(rows().at(section).size()) : 0;
}

TableViewCell *LVSettingTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    const Row &row = rows().at(indexPath.section).at(indexPath.row);
    auto *cell = static_cast<SettingCell *>(
        tableView->dequeueReusableCell(QString::fromLatin1(row.identifier), indexPath));
    cell->title->setText(row.title);
    cell->setAccessibleName(row.title);
    if (indexPath == IndexPath(0, 2)) {
        m_cacheSizeLabel = cell->value;
        cell->value->show();
        _showCacheSize();
    }
    return cell;
}

qreal LVSettingTableViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return 48;
}

qreal LVSettingTableViewController::heightForHeaderInSection(TableView *, int)
{
    return 10;
}

qreal LVSettingTableViewController::heightForFooterInSection(TableView *, int)
{
    return 0.1;
}

void LVSettingTableViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    const Row &row = rows().at(indexPath.section).at(indexPath.row);
    if (row.segue) {
        performSegue(QString::fromLatin1(row.segue), tableView->cellForRowAtIndexPath(indexPath));
    } else if (indexPath == IndexPath(0, 2)) {
        _cleanCaches();
    } else if (indexPath.section == 1) {
        if (ViewController *about = Storyboard::instantiate(kStoryboard, QStringLiteral("aboutUS"))) {
            about->setHidesBottomBarWhenPushed(true);
            if (NavigationController *navigation = navigationController())
                navigation->pushViewController(about, true);
            else
                delete about;
        }
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
}

void LVSettingTableViewController::_cleanCaches()
{
    HUD::show();
    ImageLoader::shared().clearMemory();
    QPointer<LVSettingTableViewController> self(this);
    ImageLoader::shared().clearDisk([self] {
        HUD::showInfo(QStringLiteral("清理完成"));
        if (self)
            self->_showCacheSize();
    });
}

void LVSettingTableViewController::signOut(QObject *)
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    // The landing comes up over the screen that opened the settings; only then does the session end.
    LVUserSession::signInCompletion([] { LVUserSession::signOut(); });
}
