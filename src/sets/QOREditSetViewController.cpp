/*
 * Runs the screen that creates a photo set or edits a saved one. It builds its fixed rows once and
 * shows them in five sections of a grouped table. It keeps one optional LVSetModel; every field
 * editor writes back into it, and _reloadData then repaints labels, switches and text rows from
 * it. A set id below 1 starts a blank model; otherwise the model arrives from the server and stays
 * empty until then. Saving creates or modifies through the session manager, guarded by m_saving.
 * Deleting, previewing and the cover flow (sheet, picker, crop, upload) hang off the same screen,
 * and every asynchronous callback reaches back through a guarded pointer.
 */
#include "sets/QOREditSetViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "api/QiniuUploadHelper.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "platform/activityindicator.h"
#include "platform/alert.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/money.h"
#include "platform/numbers.h"
#include "platform/pressblocks.h"
#include "platform/storyboard.h"
#include "platform/switch.h"
#include "platform/textview.h"
#include "platform/window.h"
#include "sets/LVSetEditRules.h"
#include "sets/LVSetTexts.h"
#include "sets/QOREditSetMultiController.h"
#include "sets/QOREditSetPriceController.h"
#include "sets/QOREditSetSelectClothController.h"
#include "sets/QOREditSetTabelHeaderView.h"
#include "sets/QORIntroductionController.h"
#include "sets/QORPolicyViewController.h"
#include "sets/QORPreviewSetController.h"
#include "sets/QORSetManagementController.h"
#include "sets/QORSetReminderController.h"
#include "works/authoring/QOREditTypeViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kStoryboard = QStringLiteral("QOREditSet");
const QString kScene = QStringLiteral("setManagementEdit");
const QString kShootTimeSegue = QStringLiteral("editSetToShootTime");
const QString kPriceSegue = QStringLiteral("editSetToPrice");
const QString kDepositSegue = QStringLiteral("editSetToAarnestMoney");
const QString kClothSegue = QStringLiteral("editSetToCloth");
const QString kPolicySegue = QStringLiteral("editSetToPolicy");
const QString kReminderSegue = QStringLiteral("SetReminderSegue");
const QString kNetworkFailed = QStringLiteral("网络不给力");
const QString kOtherProductsHint = QStringLiteral("包括相框，U盘等");
const QColor kLightGray(170, 170, 170);

// Registering at static initialisation lets the storyboard build this scene and map each segue
// name to the controller class that prepareForSegue expects. The price and deposit segues share
// one controller, which prepareForSegue tells apart by identifier.
const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QOREditSetViewController); });
    Storyboard::registerSegue(kStoryboard, kScene, kShootTimeSegue, QStringLiteral("editToSelectedType"));
    Storyboard::registerSegue(kStoryboard, kScene, kPriceSegue, QStringLiteral("QOREditSetPriceController"));
    Storyboard::registerSegue(kStoryboard, kScene, kDepositSegue, QStringLiteral("QOREditSetPriceController"));
    Storyboard::registerSegue(kStoryboard, kScene, kClothSegue, QStringLiteral("QOREditSetSelectClothController"));
    Storyboard::registerSegue(kStoryboard, kScene, kPolicySegue, QStringLiteral("QORPolicyViewController"));
    Storyboard::registerSegue(kStoryboard, kScene, kReminderSegue, QStringLiteral("QORSetReminderController"));
    return true;
}();

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(15));
    label->setStyleSheet(QStringLiteral("color:rgb(51,51,51);"));
    return label;
}

// No number, not even "￥", for an amount too large to hold.
QString yuanText(std::optional<qint64> cents)
{
    // With a value, the amount is shown in yuan after the full-width yuan sign.
    return cents ? QStringLiteral("\uFFE5%1").arg(Money::yuan(*cents)) : QString();
}

} // namespace

// --- Row cell ----------------------------------------------------------------------------------------------------

QOREditSetTableViewCell::QOREditSetTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QString(), parent)
{
    // The cell shows the grey screen colour while its content view is white, so the 10-point inset
    // made in layoutSubviews shows as a grey margin.
    setBackgroundColor(LVColors::screenBackground);
    fillBackground(contentView(), Qt::white);
    setSelectionStyle(SelectionStyle::None);
}

void QOREditSetTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // White cards inset on the grey background.
    QWidget *content = contentView();
    // Runs after the base layout so the inset is not undone: a 320-wide cell gets a 300-wide card
    // at x 10.
    content->setGeometry(10, content->y(), width() - 20, content->height());
}

// --- Editor ------------------------------------------------------------------------------------------------------

QOREditSetViewController::QOREditSetViewController(QObject *parent)
    : LVTableViewController(TableView::Style::Grouped, parent)
{
    // Leaving goes through the question about unsaved changes, never a swipe.
    setLeavesOnlyThroughBackButton(true);
}

QOREditSetViewController::~QOREditSetViewController()
{
    // hideProgressHUD runs first so that blockers left on the window by an unfinished upload are
    // deleted. The holder was added to the window as an overlay rather than under this screen, so
    // it is deleted here explicitly.
    hideProgressHUD();
    if (m_progressHUD)
        delete m_progressHUD.data();
}

void QOREditSetViewController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    QPointer<QOREditSetViewController> self(this);
    // The token is requested on every load. A failure shows an alert whose only action closes the
    // editor; success, or a screen already gone, does nothing.
    LVUserSession::requestQiNiuUploadToken([self](bool ok) {
        if (ok || !self)
            return;
        AlertController *alert = AlertController::alertController(QString(), kNetworkFailed);
        alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Default, [self](const AlertAction &) {
            if (self)
                self->_close();
        });
        self->presentViewController(alert, true);
    });
    // A non-positive id means a new set, so a blank model is made at once. For a saved set the
    // model stays empty until the request answers, which keeps _save and every field editor
    // callback inert meanwhile.
    if (m_cid < 1) {
        m_model = LVSetModel();
        m_model->addObserver();
    } else {
        _requestSetInformation();
    }
    // The widgets are built whether or not the model is there yet; _reloadData fills them once a
    // saved set arrives.
    _customWidget();
}

void QOREditSetViewController::viewWillAppear(bool animated)
{
    LVTableViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // A field editor's toast or spinner ends when the form comes back; the load's own spinner stays.
    if (!m_loading)
        HUD::dismiss();
}

void QOREditSetViewController::_requestSetInformation()
{
    // m_loading keeps viewWillAppear from dismissing this spinner while the request runs.
    m_loading = true;
    HUD::lv_show();
    QPointer<QOREditSetViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestSetInformationWithId(
        QJsonValue(QString::number(m_cid)),
        [self](const QJsonValue &reply) {
            // With the screen gone, only the spinner is taken down.
            if (!self) {
                HUD::dismiss();
                return;
            }
            self->m_loading = false;
            const QJsonValue datas = reply.toObject().value(QStringLiteral("datas"));
            // A failed reply, or one without an object under "datas", leaves the model empty.
            if (!LVReply::isSuccess(reply) || !datas.isObject()) {
                HUD::showInfo(LVReply::message(reply, kNetworkFailed));
                return;
            }
            self->m_model = LVSetModel::fromJson(datas);
            self->m_model->addObserver();
            // The raw reply is kept because preview reads the set's id from it.
            self->m_editSetDataDict = datas.toObject();
            self->_reloadData();
            HUD::dismiss();
        },
        [self](const HTTPError &) {
            // A transport failure only reports and clears m_loading; the model stays empty.
            HUD::showInfo(kNetworkFailed);
            if (self)
                self->m_loading = false;
        });
}

// --- Building the form -------------------------------------------------------------------------------------------

void QOREditSetViewController::_customWidget()
{
    // m_isCreateNewSet chooses the title here and the create-or-modify path in _save; it is kept
    // apart from m_cid.
    setTitle(m_isCreateNewSet ? QStringLiteral("新建套系") : QStringLiteral("编辑套系"));
    _customNavigationRightItem();
    // The cells must exist before _customTabelView ends with reloadData, because the data source
    // hands out these prebuilt cells.
    _buildCells();
    _customTabelView();
}

void QOREditSetViewController::_customNavigationRightItem()
{
    QPushButton *save = Buttons::text(QStringLiteral("保存"), LVColors::brand, 15, nullptr);
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFixedSize(44, 44);
    // Clicks go to _save, which decides between create and modify.
    QObject::connect(save, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

void QOREditSetViewController::_customTabelView()
{
    TableView *table = tableView();
    table->setBackgroundColor(LVColors::screenBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The header is made before any model is known and is filled later by _reloadData through
    // setModel.
    m_header = new QOREditSetTabelHeaderView;
    QPointer<QOREditSetViewController> self(this);
    m_header->setEditType([self](int tag) {
        if (self)
            self->_editType(tag);
    });
    table->setTableHeaderView(m_header);
    // Only a saved set gets the delete footer; a new set has nothing on the server to delete.
    if (m_cid >= 1)
        _customTableFooterView();
    table->reloadData();
}

void QOREditSetViewController::_customTableFooterView()
{
    auto *footer = new QWidget;
    footer->resize(Screen::width(), 70);
    fillBackground(footer, LVColors::screenBackground);
    QPushButton *remove = Buttons::text(QStringLiteral("删除套系"), LVColors::brand, 15, footer);
    remove->setAccessibleName(QStringLiteral("删除套系"));
    // Appends to the button's existing style sheet so only the background turns white.
    remove->setStyleSheet(remove->styleSheet() + QStringLiteral("QPushButton{background:white;}"));
    remove->setGeometry(10, 10, Screen::width() - 20, 50);
    QObject::connect(remove, &QPushButton::clicked, this, [this] { _deleteServer(); });
    tableView()->setTableFooterView(footer);
}

// Builds a row of caption, stretch and right-aligned value label, plus a chevron glyph when arrow
// is set. The value label is handed out through label so the caller can store it in its member. It
// starts with the not-filled text until _reloadData replaces it.
TableViewCell *QOREditSetViewController::_valueCell(const QString &title, QLabel **label, bool arrow)
{
    auto *cell = new QOREditSetTableViewCell;
    auto *layout = new QHBoxLayout(cell->contentView());
    layout->setContentsMargins(15, 0, 10, 0);
    layout->addWidget(rowLabel(title, cell->contentView()));
    layout->addStretch();
    *label = rowLabel(LVSetEditRules::notFilled(), cell->contentView());
    (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(*label);
    if (arrow) {
        auto *glyph = new QLabel(Fonts::glyph(arrowGlyph), cell->contentView());
        glyph->setFont(Fonts::icon(14));
        glyph->setStyleSheet(QStringLiteral("color:rgb(199,199,204);"));
        glyph->setFixedWidth(18);
        glyph->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(glyph);
    }
    cell->setAccessibleName(title);
    return cell;
}

// Works like _valueCell but hands out a switch through control. Every switch starts on, which
// _reloadData overrides once a model is shown.
TableViewCell *QOREditSetViewController::_switchCell(const QString &title, Switch **control)
{
    auto *cell = new QOREditSetTableViewCell;
    auto *layout = new QHBoxLayout(cell->contentView());
    layout->setContentsMargins(15, 0, 10, 0);
    layout->addWidget(rowLabel(title, cell->contentView()));
    layout->addStretch();
    *control = new Switch(cell->contentView());
    (*control)->setOnTintColor(LVColors::brand);
    (*control)->setScale(0.85);
    (*control)->setOn(true);
    (*control)->setAccessibleName(title);
    layout->addWidget(*control);
    return cell;
}

// Builds a read-only, frameless text row for the multi-line values and hands it out through
// textView.
TableViewCell *QOREditSetViewController::_textCell(TextView **textView)
{
    auto *cell = new QOREditSetTableViewCell;
    auto *layout = new QHBoxLayout(cell->contentView());
    layout->setContentsMargins(10, 5, 10, 5);
    *textView = new TextView(cell->contentView());
    (*textView)->setReadOnly(true);
    (*textView)->setFrameShape(QFrame::NoFrame);
    (*textView)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row takes the tap and opens the editor of the text.
    (*textView)->setAttribute(Qt::WA_TransparentForMouseEvents);
    (*textView)->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    (*textView)->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(*textView);
    return cell;
}

void QOREditSetViewController::_buildCells()
{
    // m_cells is keyed by the Row enum, so cellForRowAtIndexPath maps an index path through rowAt
    // straight to one prebuilt cell. Each index path gets the same cell every time.
    m_cells.insert(int(Row::Price), _valueCell(QStringLiteral("价格"), &m_priceLabel, true));
    m_cells.insert(int(Row::Deposit), _valueCell(QStringLiteral("定金"), &m_earnestMoneyLabel, true));
    m_cells.insert(int(Row::Policy), _valueCell(QStringLiteral("退订政策"), &m_policyLabel, true));
    m_cells.insert(int(Row::Duration), _valueCell(QStringLiteral("拍摄时长"), &m_captureTimeLabel, true));
    m_cells.insert(int(Row::Originals), _valueCell(QStringLiteral("原片数量"), &m_originalFilmLabel, true));
    m_cells.insert(int(Row::SendOriginals), _switchCell(QStringLiteral("底片全送"), &m_sendOriginalFilmSwitch));
    m_cells.insert(int(Row::Retouched), _valueCell(QStringLiteral("精修片数量"), &m_delicateFilmLabel, true));
    m_cells.insert(int(Row::Clothing), _valueCell(QStringLiteral("服装套数"), &m_clothingLabel, true));
    m_cells.insert(int(Row::Makeup), _switchCell(QStringLiteral("提供化妆"), &m_provideDressingSwitch));
    m_cells.insert(int(Row::Albums), _valueCell(QStringLiteral("相册"), &m_albumLabel, true));
    m_cells.insert(int(Row::OtherProducts), _textCell(&m_otherProducts));
    m_cells.value(int(Row::OtherProducts))->setAccessibleName(QStringLiteral("其他成品"));
    m_cells.insert(int(Row::Reminder), _textCell(&m_reminderTips));
    m_cells.value(int(Row::Reminder))->setAccessibleName(QStringLiteral("温馨提示"));
    m_cells.insert(int(Row::ShowSet), _switchCell(QStringLiteral("在主页中展示该套系"), &m_showSetSwitch));
    // The table owns the rows from the start, also those never scrolled into view.
    for (TableViewCell *cell : std::as_const(m_cells)) {
        cell->setParent(tableView()->contentView());
        cell->hide();
    }
    // "宽松" matches what _reloadData shows for any refund_type other than 1.
    m_policyLabel->setText(QStringLiteral("宽松"));
    m_priceLabel->setStyleSheet(QStringLiteral("color:%1;").arg(LVColors::brand.name()));
    m_earnestMoneyLabel->setStyleSheet(QStringLiteral("color:%1;").arg(LVColors::brand.name()));
    _setTextViewText(m_otherProducts, kOtherProductsHint);
    _setTextViewText(m_reminderTips, LVSetTexts::defaultReminder());

    // Switch changes go straight into the model; with no model yet, they change only the switch.
    QObject::connect(m_sendOriginalFilmSwitch, &Switch::valueChanged, this,
                     [this](bool on) { _modifyData(m_sendOriginalFilmSwitch, on); });
    QObject::connect(m_provideDressingSwitch, &Switch::valueChanged, this,
                     [this](bool on) { _modifyData(m_provideDressingSwitch, on); });
    // The show switch is on when show_type is not 1, so _modifyShowType writes the inverse.
    QObject::connect(m_showSetSwitch, &Switch::valueChanged, this, [this](bool on) { _modifyShowType(on); });
}

void QOREditSetViewController::_setTextViewText(TextView *textView, const QString &text)
{
    // Colours the text in two steps. The setTextColor before selectAll sets the colour at the
    // cursor; the one after it recolours all the text just set. The selection is then cleared so
    // nothing stays highlighted.
    textView->setText(text);
    textView->setFont(Fonts::system(14));
    textView->setTextColor(kLightGray);
    textView->selectAll();
    textView->setTextColor(kLightGray);
    QTextCursor cursor = textView->textCursor();
    cursor.clearSelection();
    textView->setTextCursor(cursor);
}

// --- Table -------------------------------------------------------------------------------------------------------

QOREditSetViewController::Row QOREditSetViewController::rowAt(IndexPath indexPath) const
{
    // The section layout lives only here, so numberOfSectionsInTableView and numberOfRowsInSection
    // must keep the same counts (3, 6, 2, 1, 1). Example: section 1, row 3 gives Retouched;
    // section 5, or a row past the end, gives None.
    static const QList<QList<Row>> sections = {
        {Row::Price, Row::Deposit, Row::Policy},
        {Row::Duration, Row::Originals, Row::SendOriginals, Row::Retouched, Row::Clothing, Row::Makeup},
        {Row::Albums, Row::OtherProducts},
        {Row::Reminder},
        {Row::ShowSet},
    };
    if (indexPath.section < 0 || indexPath.section >= sections.size())
        return Row::None;
    const QList<Row> &rows = sections.at(indexPath.section);
    return indexPath.row >= 0 && indexPath.row < rows.size() ? rows.at(indexPath.row) : Row::None;
}

int QOREditSetViewController::numberOfSectionsInTableView(TableView *)
{
    return 5;
}

int QOREditSetViewController::numberOfRowsInSection(TableView *, int section)
{
    static const int counts[] = {3, 6, 2, 1, 1};
    return section >= 0 && section < 5 ? counts[section] : 0;
}

TableViewCell *QOREditSetViewController::cellForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Row::None has no entry, so an index path outside the layout yields nullptr.
    return m_cells.value(int(rowAt(indexPath)), nullptr);
}

qreal QOREditSetViewController::heightForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    const Row row = rowAt(indexPath);
    // The two text rows get 80 for multi-line text; every other row gets 50.
    return row == Row::OtherProducts || row == Row::Reminder ? 80 : 50;
}

qreal QOREditSetViewController::heightForHeaderInSection(TableView *, int section)
{
    // Sections 0 to 3 have titled headers at 55. The last section, with the show switch, gets a
    // smaller gap, and viewForHeaderInSection gives it no view because there are only four titles.
    return section <= 3 ? 55 : 27.5;
}

qreal QOREditSetViewController::heightForFooterInSection(TableView *, int)
{
    // A near-zero height keeps section footers from adding space.
    return 0.1;
}

QWidget *QOREditSetViewController::viewForHeaderInSection(TableView *, int section)
{
    static const QStringList titles = {QStringLiteral("价格"), QStringLiteral("详情"),
                                       QStringLiteral("成品<span style=\"color:rgb(170,170,170);\">(非必填)</span>"),
                                       QStringLiteral("温馨提示")};
    if (section < 0 || section >= titles.size())
        return nullptr;
    // A new label is made on each call. The third title is rich text so its optional marker shows
    // in grey.
    auto *label = new QLabel(titles.at(section));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::system(15));
    fillBackground(label, LVColors::screenBackground);
    return label;
}

void QOREditSetViewController::didSelectRowAtIndexPath(TableView *table, IndexPath indexPath)
{
    // Rows are deselected at once because they act as buttons.
    table->deselectRowAtIndexPath(indexPath, true);
    // The switch rows fall to the default case, since their switches change the model directly.
    // Segues go through prepareForSegue, which wires each editor's callback; the count and name
    // editors are pushed by hand.
    switch (rowAt(indexPath)) {
    case Row::Price: performSegue(kPriceSegue, this); break;
    case Row::Deposit: performSegue(kDepositSegue, this); break;
    case Row::Policy: performSegue(kPolicySegue, this); break;
    case Row::Duration: performSegue(kShootTimeSegue, this); break;
    case Row::Originals: _pushToEditSetMultiViewControllerWithControllerType(QOREditSetMultiController::OriginalFilm); break;
    case Row::Retouched: _pushToEditSetMultiViewControllerWithControllerType(QOREditSetMultiController::RefinementFilm); break;
    case Row::Clothing: performSegue(kClothSegue, this); break;
    case Row::Albums: _pushToEditSetMultiViewControllerWithControllerType(QOREditSetMultiController::PhotoAlbum); break;
    case Row::OtherProducts: _editOtherProducts(); break;
    case Row::Reminder: performSegue(kReminderSegue, this); break;
    default: break;
    }
}

// --- Values in and out -------------------------------------------------------------------------------------------

void QOREditSetViewController::_reloadData()
{
    // Nothing can be shown until a model exists.
    if (!m_model)
        return;
    const LVSetModel &m = *m_model;
    m_header->setModel(m);
    // When shownPrice or shownDeposit gives no value, the label is left empty rather than showing
    // the sign alone.
    m_priceLabel->setText(yuanText(m.shownPrice()));
    m_earnestMoneyLabel->setText(yuanText(m.shownDeposit()));
    // Only 1 reads as strict; any other value reads as lenient.
    m_policyLabel->setText(m.refund_type() == 1 ? QStringLiteral("严格") : QStringLiteral("宽松"));
    m_captureTimeLabel->setText(LVGlobalHelper::workTimeStringWithWorkId(m.work_time()));
    m_originalFilmLabel->setText(displayCountText(m.shownPhoto_num()));
    // The integer flags map to switches: give_type and is_makeup turn theirs on when non-zero, and
    // the show switch is on for anything but show_type 1.
    m_sendOriginalFilmSwitch->setOn(m.give_type() != 0);
    m_delicateFilmLabel->setText(displayCountText(m.shownModify_num()));
    m_clothingLabel->setText(displayCountText(m.shownDress_num()));
    m_provideDressingSwitch->setOn(m.is_makeup() != 0);
    m_albumLabel->setText(displayCountText(m.shownAlbum_num()));
    m_showSetSwitch->setOn(m.show_type() != 1);
    // An empty description falls back to the default reminder. An empty other-products field, or
    // "无", falls back to the hint.
    _setTextViewText(m_reminderTips, m.desc().isEmpty() ? LVSetTexts::defaultReminder() : m.desc());
    const bool noProducts = m.other_product().isEmpty() || m.other_product() == QStringLiteral("无");
    _setTextViewText(m_otherProducts, noProducts ? kOtherProductsHint : m.other_product());
}

void QOREditSetViewController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    LVTableViewController::prepareForSegue(segue, sender);
    // Without a model, the destination opens with neither model nor callback, so nothing it
    // returns is written.
    if (!m_model)
        return;
    QPointer<QOREditSetViewController> self(this);
    // The destination's type picks the setup. Each callback checks that the editor and its model
    // still exist, writes one field, and repaints.
    if (auto *picker = qobject_cast<QOREditTypeViewController *>(segue.destination)) {
        picker->type = QOREditTypeViewController::DurationList;
        // work_time serves as the duration list's index, and the picked index is written back as
        // the new work_time.
        picker->defaultSelectIndex = m_model->work_time();
        picker->didSelectedItem = [self](qint64, qint64 index, const QString &name) {
            if (!self || !self->m_model)
                return;
            self->m_model->setWork_time(index);
            self->m_captureTimeLabel->setText(name);
        };
    } else if (auto *price = qobject_cast<QOREditSetPriceController *>(segue.destination)) {
        // One controller serves both segues: type 0 for price, 1 for deposit.
        price->type = segue.identifier == kPriceSegue ? 0 : 1;
        price->model = *m_model;
        price->callback = [self](const QString &amount, bool isPrice, bool hidePrice) {
            if (!self || !self->m_model)
                return;
            // The typed amount becomes cents. The hide flag is written only for the price, so
            // editing the deposit leaves is_hide_price as it was.
            const qint64 cents = LVSetEditRules::centsOfAmount(amount);
            if (isPrice) {
                self->m_model->setPrice(cents);
                self->m_model->setIs_hide_price(hidePrice ? 1 : 0);
            } else {
                self->m_model->setDeposit(cents);
            }
            self->_reloadData();
        };
    } else if (auto *policy = qobject_cast<QORPolicyViewController *>(segue.destination)) {
        policy->model = *m_model;
        policy->callback = [self](qint64 refundType) {
            if (!self || !self->m_model)
                return;
            // Anything but 1 is stored as 0.
            self->m_model->setRefund_type(refundType == 1 ? 1 : 0);
            self->_reloadData();
        };
    } else if (auto *cloth = qobject_cast<QOREditSetSelectClothController *>(segue.destination)) {
        cloth->model = *m_model;
        cloth->callback = [self](bool provided, qint64 count) {
            if (!self || !self->m_model)
                return;
            // Switching clothing off stores 0 outfits, whatever number was typed.
            self->m_model->setDress_num(provided ? count : 0);
            self->_reloadData();
        };
    } else if (auto *reminder = qobject_cast<QORSetReminderController *>(segue.destination)) {
        reminder->model = *m_model;
        reminder->callback = [self](const QString &text) {
            if (!self || !self->m_model)
                return;
            self->m_model->setDesc(text.isEmpty() ? QString() : text);
            self->_reloadData();
        };
    }
}

void QOREditSetViewController::_editType(int tag)
{
    // Tags come from the header: 1 is the name, 2 the category, 3 the cover; any other tag is
    // ignored.
    switch (tag) {
    case 1: _pushToEditSetMultiViewControllerWithControllerType(QOREditSetMultiController::Name); break;
    case 2: _pushEditTypeController(); break;
    case 3: _selectCoverImage(); break;
    default: break;
    }
}

void QOREditSetViewController::_pushToEditSetMultiViewControllerWithControllerType(qint64 type)
{
    // Without the scene or a navigation controller, the editor is deleted again because nothing
    // else would own it.
    auto *editor = qobject_cast<QOREditSetMultiController *>(
        Storyboard::instantiate(kStoryboard, QStringLiteral("editSetToMultiVC")));
    NavigationController *navigation = navigationController();
    if (!editor || !navigation) {
        delete editor;
        return;
    }
    editor->type = type;
    if (m_model)
        editor->model = *m_model;
    QPointer<QOREditSetViewController> self(this);
    // type is captured by value so the callback knows which field it edits. The three count types
    // store the leading integer of the text; every other type, the name included, writes the text
    // as the name.
    editor->callBack = [self, type](const QString &text) {
        if (!self || !self->m_model)
            return;
        LVSetModel &m = *self->m_model;
        switch (type) {
        case QOREditSetMultiController::OriginalFilm: m.setPhoto_num(LVSetEditRules::leadingInteger(text)); break;
        case QOREditSetMultiController::RefinementFilm: m.setModify_num(LVSetEditRules::leadingInteger(text)); break;
        case QOREditSetMultiController::PhotoAlbum: m.setAlbum_num(LVSetEditRules::leadingInteger(text)); break;
        default: m.setName(text); break;
        }
        self->_reloadData();
    };
    navigation->pushViewController(editor, true);
}

void QOREditSetViewController::_pushEditTypeController()
{
    auto *picker = qobject_cast<QOREditTypeViewController *>(
        Storyboard::instantiate(kStoryboard, QStringLiteral("editToSelectedType")));
    NavigationController *navigation = navigationController();
    if (!picker || !navigation) {
        delete picker;
        return;
    }
    picker->type = QOREditTypeViewController::CategoryList;
    // -1 is passed as the preselection when no model has loaded.
    picker->defaultSelectIndex = m_model ? m_model->category_id() : -1;
    QPointer<QOREditSetViewController> self(this);
    picker->didSelectedItem = [self](qint64, qint64 id, const QString &name) {
        if (!self || !self->m_model)
            return;
        // The chosen id goes into both category_id and cid, and the name into series_name, which
        // the header shows as the category.
        self->m_model->setCategory_id(id);
        self->m_model->setCid(id);
        self->m_model->setSeries_name(name);
        self->_reloadData();
    };
    navigation->pushViewController(picker, true);
}

void QOREditSetViewController::_editOtherProducts()
{
    auto *intro = qobject_cast<QORIntroductionController *>(
        Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditIntroduction")));
    NavigationController *navigation = navigationController();
    if (!intro || !navigation) {
        delete intro;
        return;
    }
    intro->setTitleString(QORIntroductionController::otherProductsTitle());
    intro->setHolderString(kOtherProductsHint);
    // The editor starts from the text shown in the row, which is the hint when nothing was
    // entered.
    intro->setOriginalText(m_otherProducts->text());
    intro->setIntroView(m_otherProducts);
    QPointer<QOREditSetViewController> self(this);
    intro->setCallback([self](const QString &text) {
        if (!self || !self->m_model)
            return;
        // An empty result clears the field, so _reloadData shows the hint again.
        self->m_model->setOther_product(text.isEmpty() ? QString() : text);
        self->_reloadData();
    });
    navigation->pushViewController(intro, true);
}

void QOREditSetViewController::_modifyData(Switch *control, bool on)
{
    if (!m_model)
        return;
    // Only these two switches are routed here; any other control changes nothing.
    if (control == m_sendOriginalFilmSwitch)
        m_model->setGive_type(on ? 1 : 0);
    else if (control == m_provideDressingSwitch)
        m_model->setIs_makeup(on ? 1 : 0);
}

void QOREditSetViewController::_modifyShowType(bool on)
{
    // On stores 0 (shown); off stores 1.
    if (m_model)
        m_model->setShow_type(on ? 0 : 1);
}

// --- Saving ------------------------------------------------------------------------------------------------------

QString QOREditSetViewController::_validateSetInfomation() const
{
    // With no model there is nothing to reject.
    if (!m_model)
        return QString();
    // Besides the model, the rule check reads the texts shown for category, duration, originals
    // and retouched photos, placeholder texts included.
    return LVSetEditRules::validateNewSet(*m_model, {m_header->typeLabel()->text(), m_captureTimeLabel->text(),
                                                     m_originalFilmLabel->text(), m_delicateFilmLabel->text()});
}

QJsonObject QOREditSetViewController::_fillData() const
{
    // saveBody builds the body from the model; without a model the body is empty.
    return m_model ? LVSetEditRules::toObject(LVSetEditRules::saveBody(*m_model)) : QJsonObject();
}

void QOREditSetViewController::_save()
{
    // Until a saved set has loaded there is nothing to send: the editor simply closes.
    if (!m_model) {
        _close();
        return;
    }
    // One request at a time: a second tap while one runs would create the set twice.
    if (m_saving)
        return;
    // A new set is validated and created; an existing one is only modified.
    if (m_isCreateNewSet)
        _create();
    else
        _completion();
}

void QOREditSetViewController::_completion()
{
    // An unchanged set closes without sending a request.
    if (!m_model->isModify()) {
        _close();
        return;
    }
    QJsonObject body = _fillData();
    // The modify body is the create body plus the set's id.
    body.insert(QStringLiteral("id"), m_model->_id());
    m_saving = true;
    QPointer<QOREditSetViewController> self(this);
    QORHTTPSessionManager::defaultManager()->modifySetInformationWithParam(
        body,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            // Saved, the editor stays closed to a second save while it goes away.
            if (!LVReply::isSuccess(reply)) {
                self->m_saving = false;
                HUD::showInfo(LVReply::message(reply, kNetworkFailed));
                return;
            }
            // The optional save callback runs only after a successful reply, before the editor
            // closes.
            if (self->m_didClickedSaveButton)
                self->m_didClickedSaveButton();
            self->_close();
        },
        [self](const HTTPError &) {
            // A transport failure reopens saving so the user can try again.
            HUD::showInfo(kNetworkFailed);
            if (self)
                self->m_saving = false;
        });
}

void QOREditSetViewController::_create()
{
    // An empty message means every rule passed; otherwise the message is shown and nothing is
    // sent.
    const QString failure = _validateSetInfomation();
    if (!failure.isEmpty()) {
        HUD::showInfo(failure);
        return;
    }
    m_saving = true;
    HUD::lv_show();
    QPointer<QOREditSetViewController> self(this);
    QORHTTPSessionManager::defaultManager()->createNewSetWithSetParam(
        _fillData(),
        [self](const QJsonValue &reply) {
            // Added, the editor stays closed to a second set while it goes away.
            if (!LVReply::isSuccess(reply)) {
                if (self)
                    self->m_saving = false;
                // HUD is called statically, so the server's message appears even if the screen has
                // gone.
                HUD::showInfo(LVReply::message(reply, kNetworkFailed));
                return;
            }
            HUD::showInfo(QStringLiteral("添加成功"));
            if (self)
                self->_close();
        },
        [self](const HTTPError &) {
            HUD::showInfo(kNetworkFailed);
            if (self)
                self->m_saving = false;
        });
}

void QOREditSetViewController::_close()
{
    // Closing pops one level; with no navigation controller it does nothing.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void QOREditSetViewController::_pop()
{
    // Leaving without a model, or without changes, needs no question.
    if (!m_model || !m_model->isModify()) {
        _close();
        return;
    }
    QPointer<QOREditSetViewController> self(this);
    LVGlobalHelper::presentAlertControllerWithTitle(
        QStringLiteral("提示"), QStringLiteral("您的套系设置还没有保存，确认退出吗？"),
        {QStringLiteral("退出"), QStringLiteral("再看看")},
        [self](const QString &action) {
            // Only "退出" closes; "再看看" keeps the form.
            if (self && action == QStringLiteral("退出"))
                self->_close();
        },
        QStringLiteral("再看看"));
}

// --- Deleting and preview ----------------------------------------------------------------------------------------

void QOREditSetViewController::_deleteServer()
{
    // A new set has no id to delete.
    if (m_cid < 1)
        return;
    QPointer<QOREditSetViewController> self(this);
    LVGlobalHelper::presentAlertControllerWithTitle(
        QStringLiteral("提示"), QStringLiteral("确认删除？"), {QStringLiteral("取消"), QStringLiteral("确认")},
        [self](const QString &action) {
            if (self && action == QStringLiteral("确认"))
                self->_ensureDelete();
        });
}

void QOREditSetViewController::_ensureDelete()
{
    // This spinner is not tied to m_saving or m_loading; each reply replaces it with a message.
    HUD::lv_show();
    QPointer<QOREditSetViewController> self(this);
    QORHTTPSessionManager::defaultManager()->removeSetWithId(
        QJsonValue(QString::number(m_cid)),
        [self](const QJsonValue &reply) {
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, kNetworkFailed));
                return;
            }
            HUD::showInfo(QStringLiteral("删除成功"));
            // The success message shows even if the screen has gone; moving the stack needs the
            // screen still to be inside a navigation controller.
            NavigationController *navigation = self ? self->navigationController() : nullptr;
            if (!navigation)
                return;
            // Normally list, page, editor: the list shows the set gone; from anywhere else back to the root.
            const QList<ViewController *> stack = navigation->viewControllers();
            // Example: a stack of root, list, page, editor gives here 3 and looks at index 1. If
            // that is a QORSetManagementController, it is refreshed and shown. Otherwise the stack
            // returns to the root, also when the editor is not found and here is -1.
            const qsizetype here = stack.indexOf(self.data());
            auto *list = here >= 2 ? qobject_cast<QORSetManagementController *>(stack.at(here - 2)) : nullptr;
            if (list) {
                list->refresh();
                navigation->popToViewController(list, true);
            } else {
                navigation->popToRootViewController(true);
            }
        },
        [](const HTTPError &) { HUD::showInfo(kNetworkFailed); });
}

void QOREditSetViewController::preview()
{
    auto *page = qobject_cast<QORPreviewSetController *>(Storyboard::instantiate(kStoryboard, QStringLiteral("previewSetVC")));
    NavigationController *navigation = navigationController();
    if (!page || !navigation) {
        delete page;
        return;
    }
    // The id comes from the raw reply kept by _requestSetInformation. A set with no stored reply
    // previews id 0 unless integerOrZero maps 0 otherwise.
    const QJsonValue id = m_editSetDataDict ? m_editSetDataDict->value(QStringLiteral("id")) : QJsonValue();
    // A string id keeps its leading integer; any other value is read as a double and passed
    // through integerOrZero.
    const qint64 sid = id.isString() ? LVSetEditRules::leadingInteger(id.toString()) : integerOrZero(id.toDouble());
    page->setSid(QString::number(sid));
    navigation->pushViewController(page, true);
}

// --- Cover -------------------------------------------------------------------------------------------------------

void QOREditSetViewController::_selectCoverImage()
{
    // Cover flow: action sheet, then picker, then crop editor, then upload, then the header.
    _presentAlertSheet();
}

void QOREditSetViewController::_presentAlertSheet()
{
    AlertController *sheet = AlertController::alertController(QString(), QString(), AlertController::Style::ActionSheet);
    QPointer<QOREditSetViewController> self(this);
    sheet->addAction(QStringLiteral("拍照"), AlertAction::Style::Default, [self](const AlertAction &) {
        if (self)
            self->_selectImageWithSourceType(ImagePickerController::SourceType::Camera);
    });
    sheet->addAction(QStringLiteral("从手机相册选"), AlertAction::Style::Default, [self](const AlertAction &) {
        if (self)
            self->_selectImageWithSourceType(ImagePickerController::SourceType::PhotoLibrary);
    });
    // Cancel carries no handler.
    sheet->addAction(QStringLiteral("取消"), AlertAction::Style::Default, {});
    presentViewController(sheet, true);
}

bool QOREditSetViewController::_cameraPermission() const
{
    // Returns whether a rear camera device is available.
    return ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Rear);
}

void QOREditSetViewController::_selectImageWithSourceType(ImagePickerController::SourceType source)
{
    // Only taking a photo needs the camera; the library works on a phone without one.
    if (source == ImagePickerController::SourceType::Camera && !_cameraPermission()) {
        HUD::showInfo(QStringLiteral("没有权限，请到隐私中打开访问权限"));
        return;
    }
    // The picker reports back through imagePickerDidFinishPicking or imagePickerDidCancel.
    auto *picker = new ImagePickerController(source);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void QOREditSetViewController::imagePickerDidFinishPicking(ImagePickerController *, const QImage &image)
{
    QPointer<QOREditSetViewController> self(this);
    // The crop editor is opened from the dismissal's completion, after the picker has gone.
    dismissViewController(true, [self, image] {
        if (self)
            self->_openEditor(image);
    });
}

void QOREditSetViewController::imagePickerDidCancel(ImagePickerController *)
{
    dismissViewController(true);
}

void QOREditSetViewController::_openEditor(const QImage &image)
{
    // A null image ends the flow without opening a crop editor.
    if (image.isNull())
        return;
    // With free aspect, the crop is not forced to the header's proportions; the cover view then
    // fills with AspectFill.
    auto *crop = new CropViewController(image, CropViewController::AspectMode::Free);
    crop->setDelegate(this);
    auto *container = new TKNavigationController(crop);
    container->setNavigationBarHidden(true);
    presentViewController(container, true);
}

void QOREditSetViewController::cropViewControllerDidCrop(CropViewController *, const QImage &image)
{
    // Only a non-null crop is uploaded; the crop view is dismissed either way.
    if (!image.isNull())
        _updateTabelHeaderTopImageViewWithImage(image);
    dismissViewController(true);
}

void QOREditSetViewController::cropViewControllerDidCancel(CropViewController *)
{
    dismissViewController(true);
}

void QOREditSetViewController::_updateTabelHeaderTopImageViewWithImage(const QImage &image)
{
    QiniuUploadHelper::Ptr helper = QiniuUploadHelper::sharedUploadHelper();
    // The cover is uploaded at full compression quality.
    helper->setCompressionQuality(1.0);
    showProgressHUD();
    QPointer<QOREditSetViewController> self(this);
    helper->uploadImage(
        image, {},
        [self](const QString &address) {
            // The uploaded address is reported to the server even when the screen has gone. The
            // model and header change only if both the screen and the model still exist.
            QORHTTPSessionManager::defaultManager()->fileUploadSourceType(6, QJsonArray{address});
            if (!self)
                return;
            self->hideProgressHUD();
            if (!self->m_model)
                return;
            // The header's setModel styles the address and loads the new cover; the table rows are
            // not repainted.
            self->m_model->setCover_url(address);
            self->m_header->setModel(*self->m_model);
        },
        [self] {
            if (self)
                self->hideProgressHUD();
            // The failure message appears whether or not the screen is still there.
            HUD::showInfo(QStringLiteral("网络不给力,封面上传失败"));
        });
}

void QOREditSetViewController::showProgressHUD()
{
    // With no key window nothing is shown, and hideProgressHUD will find no blockers.
    AppWindow *window = AppWindow::keyWindow();
    if (!window)
        return;
    // The holder, box, spinner and label are built once and kept, so later uploads reuse them.
    if (!m_progressHUD) {
        const int width = Screen::width();
        const int height = Screen::height();
        auto *holder = new QPushButton;
        holder->setFlat(true);
        holder->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
        holder->setAccessibleName(QStringLiteral("正在上传..."));
        holder->setGeometry(0, 0, width, height);
        m_HUDContainer = new QWidget(holder);
        // Centres the 120 × 90 box: on a 320 × 568 screen it sits at (100, 239).
        m_HUDContainer->setGeometry((width - 120) / 2, (height - 90) / 2, 120, 90);
        m_HUDContainer->setAttribute(Qt::WA_StyledBackground);
        m_HUDContainer->setStyleSheet(QStringLiteral("background:rgba(0,0,0,178);border-radius:8px;"));
        m_HUDIndicatorView = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, m_HUDContainer);
        m_HUDIndicatorView->setGeometry(45, 15, 30, 30);
        m_HUDLable = new QLabel(QStringLiteral("正在上传..."), m_HUDContainer);
        m_HUDLable->setTextFormat(Qt::PlainText);
        m_HUDLable->setGeometry(0, 40, 120, 50);
        m_HUDLable->setAlignment(Qt::AlignCenter);
        m_HUDLable->setFont(Fonts::system(15));
        m_HUDLable->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
        m_progressHUD = holder;
    }
    m_HUDIndicatorView->startAnimating();
    // A clear view over everything takes every press while the upload runs.
    auto *blocker = new QWidget;
    // The tag is how hideProgressHUD finds every blocker. Each show adds one, and hiding deletes
    // them all.
    ViewTags::setTag(blocker, progressViewTag);
    blocker->setObjectName(QStringLiteral("uploadTouchBlocker"));
    window->addOverlay(blocker);
    blocker->setGeometry(window->rect());
    blocker->show();
    // The holder is one overlay, shown again for every upload.
    if (m_progressHUD->parentWidget() != window)
        window->addOverlay(m_progressHUD);
    m_progressHUD->setGeometry(window->rect());
    m_progressHUD->show();
    m_progressHUD->raise();
    // Nothing under the box takes a press, whatever makes it, and the screen keeps its look; the blocker and the box
    // are this screen's and go with it.
    PressBlocks::blockWhileShown(blocker, this);
    keepOverlayWhileShown(m_progressHUD);
}

void QOREditSetViewController::hideProgressHUD()
{
    if (!m_progressHUD)
        return;
    if (AppWindow *window = AppWindow::keyWindow()) {
        // Loops because repeated shows each add a blocker with the same tag; deleting one lets the
        // search find the next.
        while (QWidget *blocker = ViewTags::viewWithTag(window, progressViewTag))
            delete blocker;
    }
    if (m_HUDIndicatorView)
        m_HUDIndicatorView->stopAnimating();
    // The holder is hidden, not deleted, so the next upload shows it again.
    m_progressHUD->hide();
}
