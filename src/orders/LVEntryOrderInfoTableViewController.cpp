/*
 * Runs the new-order form as a grouped table whose rows come from m_cellConfigArr, a list of
 * sections each holding one dictionary per row. The entered text lives in a row's "Value", and the
 * name of its editor lives in "method". Tapping a row calls that editor by name. Each editor
 * pushes a screen or opens a text field, date sheet or wheel through m_editor, and writes back
 * with setValue followed by reload, which redraws every cell from the dictionaries. Section 0 is
 * the payment-state selector, backed by m_orderState, and saving checks the shoot rows, confirms,
 * sends the order and pushes its details screen.
 */
#include "orders/LVEntryOrderInfoTableViewController.h"

#include "frame/IsEmpty.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVReplyHandlers.h"
#include "frame/QORDescriptionView.h"
#include "frame/TKNavigationController.h"
#include "orders/LVAddScheduleOrderModel.h"
#include "orders/LVEntryCustomerInfoViewController.h"
#include "orders/LVEntryOrderInfoTableViewCell.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderFormEditors.h"
#include "orders/LVOrderTime.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/modelmapper.h"
#include "platform/money.h"
#include "platform/navigationcontroller.h"
#include "platform/resizingview.h"
#include "platform/storyboard.h"
#include "platform/wheel.h"
#include "platform/window.h"
#include "schedule/calendar/QDCalendar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>

LUMVANE_REGISTER_SCENE("OrderManagement", "LVEntryOrderInfoTableViewController", LVEntryOrderInfoTableViewController);

namespace {

const QColor kBrand(246, 98, 72);
constexpr char32_t kHelpGlyph = 0xE916;
// Most characters the phone, price or deposit field takes while typing; a paste into the phone
// field is cut to kPastedPhoneLength instead.
constexpr int kNumberPositions = 17;
// The characters of the phone field that a paste fills at most, whether by the bar's 粘贴 or in the field.
constexpr int kPastedPhoneLength = 16;
// Indexes into m_cellConfigArr as buildConfig lays it out: section 1 holds the customer's name and
// phone rows, section 2 the shoot rows, and row 3 of section 2 is the series (套系) row.
constexpr int kPhoneSection = 1;
constexpr int kShootSection = 2;
constexpr int kSetRow = 3;

// Builds one row dictionary. "Mark" is 0 for a required row, which the cell then shows marked, and
// 1 otherwise. Amount rows get a grey state and a red value colour, other rows a grey value.
// "method" must name an invokable method of the controller taking one QObject*, since
// shouldHighlightRowAtIndexPath calls it by that name.
QVariantMap rowConfig(const QString &title, bool markHidden, const char *method, bool amount = false)
{
    return QVariantMap{
        {QStringLiteral("Mark"), markHidden ? 1 : 0},
        {QStringLiteral("Title"), title},
        {QStringLiteral("TitleColor"), QColor::fromRgbF(0.129f, 0.129f, 0.129f)},
        {QStringLiteral("State"), QString()},
        {QStringLiteral("StateColor"), amount ? QColor::fromRgbF(0.8f, 0.8f, 0.8f) : QColor(Qt::black)},
        {QStringLiteral("Value"), QString()},
        {QStringLiteral("ValueColor"), amount ? QColor::fromRgbF(1.0f, 0.094f, 0.094f) : QColor::fromRgbF(0.8f, 0.8f, 0.8f)},
        {QStringLiteral("method"), QString::fromLatin1(method)},
    };
}

// Text of the popup opened from the state header's help button, one paragraph per payment state.
QString helpText()
{
    return QStringLiteral("未付款：适用于尚未付款的订单，客户将从线上支付定金。\n\n"
                          "已付定金：适用于管理线下已支付过定金的订单。\n\n"
                          "已付全款：适用于管理线下已支付过全款的订单。");
}

} // namespace

// m_editor is handed the editing bar's done, cancel and paste actions, each calling back into this
// form; the destructor tells it the form is gone.
LVEntryOrderInfoTableViewController::LVEntryOrderInfoTableViewController(TableView::Style style, QObject *parent)
    : ViewController(parent)
    , m_style(style)
    , m_editor(this, [this] { keyboardAccessoryDoneButton(); }, [this] { keyboardAccessoryCancelButton(); },
               [this] { paste(); })
{
    setTitle(QStringLiteral("新增订单"));
}

LVEntryOrderInfoTableViewController::~LVEntryOrderInfoTableViewController()
{
    m_editor.formDestroyed();
}

// Fills the dictionaries only once, so a view loaded again keeps what was entered. Section 0 holds
// a single empty dictionary, which only gives the state selector its row. Section 2's rows are
// ordered date, time, place, series, price, deposit; association, keyboardAccessoryDoneButton,
// clickSaveButton and sendOrder all index into that order.
void LVEntryOrderInfoTableViewController::buildConfig()
{
    if (!m_cellConfigArr.isEmpty())
        return;
    m_cellConfigArr = {
        {QVariantMap()},
        {rowConfig(QStringLiteral("客户"), false, "editCustomer"),
         rowConfig(QStringLiteral("联系电话"), true, "editPhone")},
        {rowConfig(QStringLiteral("拍摄日期"), false, "editDate"),
         rowConfig(QStringLiteral("拍摄时间"), false, "editTime"),
         rowConfig(QStringLiteral("拍摄地点"), true, "editAddress"),
         rowConfig(QStringLiteral("预定套系"), false, "editSeries"),
         rowConfig(QStringLiteral("价格"), true, "editPrice", true),
         rowConfig(QStringLiteral("定金"), true, "editDeposit", true)},
        {rowConfig(QStringLiteral("备注"), true, "editRemark")},
    };
}

// Gives an empty dictionary for section 0, a section out of range, or a row out of range
// (QList::value yields a default map), so readers of "Value", "Title" or "method" then get empty
// strings.
QVariantMap LVEntryOrderInfoTableViewController::configDic(int section, int row) const
{
    if (section < 1 || section >= m_cellConfigArr.size())
        return {};
    return m_cellConfigArr.at(section).value(row);
}

QString LVEntryOrderInfoTableViewController::value(int section, int row) const
{
    return configDic(section, row).value(QStringLiteral("Value")).toString();
}

// Writes only into an existing row: section 0 and rows past the end are dropped, for example row +
// 1 from a last row.
void LVEntryOrderInfoTableViewController::setValue(int section, int row, const QString &text)
{
    if (section < 1 || section >= m_cellConfigArr.size() || row < 0 || row >= m_cellConfigArr.at(section).size())
        return;
    m_cellConfigArr[section][row].insert(QStringLiteral("Value"), text);
}

// setValue alone changes nothing on screen; this redraws every cell from the dictionaries.
void LVEntryOrderInfoTableViewController::reload()
{
    if (m_tableView)
        m_tableView->reloadData();
}

void LVEntryOrderInfoTableViewController::loadView()
{
    buildConfig();
    // The root fills the screen and holds only the table; the two reuse identifiers registered
    // below are the ones cellForRowAtIndexPath dequeues.
    auto *root = new ResizingView;
    root->setObjectName(QStringLiteral("LVEntryOrderInfoTableViewController"));
    root->resize(Screen::size());
    m_tableView = new TableView(m_style, root);
    m_tableView->setGeometry(root->rect());
    // The table follows the screen's room, which shrinks and grows with the bars around it.
    root->onResize = [this] {
        if (m_tableView)
            m_tableView->setGeometry(m_tableView->parentWidget()->rect());
    };
    m_tableView->setBackgroundColor(QColor::fromRgbF(0.937f, 0.937f, 0.957f));
    m_tableView->setSeparatorColor(QColor::fromRgbF(0.863f, 0.863f, 0.863f, 0.4f));
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->registerCellClass<LVEntryOrderInfoTableViewCell>(QStringLiteral("EditCell"));
    m_tableView->registerCellClass<LVEntryStateTableViewCell>(QStringLiteral("StateCell"));
    setView(root);
}

void LVEntryOrderInfoTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *save = new QPushButton(QStringLiteral("保存"));
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFlat(true);
    save->setFocusPolicy(Qt::TabFocus);
    save->setFont(Fonts::system(15));
    save->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;}").arg(kBrand.name()));
    save->setFixedSize(save->sizeHint());
    // The click goes through a QPointer, so a click arriving after the form is destroyed does
    // nothing.
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    connect(save, &QPushButton::clicked, this, [self] {
        if (self)
            self->clickSaveButton();
    });
    m_saveButton = save;
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

void LVEntryOrderInfoTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    m_tableView->setGeometry(view()->rect());
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    // While the form is shown, a pop first asks askBeforeLeaving; once the form is destroyed, the
    // guard lets the pop through.
    if (auto *navigation = qobject_cast<TKNavigationController *>(navigationController()))
        navigation->setIsShouldPop([self] { return self ? self->askBeforeLeaving() : true; });
    m_editor.formWillAppear();
}

void LVEntryOrderInfoTableViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // Removes the guard, so a pop on another screen is not held by this form.
    if (auto *navigation = qobject_cast<TKNavigationController *>(navigationController()))
        navigation->setIsShouldPop(nullptr);
}

void LVEntryOrderInfoTableViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Aborts requests still running, such as the series list, whose error handler treats the
    // cancel as no failure to report.
    LVOrderForm::abortTasks(m_dataTaskArray);
    m_editor.formDidDisappear();
}

bool LVEntryOrderInfoTableViewController::askBeforeLeaving()
{
    // Always refuses the pop and asks instead. Leaving happens only through 退出, which pops the
    // form itself, while 取消 keeps the form as it is.
    auto *alert = AlertController::alertController(QStringLiteral("未保存"), QStringLiteral("是否退出编辑？"));
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, nullptr);
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    alert->addAction(QStringLiteral("退出"), AlertAction::Style::Destructive, [self](const AlertAction &) {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
    presentViewController(alert, true);
    return false;
}

// --- Table ---------------------------------------------------------------------------------------------------------

int LVEntryOrderInfoTableViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_cellConfigArr.size());
}

int LVEntryOrderInfoTableViewController::numberOfRowsInSection(TableView *, int section)
{
    // With buildConfig's layout, the four sections have 1, 2, 6 and 1 rows.
    return section >= 0 && section < m_cellConfigArr.size() ? int(m_cellConfigArr.at(section).size()) : 0;
}

TableViewCell *LVEntryOrderInfoTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // Row 0 of section 0 is the state selector; every other row is an edit cell drawn from its
    // dictionary.
    if (indexPath.section == 0) {
        auto *cell = static_cast<LVEntryStateTableViewCell *>(
            tableView->dequeueReusableCell(QStringLiteral("StateCell"), indexPath));
        QPointer<LVEntryOrderInfoTableViewController> self(this);
        cell->clickButton = [self](int tag) {
            // Button tags map to the state codes sent with the order: 1100 to "0", 1101 to "1",
            // 1102 to "2". Any other tag leaves m_orderState unchanged.
            static const QHash<int, int> states{{1100, 0}, {1101, 1}, {1102, 2}};
            if (self && states.contains(tag))
                self->m_orderState = QString::number(states.value(tag));
        };
        // Set after the callback, so that the state the form holds is the one the selector shows from its first
        // configuration on, also when the row leaves the sight before any reload configures it again.
        cell->setDefaultType(unsigned(m_orderState.toInt() + LVEntryStateTableViewCell::firstTag));
        return cell;
    }
    auto *cell = static_cast<LVEntryOrderInfoTableViewCell *>(
        tableView->dequeueReusableCell(QStringLiteral("EditCell"), indexPath));
    cell->setConfigDic(configDic(indexPath.section, indexPath.row));
    return cell;
}

qreal LVEntryOrderInfoTableViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return 50;
}

qreal LVEntryOrderInfoTableViewController::heightForHeaderInSection(TableView *, int section)
{
    // Sections 0 to 2 get a 50-point titled header; the remark section gets only a 10-point gap.
    return section <= 2 ? 50 : 10;
}

qreal LVEntryOrderInfoTableViewController::heightForFooterInSection(TableView *, int)
{
    return 0.1;
}

QWidget *LVEntryOrderInfoTableViewController::viewForHeaderInSection(TableView *, int section)
{
    auto *header = new LVEntryHeaderView;
    // A fresh header is built on every call; any button it already has as a direct child is
    // removed, so the help button added for section 0 is the only one.
    for (QPushButton *button : header->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        delete button;
    // Only three titles exist, so section 3 gets an empty title from QStringList::value.
    static const QStringList titles{QStringLiteral("订单状态"), QStringLiteral("客户信息"), QStringLiteral("拍摄信息")};
    header->stateLabel()->setText(titles.value(section));
    if (section == 0) {
        auto *help = new QPushButton(Fonts::glyph(kHelpGlyph), header);
        help->setObjectName(QStringLiteral("orderStateHelpButton"));
        help->setAccessibleName(QStringLiteral("订单状态说明"));
        help->setFlat(true);
        help->setFocusPolicy(Qt::TabFocus);
        help->setFont(Fonts::icon(15));
        help->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;}").arg(kBrand.name()));
        help->resize(help->sizeHint());
        // The help button is centred under the save button's horizontal centre, in window
        // coordinates, when that button is visible. Otherwise it sits 30 points from the screen's
        // right edge. Vertically it is centred at 26 in the 50-point header.
        int centreX = Screen::width() - 30;
        if (m_saveButton && m_saveButton->isVisible() && m_saveButton->window())
            centreX = m_saveButton->mapTo(m_saveButton->window(), m_saveButton->rect().center()).x();
        help->move(centreX - help->width() / 2, 26 - help->height() / 2);
        QPointer<LVEntryOrderInfoTableViewController> self(this);
        connect(help, &QPushButton::clicked, this, [self] {
            if (self)
                self->bulbAction();
        });
        // Kept so that helpButton can find the button later.
        m_stateHeader = header;
    }
    return header;
}

QPushButton *LVEntryOrderInfoTableViewController::helpButton() const
{
    return m_stateHeader ? m_stateHeader->findChild<QPushButton *>(QStringLiteral("orderStateHelpButton")) : nullptr;
}

bool LVEntryOrderInfoTableViewController::shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // A touch opens the row's editor at once; rows never highlight.
    if (indexPath.section >= 1 && !m_editor.isBusy()) {
        // Calls the editor named in the row's "method", passing the cell as its QObject* argument.
        // Section 0 and a busy editor are skipped, and an empty name calls nothing.
        const QString method = configDic(indexPath.section, indexPath.row).value(QStringLiteral("method")).toString();
        if (!method.isEmpty())
            QMetaObject::invokeMethod(this, method.toLatin1().constData(), Qt::DirectConnection,
                                      Q_ARG(QObject *, tableView->cellForRowAtIndexPath(indexPath)));
    }
    return false;
}

TableViewCell *LVEntryOrderInfoTableViewController::cellAt(int section, int row) const
{
    return m_tableView ? m_tableView->cellForRowAtIndexPath(IndexPath(section, row)) : nullptr;
}

IndexPath LVEntryOrderInfoTableViewController::pathOf(QObject *cell) const
{
    auto *row = qobject_cast<TableViewCell *>(cell);
    // Gives (-1, -1) when the object is not a table cell or the table is gone; every editor
    // returns early on that.
    return row && m_tableView ? m_tableView->indexPathForCell(row) : IndexPath(-1, -1);
}

// --- Editors -------------------------------------------------------------------------------------------------------

void LVEntryOrderInfoTableViewController::editCustomer(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    NavigationController *navigation = navigationController();
    if (!path.isValid() || !navigation)
        return;
    auto *screen = new LVEntryCustomerInfoViewController;
    screen->setPlaceHolder(value(path.section, path.row));
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    // Section and row are captured instead of the cell, since the cell may be reused for another
    // row by the time the customer screen returns.
    const int section = path.section;
    const int row = path.row;
    screen->setInfo = [self, section, row](const QVariantMap &info) {
        if (self)
            self->takeCustomer(section, row, info);
    };
    navigation->pushViewController(screen, true);
}

// An order is for one customer: a customer named anew replaces the one before together with what that one brought
// (its id, and its phone while the row still shows it); a phone the photographer typed stays. The name handed back
// unchanged, with nothing else, keeps the customer the form holds.
void LVEntryOrderInfoTableViewController::takeCustomer(int section, int row, const QVariantMap &info)
{
    const QString name = info.value(QStringLiteral("Name")).toString();
    const QString phone = info.value(QStringLiteral("Phone")).toString();
    const QString customerID = info.value(QStringLiteral("CustomerID")).toString();
    // Example: the form holds customer A, whose phone P fills the phone row. Picking B with phone
    // Q clears P and writes Q. Had the photographer typed T over P, T stays unless B brings a
    // phone. Handing back only A's unchanged name changes nothing but the redraw.
    const bool kept = customerID.isEmpty() && phone.isEmpty() && name == value(section, row);
    if (!kept) {
        // row + 1 is the phone row under the customer row.
        if (!m_customerPhone.isEmpty() && value(section, row + 1) == m_customerPhone)
            setValue(section, row + 1, QString());
        m_customerPhone.clear();
        m_customerDic = info;
        setValue(section, row, name);
        if (IsEmpty::isNonEmpty(phone)) {
            setValue(section, row + 1, phone);
            m_customerPhone = phone;
        }
    }
    reload();
}

void LVEntryOrderInfoTableViewController::editPhone(QObject *cell)
{
    editNumber(cell);
}

void LVEntryOrderInfoTableViewController::editPrice(QObject *cell)
{
    editNumber(cell);
}

void LVEntryOrderInfoTableViewController::editDeposit(QObject *cell)
{
    editNumber(cell);
}

void LVEntryOrderInfoTableViewController::editNumber(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    auto *row = qobject_cast<TableViewCell *>(cell);
    if (!path.isValid() || !row || m_editor.mask())
        return;
    // The row is remembered in m_editor.path, so the change checks and the done button know which
    // row the field edits.
    m_editor.path = path;
    QWidget *content = row->contentView();
    // The field covers the right 200 points of the row, 16 points from its right edge and 1 point
    // inside top and bottom. The last argument is true only for section 1, the phone row.
    m_editor.openField(content, QStringLiteral("numberField"),
                       configDic(path.section, path.row).value(QStringLiteral("Title")).toString(),
                       value(path.section, path.row),
                       QRect(content->width() - 16 - 200, 1, 200, qMax(0, content->height() - 2)), this,
                       path.section == kPhoneSection);
}

bool LVEntryOrderInfoTableViewController::textFieldShouldChangeCharacters(TextField *field, int location, int length,
                                                                          const QString &replacement)
{
    // Every typed change is checked against the field's current text: the phone row as a number,
    // price and deposit as amounts, each at most 17 characters.
    if (m_editor.path.section == kPhoneSection)
        return LVOrderForm::numberFieldAccepts(field->text(), location, length, replacement, kNumberPositions);
    return LVOrderForm::amountFieldAccepts(field->text(), location, length, replacement, kNumberPositions);
}

QString LVEntryOrderInfoTableViewController::textFieldTextToPaste(TextField *field, int location, int length,
                                                                  const QString &pasted)
{
    // A phone number pasted into the field is cut as the bar's 粘贴 cuts it; an amount is never cut (it would be
    // another amount), one too long for the field is refused whole.
    if (m_editor.path.section == kPhoneSection)
        return LVOrderForm::pasteThatFits(field->text(), location, length, pasted, kPastedPhoneLength);
    return pasted;
}

bool LVEntryOrderInfoTableViewController::textFieldShouldReturn(TextField *)
{
    return m_editor.returnKey();
}

void LVEntryOrderInfoTableViewController::paste()
{
    TextField *field = m_editor.field();
    if (!field)
        return;
    // The pasted number takes the whole field, through the field's own paste: cut to what the phone row holds and
    // refused when it is not digits, as every other way into the field.
    const QString before = field->text();
    const int cursor = field->cursorPosition();
    // Selecting everything first makes the field's own paste replace the whole text, with the same
    // cutting and refusal as a paste typed into the field.
    field->selectAll();
    field->pasteIfAllowed();
    // An unchanged text means the paste was refused or equal, so the selection is dropped and the
    // caret goes back to where it was.
    if (field->text() == before) {
        field->deselect();
        field->setCursorPosition(cursor);
    }
    // m_editor.text is what the done button writes into the phone row; it takes the placeholder
    // when the field is left empty.
    m_editor.text = field->text().isEmpty() ? field->placeholderText() : field->text();
}

void LVEntryOrderInfoTableViewController::editDate(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    // Does nothing while a date sheet is already open; a chosen day is written into the row at
    // once.
    if (!path.isValid() || m_editor.dateSheet())
        return;
    m_editor.path = path;
    const int section = path.section;
    const int row = path.row;
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    // The calendar always opens on today, whatever the row shows.
    m_editor.setDateSheet(LVOrderDateSheet::open(this, QDCalendar::dayOf(Clock::currentDateTime()),
                                                 [self, section, row](const QDate &day) {
                                                     if (!self)
                                                         return;
                                                     self->setValue(section, row, LVOrderForm::dayText(day));
                                                     self->reload();
                                                 }));
}

void LVEntryOrderInfoTableViewController::editTime(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    if (!path.isValid() || m_editor.mask())
        return;
    m_editor.path = path;
    // The wheel starts at the last committed time, or at the current time for a first edit.
    TimeWheel *wheel = LVOrderForm::makeTimeWheel(m_sourceTime.value_or(Clock::currentDateTime()));
    const int section = path.section;
    const int row = path.row;
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    // Each turn of the wheel writes the row at once as a preview. closeEditor then keeps it on
    // done, or puts back m_sourceTime's text on cancel.
    connect(wheel, &TimeWheel::dateTimeChanged, this, [self, section, row](const QDateTime &when) {
        if (!self)
            return;
        self->setValue(section, row, LVOrderTime::shootTexts(when).time);
        self->reload();
    });
    m_editor.showWheel(wheel);
}

void LVEntryOrderInfoTableViewController::editAddress(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    NavigationController *navigation = navigationController();
    if (!path.isValid() || !navigation)
        return;
    const QString place = value(path.section, path.row);
    const int section = path.section;
    const int row = path.row;
    // "待定" marks a place left open. The editor opens empty for it, and an empty result writes "待定"
    // back, so an edited place row is never blank.
    LVOrderForm::pushTextEditor(navigation, this, QStringLiteral("编辑拍摄地点"),
                                place.isEmpty() || place == QStringLiteral("待定") ? QString() : place, false,
                                [this, section, row](const QString &text) {
                                    setValue(section, row, IsEmpty::isNonEmpty(text) ? text : QStringLiteral("待定"));
                                    reload();
                                });
}

void LVEntryOrderInfoTableViewController::editRemark(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    NavigationController *navigation = navigationController();
    if (!path.isValid() || !navigation)
        return;
    const int section = path.section;
    const int row = path.row;
    LVOrderForm::pushTextEditor(navigation, this, QStringLiteral("编辑备注"), value(path.section, path.row), true,
                                [this, section, row](const QString &text) {
                                    setValue(section, row, text);
                                    reload();
                                });
}

void LVEntryOrderInfoTableViewController::editSeries(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    if (!path.isValid() || m_editor.mask() || m_editor.picker())
        return;
    m_editor.path = path;
    ValueWheel *wheel = LVOrderForm::makeSeriesWheel();
    // The wheel stays hidden until the series list arrives and the editor places it.
    wheel->hide();
    QPointer<ValueWheel> wheelGuard(wheel);
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    connect(wheel, &ValueWheel::rowSettled, this, [self](int row, int) {
        if (self)
            self->association(row);
    });
    m_editor.setPicker(wheel);
    HUD::lv_show();
    // Deletes this wheel, and clears the editor's picker and path only if the editor still holds
    // this very wheel, so a newer picker opened meanwhile is left alone.
    auto dropWheel = [self, wheelGuard] {
        if (wheelGuard)
            wheelGuard->deleteLater();
        if (self && self->m_editor.picker() == wheelGuard) {
            self->m_editor.setPicker(nullptr);
            self->m_editor.path = IndexPath(-1, -1);
        }
    };
    const DataTask task = QORHTTPSessionManager::defaultManager()->requestGetSeriesListWithId(
        QJsonValue(), QJsonValue(), QJsonValue(),
        [self, wheelGuard, dropWheel](const QJsonValue &reply) {
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                dropWheel();
                return;
            }
            HUD::dismiss();
            // If the form is gone or no longer visible, or the editor cannot place the wheel, the
            // wheel is dropped even though the list arrived.
            if (!self || !wheelGuard || !self->isVisible()) {
                dropWheel();
                return;
            }
            if (!self->m_editor.placeWheel(wheelGuard)) {
                dropWheel();
                return;
            }
            self->m_series.setReply(reply);
            // The wheel is filled with the set row's text and m_chosenSeries. An index it finds is
            // kept in m_sourceSeries so that a cancel can restore it. The rows are filled from
            // that index at once, or from index 0 when none is found.
            const std::optional<int> found = LVOrderForm::fillSeriesWheel(
                wheelGuard, self->m_series.series(), self->value(kShootSection, kSetRow), self->m_chosenSeries);
            if (found)
                self->m_sourceSeries = *found;
            self->association(found.value_or(0));
        },
        [dropWheel](const HTTPError &error) {
            // A request the form dropped when another screen came over it is no failure to report.
            if (error.kind == HTTPError::Kind::Cancelled)
                HUD::dismiss();
            else
                HUD::showInfo(QStringLiteral("网络不给力"));
            dropWheel();
        });
    // Kept so viewDidDisappear can abort it; that abort reaches the error handler as Cancelled.
    LVOrderForm::keepTask(m_dataTaskArray, task);
}

void LVEntryOrderInfoTableViewController::association(int index)
{
    const QList<LVOrderSeriesListModel> series = m_series.series();
    // Fills the series row and the two rows directly below it, price and deposit, so the series
    // row must stay right above them. Example: index 2 opened from row 3 of section 2 writes rows
    // 3, 4 and 5 with that series' name, shown price and shown deposit. An index out of range, an
    // empty list or no open row changes nothing.
    if (series.isEmpty() || index < 0 || index >= series.size() || !m_editor.path.isValid())
        return;
    const LVOrderSeriesListModel &set = series.at(index);
    const int section = m_editor.path.section;
    const int row = m_editor.path.row;
    setValue(section, row, set.name);
    setValue(section, row + 1, set.shownPrice());
    setValue(section, row + 2, set.shownDeposit());
    m_chosenSeries = index;
    reload();
}

void LVEntryOrderInfoTableViewController::keyboardAccessoryDoneButton()
{
    // An empty field writes nothing and only closes.
    if (m_editor.field() && !m_editor.field()->text().isEmpty()) {
        const int section = m_editor.path.section;
        const int row = m_editor.path.row;
        if (section == kPhoneSection) {
            setValue(section, row, m_editor.text);
        } else {
            // Row 4 is the price and row 5 the deposit, and each is checked against the other
            // row's value. A refused amount returns before closeEditor, so the field stays open to
            // be corrected.
            const bool price = row == 4;
            const auto amount = LVOrderForm::acceptedAmount(
                price ? LVOrderForm::Amount::Price : LVOrderForm::Amount::Deposit, m_editor.text,
                value(section, price ? 5 : 4));
            if (!amount)
                return;
            setValue(section, row, *amount);
        }
    }
    closeEditor(true);
}

void LVEntryOrderInfoTableViewController::keyboardAccessoryCancelButton()
{
    closeEditor(false);
}

void LVEntryOrderInfoTableViewController::closeEditor(bool done)
{
    // For the time wheel, done commits its time to m_sourceTime. Cancel writes back the last
    // committed time, or empty when none was ever committed, which undoes the preview. For the
    // series wheel, cancel restores the series at m_sourceSeries together with its price and
    // deposit.
    m_editor.dropField();
    if (auto *time = qobject_cast<TimeWheel *>(m_editor.picker())) {
        if (done)
            m_sourceTime = time->dateTime();
        setValue(m_editor.path.section, m_editor.path.row,
                 m_sourceTime ? LVOrderTime::shootTexts(*m_sourceTime).time : QString());
    } else if (qobject_cast<ValueWheel *>(m_editor.picker()) && !done) {
        association(m_sourceSeries);
    }
    m_editor.finish();
    reload();
}

// --- Help and saving -----------------------------------------------------------------------------------------------

void LVEntryOrderInfoTableViewController::bulbAction()
{
    // Records the tap with the statistics service, then opens the order-state help popup.
    LVAnchorStatistics::anchorStatistics(QStringLiteral("21041"));
    auto *popup = new QORDescriptionView;
    popup->setType(9);
    popup->setTitle(QStringLiteral("订单状态"));
    popup->setDescriptionText(helpText());
    popup->show();
}

void LVEntryOrderInfoTableViewController::clickSaveButton()
{
    // Rows 0 to 5 of the shoot section must be filled, except row 2, the place; the customer rows
    // are not checked. For example, a blank series row shows 您还未填写预定套系信息 and stops the save.
    for (int row = 0; row < 6; ++row) {
        if (row == 2)
            continue;   // the place may stay open
        if (!IsEmpty::isNonEmpty(value(kShootSection, row))) {
            HUD::showInfo(QStringLiteral("您还未填写%1信息")
                              .arg(configDic(kShootSection, row).value(QStringLiteral("Title")).toString()));
            return;
        }
    }
    // A date or time that cannot be read is no shoot time: nothing made up is ever sent.
    const auto moment = LVOrderTime::shootMoment(value(kShootSection, 0), value(kShootSection, 1));
    if (!moment) {
        HUD::showInfo(QStringLiteral("未填写拍摄时间"));
        return;
    }
    // The shoot moment is sent as milliseconds since the epoch, written as text.
    const QString executeTime = QString::number(moment->toMSecsSinceEpoch());
    auto *alert = AlertController::alertController(QStringLiteral("确认保存"),
                                                   QStringLiteral("保存订单后请分享给微信客户确认\n你是否保存订单？"));
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, nullptr);
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    alert->addAction(QStringLiteral("确认"), AlertAction::Style::Destructive, [self, executeTime](const AlertAction &) {
        if (self)
            self->sendOrder(executeTime);
    });
    presentViewController(alert, true);
}

void LVEntryOrderInfoTableViewController::sendOrder(const QString &executeTime)
{
    // The series id comes from the chosen index into the last loaded list. The customer id is sent
    // only when a customer was picked.
    const QString sid = LVOrderForm::seriesIdAt(m_series.series(), m_chosenSeries);
    const QString customerID = m_customerDic ? m_customerDic->value(QStringLiteral("CustomerID")).toString() : QString();
    HUD::lv_show();
    QPointer<LVEntryOrderInfoTableViewController> self(this);
    // The state the selector shows: an empty one shows as unpaid.
    const QString orderState = m_orderState.isEmpty() ? QStringLiteral("0") : m_orderState;
    // Arguments, in order: state, shoot time, place, series id, price, deposit, customer id,
    // customer name, phone, remark.
    QORHTTPSessionManager::defaultManager()->addScheduleOrderInformationWithorderState(
        QJsonValue(orderState), QJsonValue(executeTime), QJsonValue(value(kShootSection, 2)), QJsonValue(sid),
        QJsonValue(value(kShootSection, 4)), QJsonValue(value(kShootSection, 5)), QJsonValue(customerID),
        QJsonValue(value(kPhoneSection, 0)), QJsonValue(value(kPhoneSection, 1)), QJsonValue(value(3, 0)),
        [self, opener = enableOrderOpration](const QJsonValue &reply) {
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                return;
            }
            HUD::dismiss();
            // The order is on the server now, even when the form has gone meanwhile.
            if (opener)
                opener();
            if (!self)
                return;
            // The new order's id is read from the reply's "datas" and used to open its details.
            const auto model = ModelMapper::map<LVAddScheduleOrderModel>(reply[QStringLiteral("datas")]);
            NavigationController *navigation = self->navigationController();
            if (!navigation)
                return;
            auto *details = new LVOrderDetailsViewController;
            details->setOrderID(model.orderID);
            details->setPopViewControllerCount(1);
            details->enableOrderOpration = opener;
            navigation->pushViewController(details, true);
        },
        [](const HTTPError &) { HUD::showInfo(QStringLiteral("网络不给力")); });
}
