/*
 * Runs the background-music screen. viewDidLoad builds the tab header and the table, then
 * _loadData asks the server for the library list and the own-music list at the same time. Each
 * reply fills one of two JSON arrays, and the header's tab callback switches which array the table
 * shows. A tap records the tab and row as the choice, plays a preview and reloads so the check
 * mark moves. _save maps the chosen row to a QORMusicModel and writes its url and id into the
 * weakly held work. The preview is stopped on leaving and on destruction.
 */
#include "works/authoring/QORSelectMusicViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/musicplayer.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "works/authoring/QORSelectMusiceFooterView.h"
#include "works/authoring/QORSelectMusiceHeaderView.h"

#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("ProductionsManage", "proEditSelectMusic", QORSelectMusicViewController);

// This field table lets ModelMapper turn one JSON entry of either list into a QORMusicModel, key
// by key.
const ModelMapper::Fields<QORMusicModel> &QORMusicModel::modelFields()
{
    using M = QORMusicModel;
    static const ModelMapper::Fields<M> fields{
        {"id", &M::id},
        {"name", &M::name},
        {"url", &M::url},
    };
    return fields;
}

namespace {

// The footer under the own music: short under a list, tall enough to fill the screen when there is none.
constexpr int kShortFooterHeight = 82;
// This value is subtracted from the screen height. On a screen 667 tall, the footer for an empty
// own-music list is 667 - 218 = 449 high.
constexpr int kTallFooterMargin = 218;

// Any index outside the list gives a default model (id 0, empty name and url). Callers can
// therefore pass -1 or a stale row without checking first.
QORMusicModel musicAt(const QJsonArray &list, qint64 index)
{
    if (index < 0 || index >= list.size())
        return {};
    return ModelMapper::map<QORMusicModel>(list.at(index));
}

} // namespace

QORSelectMusicViewController::QORSelectMusicViewController(QObject *parent)
    : LVViewController(parent)
{
}

QORSelectMusicViewController::~QORSelectMusicViewController()
{
    // Stopping here means a preview started on this screen does not keep playing once the screen
    // is destroyed.
    _stopMusic();
}

void QORSelectMusicViewController::loadView()
{
    auto *v = new QWidget;
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headerView = new QORSelectMusiceHeaderView(v);
    m_headerView->setFixedHeight(QORSelectMusiceHeaderView::headerHeight);
    m_tableView = new TableView(TableView::Style::Plain, v);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layout->addWidget(m_headerView);
    // Stretch 1 gives the table all the height left below the fixed-height header.
    layout->addWidget(m_tableView, 1);
    setView(v);
}

void QORSelectMusicViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    // Both start on the library tab, which matches the header's library button being checked at
    // construction.
    m_backgroudMusicType = 0;
    m_selectedType = 0;
    _customWidget();
    _loadData();
}

void QORSelectMusicViewController::_customWidget()
{
    setTitle(QStringLiteral("背景音乐"));
    m_tableView->setBackgroundColor(LVColors::screenBackground);
    m_tableView->setSeparatorColor(LVColors::tableSeparator);
    m_tableView->setEstimatedRowHeight(rowHeight);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setTableFooterView(new QWidget);
    const QString identifier = QString::fromLatin1(cellIdentifier);
    // The factory captures the identifier by value, so it stays valid after this call. New cells
    // get a 15-point label and no selection highlight, because the check mark shows the choice.
    m_tableView->registerCellFactory(identifier, [identifier] {
        auto *cell = new TableViewCell(TableViewCell::Style::Default, identifier);
        cell->textLabel()->setFont(Fonts::system(15));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });

    // The bar item and the header callback can fire after this controller is gone. Through the
    // QPointer they return instead of touching a deleted object.
    QPointer<QORSelectMusicViewController> self(this);
    m_saveItem = new BarButtonItem(QStringLiteral("保存"), [self] {
        if (self)
            self->_save();
    });
    // Save stays off until a row is tapped or the work's music is found in the library list.
    m_saveItem->setEnabled(false);
    navigationItem()->setRightBarButtonItem(m_saveItem);

    m_headerView->didSelectedBackgroundMusicType = [self](quint64 type) {
        if (!self)
            return;
        self->m_backgroudMusicType = type;
        // The footer is swapped before the reload, so the table lays out with the footer of the
        // new tab.
        self->_changeOwnMusicTableViewFooterView();
        self->m_tableView->reloadData();
    };
}

void QORSelectMusicViewController::_loadData()
{
    HUD::show();
    // The choice is reset before the requests. _processData only looks for the work's music while
    // this is still -1, so a row tapped before the library reply arrives is kept.
    m_selectedMusicIndex = -1;
    QPointer<QORSelectMusicViewController> self(this);
    // Both requests share this handler: either failure shows the same info message.
    auto failed = [](const HTTPError &) { HUD::showInfo(QStringLiteral("网络不给力")); };
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    manager->requestBackgroundMusicWithOptionalId(
        QJsonValue(),
        [self](const QJsonValue &reply) {
            // If the screen is already gone, the reply would otherwise leave the spinner up.
            // Dismissal is limited to a spinning HUD, so a message from the other request is not
            // cut short.
            if (self)
                self->_processData(reply);
            else if (HUD::isSpinning())
                HUD::dismiss();
        },
        failed);
    // The own-music reply never touches the HUD; only the library reply ends the spinner.
    manager->requestOwnBackgroundMusicWithOptionalId(
        QJsonValue(),
        [self](const QJsonValue &reply) {
            if (self)
                self->_processOwnData(reply);
        },
        failed);
}

void QORSelectMusicViewController::_processData(const QJsonValue &reply)
{
    // A reply that is not an object only takes the spinner down; the list keeps its previous
    // content.
    if (!reply.isObject()) {
        HUD::dismiss();
        return;
    }
    // A reply the server marks as failed shows its message through LVReply::message, with the
    // fallback text passed here.
    if (!LVReply::isSuccess(reply)) {
        HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
        return;
    }
    m_dataSource = reply[QStringLiteral("datas")].toArray();
    // The work's music is marked only when it has some, and only where the library lists it; a row tapped while the
    // list was on its way stays the choice.
    const QORCreateProStorage::Ptr work = dataStorage();
    // Rows are matched by id, and the first matching row wins. If no row matches, the index stays
    // -1 and nothing is marked.
    if (work && !work->backgroundMusicUrl.isEmpty() && m_selectedMusicIndex < 0) {
        for (qsizetype row = 0; row < m_dataSource.size(); ++row) {
            if (musicAt(m_dataSource, row).id == work->backgroundMusicId) {
                m_selectedMusicIndex = row;
                break;
            }
        }
    }
    m_tableView->reloadData();
    // Save is enabled here only for a library choice that still lies inside the new list. A choice
    // on the own-music tab was already enabled by didSelectRowAtIndexPath.
    if (m_selectedType == 0 && m_selectedMusicIndex >= 0 && m_selectedMusicIndex < m_dataSource.size())
        m_saveItem->setEnabled(true);
    // The other list's failure may be on show: only the spinner goes.
    if (HUD::isSpinning())
        HUD::dismiss();
}

// A failed own-music reply is dropped silently, and the previous own-music list stays.
void QORSelectMusicViewController::_processOwnData(const QJsonValue &reply)
{
    // The table shows it from the next change of tab on.
    if (LVReply::isSuccess(reply))
        m_customMusicDataSource = reply[QStringLiteral("datas")].toArray();
}

const QJsonArray &QORSelectMusicViewController::_listOfType(quint64 type) const
{
    // Any type other than 0 reads the own-music list, so every value maps to one of the two
    // arrays.
    return type == 0 ? m_dataSource : m_customMusicDataSource;
}

int QORSelectMusicViewController::numberOfRowsInSection(TableView *, int)
{
    // This counts the tab being shown, which may differ from the tab the choice was made on.
    return int(_listOfType(m_backgroudMusicType).size());
}

QVariant QORSelectMusicViewController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Rows are keyed by music id so the table can tell them apart across reloads. A row outside
    // the list yields the default id 0.
    return RowFocus::idKey(musicAt(_listOfType(m_backgroudMusicType), indexPath.row).id);
}

TableViewCell *QORSelectMusicViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(QString::fromLatin1(cellIdentifier), indexPath);
    const QORMusicModel music = musicAt(_listOfType(m_backgroudMusicType), indexPath.row);
    cell->textLabel()->setText(music.name);
    cell->setAccessibleName(music.name);
    // The check label is made once per cell and found again by its tag on reuse, so reloads never
    // stack labels.
    auto *check = qobject_cast<QLabel *>(ViewTags::viewWithTag(cell->contentView(), checkTag));
    if (!check) {
        check = new QLabel(Fonts::glyph(checkGlyph), cell->contentView());
        ViewTags::setTag(check, checkTag);
        check->setObjectName(QStringLiteral("checkLabel"));
        check->setAccessibleName(QStringLiteral("已选"));
        check->setFont(Fonts::icon(16));
        check->setAlignment(Qt::AlignCenter);
        check->setStyleSheet(QStringLiteral("color:rgb(246,98,72);background:transparent;"));
    }
    // Right edge 15 points in from the content's, centred on the row.
    const QWidget *content = cell->contentView();
    // Before the first layout the content view can be 0 wide, so the table's width is used
    // instead. With a width of 375, the 20-point mark sits at x 340, y 15.
    const int contentWidth = content->width() > 0 ? content->width() : tableView->width();
    check->setGeometry(contentWidth - 15 - 20, (rowHeight - 20) / 2, 20, 20);
    // Both tabs share row numbers, so the mark also requires the shown tab to be the tab of the
    // choice.
    check->setVisible(indexPath.row == m_selectedMusicIndex && m_backgroudMusicType == m_selectedType);
    // Raising keeps the mark above the cell's text label.
    check->raise();
    return cell;
}

qreal QORSelectMusicViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return rowHeight;
}

void QORSelectMusicViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    const QJsonArray &list = _listOfType(m_backgroudMusicType);
    // Taps outside the shown list are ignored and leave the choice unchanged.
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return;
    m_saveItem->setEnabled(true);
    // The shown tab becomes the choice's tab, so a choice on the other tab is replaced rather than
    // kept alongside.
    m_selectedType = m_backgroudMusicType;
    m_selectedMusicIndex = indexPath.row;
    _playMusicWithURLString(musicAt(list, indexPath.row).url);
    tableView->reloadData();
}

void QORSelectMusicViewController::_changeOwnMusicTableViewFooterView()
{
    if (m_backgroudMusicType == 0) {
        // The library tab has no footer; only the own-music tab shows the hint.
        m_tableView->setTableFooterView(nullptr);
        return;
    }
    // An empty own-music list gets the tall footer so the hint fills the screen; a non-empty list
    // gets the 82-point one.
    const int height = m_customMusicDataSource.isEmpty() ? Screen::height() - kTallFooterMargin : kShortFooterHeight;
    m_tableView->setTableFooterView(new QORSelectMusiceFooterView(QRect(0, 0, Screen::width(), height)));
}

void QORSelectMusicViewController::_playMusicWithURLString(const QString &url)
{
    // One preview at a time: the one playing stops and goes before the next starts.
    _stopMusic();
    // The old preview has already stopped, so an empty or invalid URL leaves nothing playing.
    const QUrl source(url.trimmed());
    if (!source.isValid() || source.isEmpty())
        return;
    m_musicPlayer = MusicPlayer::create(source, this);
    m_musicPlayer->play();
}

void QORSelectMusicViewController::_stopMusic()
{
    if (!m_musicPlayer)
        return;
    // The field is cleared before pausing, so a second call or a new preview never reaches the
    // player being released.
    MusicPlayer *player = m_musicPlayer;
    m_musicPlayer = nullptr;
    player->pause();
    player->deleteLater();
}

void QORSelectMusicViewController::viewWillDisappear(bool animated)
{
    LVViewController::viewWillDisappear(animated);
    _stopMusic();
    // The spinner is dismissed on leaving, so it does not stay over the next screen.
    HUD::dismiss();
}

void QORSelectMusicViewController::_save()
{
    // The choice's own tab decides the list, not the tab shown. A library choice followed by a
    // switch to own music still saves the library music.
    const QJsonArray &list = _listOfType(m_selectedType);
    if (m_selectedMusicIndex < 0 || m_selectedMusicIndex >= list.size())
        return;
    const QORMusicModel music = musicAt(list, m_selectedMusicIndex);
    // If the work has already been released, nothing is written, but the screen still pops.
    if (const QORCreateProStorage::Ptr work = dataStorage()) {
        work->backgroundMusicUrl = music.url;
        work->backgroundMusicId = music.id;
    }
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
