/*
 * Shows and edits the signed-in user's profile as a table of cells built once: a cover header, the
 * avatar, text fields, area, Weibo, phone, the introduction and a switch for showing the phone.
 * _loadData fetches the profile, _processData keeps the raw reply in m_dataSourceDict and builds
 * m_dataModel from it, and _updateWidget paints every row from that model. Field editors opened by
 * segue change the model and call back into _refresh. The avatar and Weibo unbinding reach the
 * server at once, while _save sends the whole model and leaves on success, and _pop asks first
 * when edits are unsaved.
 */
#include "profile/QOREditInformationController.h"

#include "api/QORHTTPSessionManager.h"
#include "api/QiniuUploadHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "platform/alert.h"
#include "platform/appconfig.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/labels.h"
#include "platform/numbers.h"
#include "platform/refreshcontrol.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/switch.h"
#include "platform/textview.h"
#include "platform/window.h"
#include "profile/LVInfomationModel.h"
#include "profile/QORHomePageController.h"
#include "profile/QORHomePageTexts.h"
#include "profile/QORWeiboViewController.h"
#include "profile/RQNewsView.h"
#include "sets/QORIntroductionController.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

namespace {

// Storyboard and scene names for the registration below and for finding the cover editor in
// _openCoverEditor.
const QString kStoryboard = QString::fromLatin1(QOREditInformationController::storyboardName);
const QString kScene = QString::fromLatin1(QOREditInformationController::sceneIdentifier);
const QString kNetworkFailed = QStringLiteral("网络不给力");
const QString kNotFilled = QStringLiteral("未填写");
const QString kSina = QString::fromLatin1(ShareClient::Sina);
const QColor kValueColor(153, 153, 153);
constexpr int kRowHeight = 50;
constexpr int kAvatarRowHeight = 70;
constexpr int kAvatarSide = 50;
constexpr int kIntroductionHeight = 80;
constexpr qint64 kDelayedPopMs = 1500;

// Runs during static initialisation so the storyboard can build this controller by name; the
// stored bool exists only to run the lambda.
const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QOREditInformationController); });
    return true;
}();

// An integer of a reply given as a number or as numeric text; 0 otherwise.
qint64 integerOf(const QJsonValue &value)
{
    // Numbers go through integerOrZero; text is trimmed and parsed, giving 0 when it is not a
    // whole number, e.g. " 12 " gives 12 and "1.5" gives 0.
    if (value.isDouble())
        return integerOrZero(value.toDouble());
    if (value.isString())
        return value.toString().trimmed().toLongLong();
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

// A text of a reply: texts as they are, numbers as decimal text, anything else empty.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // Shortest form, so 12.0 becomes "12" rather than "12.000000".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return QString();
}

QLabel *rowLabel(const QString &text, QWidget *parent, const QColor &color = QColor(51, 51, 51))
{
    auto *label = new QLabel(text, parent);
    // Plain text, so values from the server are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(15));
    Labels::setTextColour(label, color);
    return label;
}

void setGreyBackground(QWidget *widget)
{
    fillBackground(widget, LVColors::screenBackground);
}

} // namespace

QOREditInformationController::QOREditInformationController(QObject *parent)
    : LVTableViewController(TableView::Style::Plain, parent)
    , LVSquarePhotoPicker(this)
{
    // The profile editor takes the whole screen, without the bottom bar.
    setHidesBottomBarWhenPushed(true);
    // Leaving goes through the question about unsaved changes, never a swipe.
    setLeavesOnlyThroughBackButton(true);
}

QOREditInformationController::~QOREditInformationController()
{
    // Stops the header's timer before the controller goes away, if the header still exists.
    if (m_newsView)
        m_newsView->invalidateTimer();
}

// --- Lifecycle -----------------------------------------------------------------------------------------------------

void QOREditInformationController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    setTitle(QStringLiteral("编辑资料"));
    // The spinner stays until _loadData's reply dismisses it or replaces it with a toast or an
    // alert.
    HUD::show();
    _customNavigationRightItem();
    // Widgets are built before the request starts, since _updateWidget writes into the labels they
    // create.
    _customWidget();
    _loadData();
}

void QOREditInformationController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    // The bar is shown again on every return, whatever the previous screen left it as.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // A province tapped and then left by going back from its towns stays in the model as the area, and no editor
    // reports it: the row shows the model's area whenever the form comes back, so that it shows what a save sends.
    _showArea();
}

// --- Widgets -------------------------------------------------------------------------------------------------------

void QOREditInformationController::_customNavigationRightItem()
{
    QPushButton *save = Buttons::text(QStringLiteral("保存"), LVColors::brand, 15, nullptr);
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFixedSize(44, 44);
    QObject::connect(save, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

void QOREditInformationController::_customWidget()
{
    TableView *table = tableView();
    table->setBackgroundColor(LVColors::screenBackground);
    table->setSeparatorColor(LVColors::tableSeparator);

    // Until a profile with covers arrives, the header shows one default cover; tapping any item
    // opens the cover editor, which does nothing before the model has loaded.
    m_newsView = RQNewsView::newsViewWithAspectRatio(headerRatio);
    m_newsView->move(0, 0);
    fillBackground(m_newsView, Qt::red);
    m_newsView->setNewses({RQNews{QStringLiteral("personalDefaultCoverImage"), QVariant()}});
    m_newsView->setAccessibleName(QStringLiteral("主页封面"));
    // Guarded pointer shared by the header and pull-to-refresh callbacks, so a late call on a
    // destroyed screen does nothing.
    QPointer<QOREditInformationController> self(this);
    m_newsView->setItemClicked([self](const QString &) {
        if (self)
            self->_openCoverEditor();
    });
    table->setTableHeaderView(m_newsView);

    // Cells are built before the first reloadData below, which asks the data source methods for
    // them.
    _buildCells();

    // The preview of the own home page, below the form.
    auto *footer = new QWidget;
    // The footer is 70 high and the button 50 high at y 10, leaving a 10-pixel grey gap above and
    // below it (10 + 50 + 10 = 70).
    footer->resize(Screen::width(), 70);
    setGreyBackground(footer);
    auto *preview = new QPushButton(footer);
    preview->setObjectName(QStringLiteral("previewButton"));
    preview->setAccessibleName(QStringLiteral("预览个人主页"));
    preview->setFlat(true);
    preview->setCursor(Qt::PointingHandCursor);
    preview->setStyleSheet(QStringLiteral("QPushButton{background:white;border:none;}"));
    preview->setGeometry(0, 10, Screen::width(), kRowHeight);
    auto *previewLayout = new QHBoxLayout(preview);
    previewLayout->setContentsMargins(15, 0, 15, 0);
    QLabel *previewTitle = rowLabel(QStringLiteral("预览个人主页"), preview);
    // Clicks on the title and the arrow fall through to the button.
    previewTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    previewLayout->addWidget(previewTitle);
    previewLayout->addStretch();
    m_bulbLabel = new QLabel(Fonts::glyph(arrowGlyph), preview);
    m_bulbLabel->setTextFormat(Qt::PlainText);
    m_bulbLabel->setFont(Fonts::icon(14));
    m_bulbLabel->setStyleSheet(QStringLiteral("color:rgb(199,199,204);"));
    m_bulbLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    previewLayout->addWidget(m_bulbLabel);
    QObject::connect(preview, &QPushButton::clicked, this, [this] { _previewinfromation(); });
    table->setTableFooterView(footer);

    // Pulling down reloads the whole profile; both reply paths of _loadData end the refreshing
    // state.
    m_refreshHeader = RefreshHeader::attach(table, [self] {
        if (self)
            self->_pullRefresh();
    });
    m_refreshHeader->setLastUpdatedTimeLabelHidden(true);
    m_refreshHeader->setStateLabelHidden(true);
    table->reloadData();
}

// Builds every row once and keeps them in m_cells, one list per section; the data source methods
// only hand these cells back and never create or reuse any.
void QOREditInformationController::_buildCells()
{
    // Each row starts with its title label and a stretch, so widgets added later sit at the right
    // edge; cells are hidden until the table places them.
    auto makeCell = [this](const QString &title, int height) {
        auto *cell = new TableViewCell;
        cell->setBackgroundColor(Qt::white);
        cell->setAccessibleName(title);
        cell->setFixedHeight(height);
        auto *layout = new QHBoxLayout(cell->contentView());
        layout->setContentsMargins(15, 0, 10, 0);
        layout->setSpacing(8);
        layout->addWidget(rowLabel(title, cell->contentView()));
        layout->addStretch();
        cell->setParent(tableView()->contentView());
        cell->hide();
        return cell;
    };
    auto addArrow = [](TableViewCell *cell) {
        auto *arrow = new QLabel(Fonts::glyph(arrowGlyph), cell->contentView());
        ViewTags::setTag(arrow, arrowLabelTag);
        arrow->setFont(Fonts::icon(14));
        arrow->setStyleSheet(QStringLiteral("color:rgb(199,199,204);"));
        arrow->setFixedWidth(18);
        arrow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        static_cast<QHBoxLayout *>(cell->contentView()->layout())->addWidget(arrow);
    };
    // Writes the new value label into the member through the pointer, showing kNotFilled until the
    // model arrives.
    auto valueCell = [&](const QString &title, QLabel **label) {
        TableViewCell *cell = makeCell(title, kRowHeight);
        *label = rowLabel(kNotFilled, cell->contentView(), kValueColor);
        (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        static_cast<QHBoxLayout *>(cell->contentView()->layout())->addWidget(*label);
        addArrow(cell);
        return cell;
    };

    TableViewCell *avatar = makeCell(QStringLiteral("头像"), kAvatarRowHeight);
    m_headerImageView = new ImageView(avatar->contentView());
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setFixedSize(kAvatarSide, kAvatarSide);
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->setCornerRadius(kAvatarSide / 2.0);
    m_headerImageView->setImage(Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatarSide, kAvatarSide)));
    static_cast<QHBoxLayout *>(avatar->contentView()->layout())->addWidget(m_headerImageView);
    addArrow(avatar);

    // Sections 0 and 1 hold four rows each: avatar, nickname, identity, sex; then area, WeChat,
    // Weibo, phone. Their order must match the segues table in didSelectRowAtIndexPath.
    m_cells = {
        {avatar, valueCell(QStringLiteral("昵称"), &m_nickNameLabel),
         valueCell(QStringLiteral("身份"), &m_identifyLabel), valueCell(QStringLiteral("性别"), &m_sexLabel)},
        {valueCell(QStringLiteral("地区"), &m_areaLabel), valueCell(QStringLiteral("微信号"), &m_wechatLabel),
         valueCell(QStringLiteral("新浪微博"), &m_weiboLabel),
         valueCell(QStringLiteral("手机号"), &m_phoneNumberLabel)},
    };

    // Section 2: a titled row with an arrow, then an 80-high row showing the introduction itself.
    TableViewCell *introTitle = makeCell(QStringLiteral("个人简介"), kRowHeight);
    addArrow(introTitle);
    TableViewCell *introText = makeCell(QString(), kIntroductionHeight);
    introText->setAccessibleName(QStringLiteral("个人简介内容"));
    // makeCell put a title label at index 0; this row needs none, so the label and its layout item
    // are deleted, and the text view goes in its place with stretch factor 1 to fill the row.
    QLayoutItem *emptyTitle = introText->contentView()->layout()->takeAt(0);
    delete emptyTitle->widget();
    delete emptyTitle;
    m_introductionTextView = new TextView(introText->contentView());
    m_introductionTextView->setReadOnly(true);
    m_introductionTextView->setFrameShape(QFrame::NoFrame);
    m_introductionTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_introductionTextView->setFont(Fonts::system(14));
    m_introductionTextView->setTextColor(kValueColor);
    // The row takes the tap and opens the editor of the text.
    m_introductionTextView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The viewport is made transparent too, since a text view's mouse events land on its viewport.
    m_introductionTextView->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_introductionTextView->setFocusPolicy(Qt::NoFocus);
    auto *introLayout = static_cast<QHBoxLayout *>(introText->contentView()->layout());
    introLayout->setContentsMargins(10, 5, 10, 5);
    introLayout->insertWidget(0, m_introductionTextView, 1);
    m_cells.append(QList<TableViewCell *>{introTitle, introText});

    // Section 3 holds the switch alone; it has no selection highlight because the row opens
    // nothing.
    TableViewCell *phone = makeCell(QStringLiteral("向客户显示手机号"), kRowHeight);
    phone->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_phoneSwitch = new Switch(phone->contentView());
    m_phoneSwitch->setOnTintColor(LVColors::brand);
    m_phoneSwitch->setScale(0.85);
    m_phoneSwitch->setAccessibleName(QStringLiteral("向客户显示手机号"));
    static_cast<QHBoxLayout *>(phone->contentView()->layout())->addWidget(m_phoneSwitch);
    // Any change of the switch is written into the model at once, so a save sends it.
    QObject::connect(m_phoneSwitch, &Switch::valueChanged, this, [this](bool) { _modifyIsShowPhone(); });
    m_cells.append(QList<TableViewCell *>{phone});
}

// --- Table -----------------------------------------------------------------------------------------------------------

int QOREditInformationController::numberOfSectionsInTableView(TableView *)
{
    // Four sections, as built in _buildCells.
    return int(m_cells.size());
}

int QOREditInformationController::numberOfRowsInSection(TableView *, int section)
{
    // Out-of-range sections have no rows rather than failing.
    return section >= 0 && section < m_cells.size() ? int(m_cells.at(section).size()) : 0;
}

TableViewCell *QOREditInformationController::cellForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_cells.size())
        return nullptr;
    const QList<TableViewCell *> &rows = m_cells.at(indexPath.section);
    return indexPath.row >= 0 && indexPath.row < rows.size() ? rows.at(indexPath.row) : nullptr;
}

qreal QOREditInformationController::heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    TableViewCell *cell = cellForRowAtIndexPath(tableView, indexPath);
    // Each row keeps its own fixed height: 70 for the avatar, 80 for the introduction text, 50 for
    // the rest.
    return cell ? cell->height() : kRowHeight;
}

qreal QOREditInformationController::heightForHeaderInSection(TableView *, int section)
{
    // Every section but the first gets a 10-pixel grey gap above it; section 0 sits right under
    // the cover header.
    return section == 0 ? 0 : 10;
}

qreal QOREditInformationController::heightForFooterInSection(TableView *, int section)
{
    // Only the last section, the switch row, gets a 10-pixel grey gap below it, before the preview
    // footer.
    return section == 3 ? 10 : 0;
}

QWidget *QOREditInformationController::viewForHeaderInSection(TableView *, int section)
{
    if (section == 0)
        return nullptr;
    auto *gap = new QWidget;
    setGreyBackground(gap);
    return gap;
}

QWidget *QOREditInformationController::viewForFooterInSection(TableView *, int section)
{
    if (section != 3)
        return nullptr;
    auto *gap = new QWidget;
    setGreyBackground(gap);
    return gap;
}

void QOREditInformationController::didSelectRowAtIndexPath(TableView *table, IndexPath indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    // Mirrors m_cells row for row; a null entry means the row opens nothing by segue: the avatar
    // (handled just below) and the switch row.
    static const QList<QList<const char *>> segues = {
        {nullptr, nickNameSegue, identitySegue, sexSegue},
        {areaSegue, qrCodeSegue, weiboSegue, phoneNumberSegue},
        {introductionSegue, introductionSegue},
        {nullptr},
    };
    if (indexPath.section == 0 && indexPath.row == 0) {
        _presentAvatarSheet();
        return;
    }
    // Indexes outside the table above do nothing.
    if (indexPath.section < 0 || indexPath.section >= segues.size())
        return;
    const QList<const char *> &rows = segues.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= rows.size() || !rows.at(indexPath.row))
        return;
    // The tapped cell goes along as the sender.
    performSegue(QString::fromLatin1(rows.at(indexPath.row)), cellForRowAtIndexPath(table, indexPath));
}

// --- Segues ----------------------------------------------------------------------------------------------------------

bool QOREditInformationController::shouldPerformSegue(const QString &identifier, QObject *sender)
{
    Q_UNUSED(sender);
    // The Weibo row never opens a screen: it starts binding or asks about unbinding instead.
    if (identifier == QLatin1String(weiboSegue)) {
        // The choice follows the last loaded reply: a binding made here but not yet saved binds again.
        if (integerOf(m_dataSourceDict.value(QStringLiteral("is_binding_weibo"))) == 1)
            _cancelBindingSinaWeibo();
        else
            _bingingSinaWeibo();
        return false;
    }
    // The phone number row never opens an editor.
    if (identifier == QLatin1String(phoneNumberSegue))
        return false;
    // The field editors work on the model: nothing opens before it has loaded.
    return !m_dataModel.isNull();
}

void QOREditInformationController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    LVTableViewController::prepareForSegue(segue, sender);
    QPointer<QOREditInformationController> self(this);
    // The editors may outlive this screen, so their callback checks it still exists before
    // repainting.
    auto refresh = [self] {
        if (self)
            self->_refresh();
    };
    // The introduction editor gets the current text, the default text as its placeholder, the text
    // view itself and the model, and its refresh callback is plain rather than taking a flag.
    if (auto *introduction = qobject_cast<QORIntroductionController *>(segue.destination)) {
        introduction->setHolderString(ProfileSaveBody::defaultDescription());
        introduction->setOriginalText(m_introductionTextView->toPlainText());
        introduction->setIntroView(m_introductionTextView);
        introduction->setDataModel(m_dataModel);
        introduction->setNeedRefresh(refresh);
        return;
    }
    // Other editors share the model; they repaint the form only when they report true.
    if (auto *editor = dynamic_cast<LVInfomationEditing *>(segue.destination)) {
        editor->setInfomationModel(m_dataModel);
        editor->setInfomationRefresh([refresh](bool yes) {
            if (yes)
                refresh();
        });
        if (segue.identifier == QLatin1String(nickNameSegue))
            editor->setInfomationTitle(QStringLiteral("昵称"));
    }
}

void QOREditInformationController::_openCoverEditor()
{
    // Nothing opens before the profile has loaded.
    if (!m_dataModel)
        return;
    ViewController *controller = Storyboard::instantiate(kStoryboard, QString::fromLatin1(coverEditorScene));
    if (!controller)
        return;
    if (auto *editor = dynamic_cast<LVInfomationEditing *>(controller)) {
        editor->setInfomationModel(m_dataModel);
        QPointer<QOREditInformationController> self(this);
        editor->setInfomationRefresh([self](bool yes) {
            if (yes && self)
                self->_refresh();
        });
    }
    // Without a navigation controller the new controller has no owner, so it is deleted here.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(controller, true);
    else
        delete controller;
}

void QOREditInformationController::_previewinfromation()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *home = new QORHomePageController;
    // The user id comes from the raw reply rather than the model.
    home->setUserId(QORHomePageTexts::idOf(m_dataSourceDict.value(QStringLiteral("id"))));
    home->setSelectedItemIndex(2);
    navigation->pushViewController(home, true);
}

// --- Loading ---------------------------------------------------------------------------------------------------------

void QOREditInformationController::_loadData()
{
    QPointer<QOREditInformationController> self(this);
    // Ends the pull-to-refresh only while it is running, since the first load and reloads after
    // unbinding start without it.
    auto endRefreshing = [self] {
        if (self && self->m_refreshHeader && self->m_refreshHeader->isRefreshing())
            self->m_refreshHeader->endRefreshing();
    };
    QORHTTPSessionManager::defaultManager()->requestUserInformationWithUserId(
        QJsonValue(LVUserSession::userId()),
        [self, endRefreshing](const QJsonValue &reply) {
            if (!self)
                return;
            endRefreshing();
            const QJsonValue datas = reply.toObject().value(QStringLiteral("datas"));
            // Success needs both a success reply and an object in "datas"; anything else counts as
            // a failure.
            if (LVReply::isSuccess(reply) && datas.isObject()) {
                // Only the loading spinner goes: a toast shown just before (why an unbinding was refused) stays.
                if (HUD::isSpinning())
                    HUD::dismiss();
                self->_processData(datas.toObject());
                return;
            }
            // A refused or malformed reply shows the server's message, with kNetworkFailed as the
            // fallback, then leaves after a delay; this holds for reloads as well as the first
            // load.
            HUD::showInfo(LVReply::message(reply, kNetworkFailed));
            self->_delayPop();
        },
        [self, endRefreshing](const HTTPError &) {
            if (!self)
                return;
            endRefreshing();
            // On a transport error the screen can only be left: the alert's single button pops it.
            HUD::dismiss();
            AlertController *alert = AlertController::alertController(QString(), kNetworkFailed);
            alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Default, [self](const AlertAction &) {
                if (self)
                    self->_popViewController();
            });
            self->presentViewController(alert, true);
        });
    // A fresh token for the avatar's upload; nothing waits for it.
    LVUserSession::requestQiNiuUploadToken();
}

void QOREditInformationController::_pullRefresh()
{
    _loadData();
}

void QOREditInformationController::_processData(const QJsonObject &profile)
{
    // The raw reply stays for the Weibo binding choice in shouldPerformSegue and the user id in
    // the preview.
    m_dataSourceDict = profile;
    // An editor still open on the previous model keeps it: the old one lives as long as this screen.
    m_dataModel = LVInfomationModel::fromJson(profile, this);
    // A fresh load counts as unchanged: Save reports no change and going back asks nothing.
    m_dataModel->setIsModify(false);
    _updateWidget();
    // The session's stored user information follows each loaded profile.
    LVUserSession::updateUserInformation(profile.toVariantMap());
}

void QOREditInformationController::_delayPop()
{
    QPointer<QOREditInformationController> self(this);
    // After 1.5 seconds, scheduled with this screen as context, so the toast can be read before
    // the screen goes.
    Clock::schedule(kDelayedPopMs, this, [self] {
        if (!self)
            return;
        NavigationController *navigation = self->navigationController();
        // Only a screen still on top leaves: one the person has moved on from stays where it is.
        if (navigation && navigation->topViewController() == self && !self->presentedViewController())
            self->_popViewController();
    });
}

// --- Showing the model -----------------------------------------------------------------------------------------------

void QOREditInformationController::_refresh()
{
    _updateWidget();
}

void QOREditInformationController::_updateWidget()
{
    // Nothing is painted before the model exists; the labels keep kNotFilled.
    const LVInfomationModel *model = m_dataModel;
    if (!model)
        return;
    m_nickNameLabel->setText(model->user_name().isEmpty() ? kNotFilled : model->user_name());
    m_phoneNumberLabel->setText(model->phone());
    // Gender 1 shows 男; every other value, 0 included, shows 女.
    m_sexLabel->setText(model->gender() == 1 ? QStringLiteral("男") : QStringLiteral("女"));
    _showArea();
    m_phoneSwitch->setOn(model->is_show_phone() == 1);
    // Identity 0 shows 摄影师; any other value shows 摄影爱好者.
    m_identifyLabel->setText(model->identity() == 0 ? QStringLiteral("摄影师") : QStringLiteral("摄影爱好者"));
    // The Weibo row shows the stored domain or weihao only while the binding flag is 1, otherwise
    // 未绑定.
    m_weiboLabel->setText(model->is_binding_weibo() == 1 ? model->weibo() : QStringLiteral("未绑定"));
    // Only a null WeChat id shows kNotFilled; an empty but non-null one shows an empty label.
    m_wechatLabel->setText(model->admin_wx().isNull() ? kNotFilled : model->admin_wx());
    // A null description shows the default text, the same one the introduction editor uses as its
    // placeholder.
    m_introductionTextView->setPlainText(model->desc().isNull() ? ProfileSaveBody::defaultDescription()
                                                                : model->desc());
    _showAvatar();

    QList<RQNews> newses;
    // Cover entries may be objects whose "url" is used, or plain address strings; other entries
    // are skipped.
    for (const QJsonValue &cover : model->covers()) {
        if (cover.isObject())
            newses.append(RQNews{QString(), cover.toObject().value(QStringLiteral("url")).toVariant()});
        else if (cover.isString())
            newses.append(RQNews{QString(), cover.toString()});
    }
    // With no covers the header keeps the pictures it already shows and only the camera mark is
    // removed.
    if (!model->covers().isEmpty()) {
        m_newsView->setNewses(newses);
        _addCameraLabelSymbol();
    } else {
        _removeCameraLabelSymbol();
    }
}

void QOREditInformationController::_showArea()
{
    if (const LVInfomationModel *model = m_dataModel)
        m_areaLabel->setText(model->location().isEmpty() ? QStringLiteral("未选择") : model->location());
}

void QOREditInformationController::_showAvatar()
{
    // Without a model or an address, the loader below gets an empty address and the placeholder.
    const QString url = m_dataModel ? m_dataModel->avatar_url() : QString();
    // The picture just uploaded for this address is on screen already.
    if (!url.isEmpty() && url == m_avatarShownFor && !m_headerImageView->image().isNull())
        return;
    // Cleared so a later call for a different address, or after the image is gone, loads it
    // normally.
    m_avatarShownFor.clear();
    // A picture already in the loader's memory is shown at once, with no placeholder flash.
    const QImage cached = url.isEmpty() ? QImage() : ImageLoader::shared().memoryImage(url);
    if (!cached.isNull()) {
        m_headerImageView->setImage(cached);
        return;
    }
    const QPixmap placeholder = Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatarSide, kAvatarSide));
    ImageLoader::shared().setImage(m_headerImageView, url, placeholder);
}

void QOREditInformationController::_addCameraLabelSymbol()
{
    // The tag makes this idempotent: repeated repaints add the camera mark only once.
    if (ViewTags::viewWithTag(m_newsView, cameraSymbolTag))
        return;
    auto *camera = new QLabel(Fonts::glyph(cameraGlyph), m_newsView);
    ViewTags::setTag(camera, cameraSymbolTag);
    camera->setObjectName(QStringLiteral("cameraSymbol"));
    camera->setFont(Fonts::icon(20));
    camera->setStyleSheet(QStringLiteral("color:rgba(255,255,255,179);background:transparent;"));
    camera->setAttribute(Qt::WA_TransparentForMouseEvents);
    camera->adjustSize();
    const int headerHeight = m_newsView->height();
    // Bottom-left corner, 10 pixels in from each edge: for a header 200 high and a label 24 high,
    // y is 200 − 24 − 10 = 166.
    camera->move(10, headerHeight - camera->height() - 10);
    camera->show();
    camera->raise();
}

void QOREditInformationController::_removeCameraLabelSymbol()
{
    // Deleting a missing mark is a no-op, since a null pointer is deleted harmlessly.
    delete ViewTags::viewWithTag(m_newsView, cameraSymbolTag);
}

void QOREditInformationController::_modifyIsShowPhone()
{
    // Before the model loads, switching changes only the switch; the save body reads the switch
    // directly too.
    if (m_dataModel)
        m_dataModel->setIs_show_phone(m_phoneSwitch->isOn() ? 1 : 0);
}

// --- Avatar ----------------------------------------------------------------------------------------------------------

void QOREditInformationController::_presentAvatarSheet()
{
    AlertController *sheet =
        AlertController::alertController(QString(), QString(), AlertController::Style::ActionSheet);
    QPointer<QOREditInformationController> self(this);
    sheet->addAction(QStringLiteral("拍照"), AlertAction::Style::Default, [self](const AlertAction &) {
        if (self)
            self->_selectImageWithSourceType(ImagePickerController::SourceType::Camera);
    });
    sheet->addAction(QStringLiteral("从手机相册选"), AlertAction::Style::Default, [self](const AlertAction &) {
        if (self)
            self->_selectImageWithSourceType(ImagePickerController::SourceType::PhotoLibrary);
    });
    // Cancel has no handler; the sheet just closes.
    sheet->addAction(QStringLiteral("取消"), AlertAction::Style::Default, {});
    presentViewController(sheet, true);
}

void QOREditInformationController::squarePhotoCropped(const QImage &image)
{
    _uploadAvatar(image);
}

void QOREditInformationController::_uploadAvatar(const QImage &image)
{
    // The cropped picture shows at once, before the upload ends; clearing the marker keeps
    // _showAvatar from skipping a later reload.
    m_avatarShownFor.clear();
    m_headerImageView->setImage(image);
    HUD::show();
    QiniuUploadHelper::Ptr helper = QiniuUploadHelper::sharedUploadHelper();
    QPointer<QOREditInformationController> self(this);
    helper->uploadImage(
        image, {},
        [self](const QString &url) {
            if (!self)
                return;
            // Only a finished upload with a live screen passes the new address on.
            self->_sendImageUrlToService(url);
            HUD::dismiss();
        },
        [self] {
            // The toast shows even if the screen is gone, since it needs nothing from it.
            HUD::showInfo(QStringLiteral("头像上传失败..."));
            // The model keeps the old address: show what a save would keep, not the picture that failed.
            if (self)
                self->_showAvatar();
        });
}

void QOREditInformationController::_sendImageUrlToService(const QString &url)
{
    // Set before the repaint: _showAvatar then finds the model's address equal to m_avatarShownFor
    // with an image on screen, and keeps the uploaded picture instead of fetching it again.
    m_avatarShownFor = url;
    if (m_dataModel)
        m_dataModel->setAvatar_url(url);
    _updateWidget();
    // The new address is also sent to the server straight away; no reply is handled here.
    QORHTTPSessionManager::defaultManager()->fileUploadSourceType(1, QJsonArray{url});
}

// --- Weibo -----------------------------------------------------------------------------------------------------------

void QOREditInformationController::_bingingSinaWeibo()
{
    QPointer<QOREditInformationController> self(this);
    ShareClient::shared().login(kSina, this, [self](int responseCode) {
        // A cancelled or failed login, or a missing account afterwards, leaves the binding as it
        // was.
        if (!self || responseCode != ShareClient::ResponseSuccess)
            return;
        const std::optional<ShareClient::Account> account = ShareClient::shared().account(kSina);
        if (!account)
            return;
        self->_lookUpWeiboUser(account->accessToken, account->userId);
    });
}

void QOREditInformationController::_lookUpWeiboUser(const QString &accessToken, const QString &uid)
{
    // Asks Weibo's own API, outside the app server, for the user's public details.
    const QUrl endpoint = AppConfig::resolve(AppConfig::current().weiboApiHost, QStringLiteral("2/users/show.json"));
    QPointer<QOREditInformationController> self(this);
    QORHTTPSessionManager::defaultManager()->GETOutside(
        endpoint, QJsonObject{{QStringLiteral("access_token"), accessToken}, {QStringLiteral("uid"), uid}},
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            const QJsonObject user = reply.toObject();
            const QString weihao = textOf(user.value(QStringLiteral("weihao")));
            const QString domain = textOf(user.value(QStringLiteral("domain")));
            const QString screenName = textOf(user.value(QStringLiteral("screen_name")));
            // Without a custom domain or weihao there is nothing to show as the address, so
            // binding stops and the alert offers help.
            if (weihao.isEmpty() && domain.isEmpty()) {
                self->_showWeiboDomainAlert();
                return;
            }
            if (!self->m_dataModel)
                return;
            self->m_dataModel->setIs_binding_weibo(1);
            self->m_dataModel->setWeibo_name(screenName);
            // The domain wins over the weihao when both are present; the change lives in the model
            // until a save.
            self->m_dataModel->setWeibo(domain.isEmpty() ? weihao : domain);
            self->_updateWidget();
        },
        [](const HTTPError &) { HUD::showInfo(kNetworkFailed); });
}

void QOREditInformationController::_showWeiboDomainAlert()
{
    AlertController *alert =
        AlertController::alertController(QStringLiteral("提示"), QStringLiteral("您还未设置新浪微博个性域名"));
    QPointer<QOREditInformationController> self(this);
    alert->addAction(QStringLiteral("如何设置"), AlertAction::Style::Default, [self](const AlertAction &) {
        if (self)
            self->_showWeiboHelp();
    });
    alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Default, {});
    presentViewController(alert, true);
}

QUrl QOREditInformationController::weiboHelpURL()
{
    // The help page lives on the app's web host at /weibo.
    return AppConfig::resolve(AppConfig::current().webHost, QStringLiteral("/weibo"));
}

void QOREditInformationController::_showWeiboHelp()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *page = new QORWeiboViewController;
    page->setUrlString(weiboHelpURL().toString());
    navigation->pushViewController(page, true);
}

void QOREditInformationController::_cancelBindingSinaWeibo()
{
    AlertController *alert = AlertController::alertController(
        QStringLiteral("提示"), QStringLiteral("是否解绑新浪微博？解绑后，客户将无法获取您的新浪微博信息！"));
    QPointer<QOREditInformationController> self(this);
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, {});
    alert->addAction(QStringLiteral("确认"), AlertAction::Style::Default, [self](const AlertAction &) {
        if (!self)
            return;
        // Unbinding goes to the server at once with empty values and flag 0, and the local Weibo
        // login is dropped as well.
        self->_uploadWeiboDataWoService(QString(), QString(), 0);
        ShareClient::shared().cancelAuthorization(kSina);
    });
    presentViewController(alert, true);
}

void QOREditInformationController::_uploadWeiboDataWoService(const QString &weibo, const QString &weiboName,
                                                             qint64 isBindingWeibo)
{
    HUD::show();
    const QJsonObject params{{QStringLiteral("weibo_name"), weiboName},
                             {QStringLiteral("weibo"), weibo},
                             {QStringLiteral("is_binding_weibo"), isBindingWeibo}};
    QPointer<QOREditInformationController> self(this);
    QORHTTPSessionManager::defaultManager()->modifyUserInformationWithParams(
        params,
        [self](const QJsonValue &reply) {
            // Refused or not, the profile reloads afterwards; a refusal's toast survives the
            // reload's success, as _loadData keeps it.
            HUD::dismiss();
            if (!LVReply::isSuccess(reply))
                HUD::showInfo(LVReply::message(reply, kNetworkFailed));
            if (self)
                self->_loadData();
        },
        [](const HTTPError &) { HUD::showInfo(kNetworkFailed); });
}

// --- Saving and leaving ----------------------------------------------------------------------------------------------

void QOREditInformationController::_save()
{
    // No model, or no change since the last load, means nothing to send.
    if (!m_dataModel || !m_dataModel->isModify()) {
        HUD::showInfo(QStringLiteral("您未做任何修改"));
        return;
    }
    // A save already in flight, or one that succeeded, ignores further taps.
    if (m_saving)
        return;
    HUD::show();
    QPointer<QOREditInformationController> self(this);
    // Success pops this screen; a failure with a message shows it, and an invalid body has already
    // shown its own toast.
    _save([self](bool ok, const QString &message) {
        if (ok) {
            HUD::showSuccess(QStringLiteral("保存成功"));
            if (self)
                self->_popViewController();
        } else if (!message.isEmpty()) {
            HUD::showInfo(message);
        }
    });
}

void QOREditInformationController::_save(std::function<void(bool ok, const QString &message)> completion)
{
    // Dereferences the model, so callers must check it first: _save() and _pop both return earlier
    // when it is missing.
    const ProfileSaveBody save = ProfileSaveBody::build(*m_dataModel, m_phoneSwitch->isOn());
    // An invalid body shows its reason and returns without calling completion or setting m_saving,
    // so the user can fix it and save again.
    if (!save.isValid()) {
        HUD::showInfo(save.failure);
        return;
    }
    // Cleared again only on failure; a success keeps further saves blocked while the screen
    // leaves.
    m_saving = true;
    QPointer<QOREditInformationController> self(this);
    QORHTTPSessionManager::defaultManager()->modifyUserInformationWithParams(
        save.body,
        [self, completion](const QJsonValue &reply) {
            const bool ok = LVReply::isSuccess(reply);
            // Saved, the profile stays closed to a second save while the editor goes away.
            if (self && !ok)
                self->m_saving = false;
            if (completion)
                completion(ok, ok ? QString() : LVReply::message(reply, kNetworkFailed));
        },
        [self, completion](const HTTPError &) {
            if (self)
                self->m_saving = false;
            if (completion)
                completion(false, kNetworkFailed);
        });
}

void QOREditInformationController::_pop()
{
    // Nothing to lose: leave at once without asking.
    if (!m_dataModel || !m_dataModel->isModify()) {
        _popViewController();
        return;
    }
    AlertController *alert =
        AlertController::alertController(QStringLiteral("提示"), QStringLiteral("您还未保存设置，是否保存?"));
    QPointer<QOREditInformationController> self(this);
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, [self](const AlertAction &) {
        if (self)
            self->_popViewController();
    });
    // 取消 leaves without saving: Escape only closes the question, keeping the edits, and 返回 asks again.
    alert->setEscapeOnlyCloses();
    alert->addAction(QStringLiteral("保存"), AlertAction::Style::Default, [self](const AlertAction &) {
        // The same save as the button, skipped while one is already running; this path is reached
        // only with a modified model.
        if (!self || self->m_saving)
            return;
        HUD::show();
        self->_save([self](bool ok, const QString &message) {
            if (ok) {
                HUD::showSuccess(QStringLiteral("保存成功"));
                if (self)
                    self->_popViewController();
            } else if (!message.isEmpty()) {
                HUD::showInfo(message);
            }
        });
    });
    presentViewController(alert, true);
}

void QOREditInformationController::_popViewController()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    // A stack holding only this screen cannot pop, so the whole navigation controller is dismissed
    // instead.
    if (stack.size() == 1 && stack.first() == this)
        navigation->dismissViewController(true);
    else
        navigation->popViewController(true);
}
