/*
 * Edits an order's shoot day, time and place and, in every state but 3003, its set, price and
 * deposit, as a grouped table whose rows open their editors by method name. The opener supplies
 * the state and six texts, and buildSections splits them into two three-row sections. showValue
 * writes each edit both to the section's list and to the visible cell, greying rows that were
 * changed. The date sheet, the wheels and the amount field all go through m_editor, whose done and
 * cancel callbacks end in closeEditor. Saving checks the time and place, may ask for confirmation,
 * sends the modify request, then pops the screen and hands the six texts to saveBlock.
 */
#include "orders/LVOrderEditTableViewController.h"

#include "frame/LVReplyHandlers.h"
#include "frame/LVViewController.h"
#include "orders/LVOrderEditTableViewCell.h"
#include "orders/LVOrderFormEditors.h"
#include "orders/LVOrderTime.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/money.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "platform/wheel.h"
#include "platform/window.h"
#include "schedule/calendar/QDCalendar.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>

// Makes the class creatable by the storyboard name "OrderManagement" and the scene name
// "EditOrder".
LUMVANE_REGISTER_SCENE("OrderManagement", "EditOrder", LVOrderEditTableViewController);

namespace {

const QColor kChangedGrey = QColor::fromRgbF(0.549f, 0.549f, 0.549f);
const QColor kValueDark = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
const QColor kBrand(246, 98, 72);
const QString kNoTime = QStringLiteral("未填写时间");
const QString kMidnight = QStringLiteral("上午 12:00");
const QString kNoon = QStringLiteral("下午 12:00");
const QString kUndecidedPlace = QStringLiteral("待定");
constexpr int kAmountDigits = 9;
// The state in which only the first section is shown and saving asks for confirmation first.
constexpr qint64 kPaidState = 3003;
// The state whose successful save closes the HUD without showing "保存成功".
constexpr qint64 kAwaitingState = 3001;

QPushButton *textButton(const QString &title)
{
    auto *button = new QPushButton(title);
    button->setAccessibleName(title);
    button->setFlat(true);
    button->setFont(Fonts::system(15));
    button->setFocusPolicy(Qt::TabFocus);
    // A pressed button keeps the brand colour at about half opacity.
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;} QPushButton:pressed{color:rgba(246,98,72,128);}")
                              .arg(kBrand.name()));
    // The button is fixed at its hinted size plus 16 px of width, so the bar item does not stretch
    // it.
    button->setFixedSize(button->sizeHint() + QSize(16, 0));
    return button;
}

} // namespace

LVOrderEditTableViewController::LVOrderEditTableViewController(QObject *parent)
    : ViewController(parent)
    , m_editor(this, [this] { keyboardAccessoryDoneButton(); }, [this] { keyboardAccessoryCancelButton(); })
{
    setTitle(QStringLiteral("编辑订单"));
    setHidesBottomBarWhenPushed(true);
}

LVOrderEditTableViewController::~LVOrderEditTableViewController()
{
    // Tells the editor that the form is going away while the controller is still intact.
    m_editor.formDestroyed();
}

const LVOrderEditTableViewController::Row *LVOrderEditTableViewController::rowOf(int code)
{
    // The key is section * 10 + row: section 0 gives 0–2 (day, time, place) and section 1 gives
    // 10–12 (set, price, deposit). Section 1 row 1, for example, is 11, which opens editPrice. The
    // method names are called through QMetaObject, so renaming a handler without changing its
    // entry here makes the touch do nothing.
    static const QHash<int, Row> rows{
        {0, {0xE62C, QStringLiteral("拍摄日期"), "editDate"}},
        {1, {0xE92B, QStringLiteral("拍摄时间"), "editTime"}},
        {2, {0xE96C, QStringLiteral("拍摄地点"), "editAddress"}},
        {10, {0xE613, QStringLiteral("预定套系"), "editSeries"}},
        {11, {0xE616, QStringLiteral("价格"), "editPrice"}},
        {12, {0xE6BC, QStringLiteral("定金"), "editDeposit"}},
    };
    const auto it = rows.constFind(code);
    // Returns a pointer into the static table, which stays valid for the life of the program, or
    // nullptr for any code the table does not list.
    return it == rows.constEnd() ? nullptr : &it.value();
}

void LVOrderEditTableViewController::setStateID(qint64 state)
{
    m_stateID = state;
    buildSections();
}

void LVOrderEditTableViewController::setEditInformationArray(const QStringList &texts)
{
    m_editInformationArray = texts;
    buildSections();
}

void LVOrderEditTableViewController::buildSections()
{
    // Both setters call this, and it only builds once a non-zero state and a non-empty list are
    // both present, so they can be called in either order. Each rebuild discards all edits made so
    // far.
    if (m_stateID == 0 || m_editInformationArray.isEmpty())
        return;
    QStringList texts = m_editInformationArray;
    // A short list from the opener reads as empty values rather than rows that are missing.
    while (texts.size() < 6)
        texts.append(QString());
    m_infoArr = texts.mid(0, 3);
    m_seriseArr = texts.mid(3, 3);
    // State 3003 shows only the day, time and place section. The set section is still filled, and
    // it is still sent when saving.
    m_sectionCount = m_stateID == kPaidState ? 1 : 2;
    m_changed.clear();
    m_chosenSeries.reset();
    m_sourceSeries.reset();
    m_seriesRowsAsOpened.clear();
    // Before the view has loaded there is no table yet; the table reads the new values when it is
    // first shown.
    if (m_tableView)
        m_tableView->reloadData();
}

QStringList &LVOrderEditTableViewController::sectionValues(int section)
{
    // Any section other than 0 maps to the set list. The section count and the bounds checks in
    // the callers keep that list from being reached when it has no rows.
    return section == 0 ? m_infoArr : m_seriseArr;
}

void LVOrderEditTableViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("LVOrderEditTableViewController"));
    root->resize(Screen::size());
    // Row heights, headers and footers come from the delegate methods below; the table itself only
    // receives the root's frame here.
    m_tableView = new TableView(TableView::Style::Grouped, root);
    m_tableView->setGeometry(root->rect());
    m_tableView->setSeparatorColor(QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.5f));
    m_tableView->setBounces(false);
    // Registers the identifier under which cellForRowAtIndexPath dequeues cells and then casts
    // them to LVOrderEditTableViewCell.
    m_tableView->registerCellClass<LVOrderEditTableViewCell>(QStringLiteral("EditCell"));
    setView(root);
}

void LVOrderEditTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The button lambdas capture a QPointer, so a tap that arrives after the controller has been
    // destroyed does nothing.
    QPointer<LVOrderEditTableViewController> self(this);
    QPushButton *back = LVViewController::makeBackButton(16, [self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
    m_saveButton = textButton(QStringLiteral("保存"));
    connect(m_saveButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->clickSaveButton();
    });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_saveButton));
}

void LVOrderEditTableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The root may have been resized after loadView, so the table is fitted to it again before
    // each appearance.
    m_tableView->setGeometry(view()->rect());
    m_editor.formWillAppear();
}

void LVOrderEditTableViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Aborting the kept requests sends them to their failure handlers as cancelled, and those
    // handlers close the HUD without reporting an error.
    LVOrderForm::abortTasks(m_dataTaskArray);
    m_editor.formDidDisappear();
}

// --- Table ---------------------------------------------------------------------------------------------------------

int LVOrderEditTableViewController::numberOfSectionsInTableView(TableView *)
{
    return m_sectionCount;
}

int LVOrderEditTableViewController::numberOfRowsInSection(TableView *, int section)
{
    // Each section has as many rows as its list, which is three after buildSections has padded it.
    return section < m_sectionCount ? int(sectionValues(section).size()) : 0;
}

TableViewCell *LVOrderEditTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // Cells are reused, so every field and the colour are set again for each row, including the
    // empty title for a code that rowOf does not know.
    auto *cell = static_cast<LVOrderEditTableViewCell *>(
        tableView->dequeueReusableCell(QStringLiteral("EditCell"), indexPath));
    const Row *row = rowOf(indexPath.section * 10 + indexPath.row);
    cell->iconLabel()->setText(row ? Fonts::glyph(row->glyph) : QString());
    cell->itemLabel()->setText(row ? row->title : QString());
    cell->informationLabel()->setText(sectionValues(indexPath.section).value(indexPath.row));
    // A row stays grey for as long as its path is in m_changed, even after it has been set back to
    // an unchanged value.
    cell->setInformationColor(m_changed.contains(indexPath) ? kChangedGrey : kValueDark);
    cell->setAccessibleName(row ? row->title : QString());
    return cell;
}

qreal LVOrderEditTableViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return 50;
}

qreal LVOrderEditTableViewController::heightForHeaderInSection(TableView *, int)
{
    return 10;
}

qreal LVOrderEditTableViewController::heightForFooterInSection(TableView *, int)
{
    return 0.1;
}

bool LVOrderEditTableViewController::shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // A touch opens the row's editor at once; rows never highlight.
    const Row *row = rowOf(indexPath.section * 10 + indexPath.row);
    // A touch made while an editor is busy is ignored. The handler receives the cell itself, from
    // which it finds the path again.
    if (row && !m_editor.isBusy())
        QMetaObject::invokeMethod(this, row->method, Qt::DirectConnection,
                                  Q_ARG(QObject *, tableView->cellForRowAtIndexPath(indexPath)));
    return false;
}

LVOrderEditTableViewCell *LVOrderEditTableViewController::cellAt(int section, int row) const
{
    // Returns null when the row has no cell on screen; callers then update only the list, and the
    // table shows the new text when the cell is built again.
    return m_tableView ? qobject_cast<LVOrderEditTableViewCell *>(m_tableView->cellForRowAtIndexPath(IndexPath(section, row)))
                       : nullptr;
}

IndexPath LVOrderEditTableViewController::pathOf(QObject *cell) const
{
    auto *row = qobject_cast<TableViewCell *>(cell);
    // Anything that is not a cell of this table gives the invalid path (-1, -1), which every
    // editor tests before going on.
    return row && m_tableView ? m_tableView->indexPathForCell(row) : IndexPath(-1, -1);
}

void LVOrderEditTableViewController::showValue(int section, int row, const QString &text, bool changed)
{
    QStringList &values = sectionValues(section);
    // Writes to rows outside the list are dropped, so applySeries may write three rows from any
    // start without checking bounds.
    if (row < 0 || row >= values.size())
        return;
    values[row] = text;
    const IndexPath path(section, row);
    // m_changed only grows; passing changed as false never takes a path out of it, and only
    // buildSections clears it.
    if (changed && !m_changed.contains(path))
        m_changed.append(path);
    if (LVOrderEditTableViewCell *cell = cellAt(section, row)) {
        cell->informationLabel()->setText(text);
        cell->setInformationColor(m_changed.contains(path) ? kChangedGrey : kValueDark);
    }
}

// --- Editors -------------------------------------------------------------------------------------------------------

void LVOrderEditTableViewController::editDate(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    // Only one date sheet can be open at a time; this check is separate from the mask that the
    // wheels and the amount field use.
    if (!path.isValid() || m_editor.dateSheet())
        return;
    m_editor.path = path;
    // The order's day shows as chosen only while the shoot (at noon when it has no time) is still ahead.
    const QString time = m_infoArr.value(1) == kNoTime ? kNoon : m_infoArr.value(1);
    QDate preselect;
    if (const auto moment = LVOrderTime::shootMoment(m_infoArr.value(0), time))
        if (*moment >= Clock::currentDateTime())
            preselect = QDCalendar::dayOf(*moment);
    QPointer<LVOrderEditTableViewController> self(this);
    m_editor.setDateSheet(LVOrderDateSheet::open(this, preselect, [self](const QDate &day) {
        if (self)
            self->showValue(0, 0, LVOrderForm::dayText(day), true);
    }));
}

void LVOrderEditTableViewController::editTime(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    if (!path.isValid() || m_editor.mask())
        return;
    m_editor.path = path;
    // Opening the wheel gives an order without a time midnight, the value that stands for none.
    if (m_infoArr.value(1) == kNoTime)
        m_infoArr[1] = kMidnight;
    // Saved so that cancelling the wheel can put back the text that was shown when it opened.
    m_sourceTimeText = m_infoArr.value(1);
    const auto start = LVOrderTime::shootMoment(m_infoArr.value(0), m_infoArr.value(1));
    // A day or time that cannot be parsed starts the wheel at the current clock time.
    TimeWheel *wheel = LVOrderForm::makeTimeWheel(start.value_or(Clock::currentDateTime()));
    QPointer<LVOrderEditTableViewController> self(this);
    connect(wheel, &TimeWheel::dateTimeChanged, this, [self](const QDateTime &value) {
        if (self)
            self->showValue(0, 1, LVOrderTime::shootTexts(value).time, false);
    });
    m_editor.showWheel(wheel);
}

void LVOrderEditTableViewController::editAddress(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    NavigationController *navigation = navigationController();
    if (!path.isValid() || !navigation)
        return;
    const QString place = m_infoArr.value(2);
    LVOrderForm::pushTextEditor(navigation, this, QStringLiteral("编辑拍摄地址"),
                                place.contains(kUndecidedPlace) ? QString() : place, false, [this](const QString &text) {
                                    const QString result = text.trimmed().isEmpty() ? kUndecidedPlace : text;
                                    if (result != m_infoArr.value(2))
                                        showValue(0, 2, result, true);
                                });
}

void LVOrderEditTableViewController::editSeries(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    if (!path.isValid() || m_editor.mask())
        return;
    m_editor.path = path;
    m_sourceSeries.reset();
    // Keeps the name, price and deposit shown when the wheel opened, so that cancelling can
    // restore them if the list cannot.
    m_seriesRowsAsOpened = sectionValues(path.section).mid(path.row, 3);
    ValueWheel *wheel = LVOrderForm::makeSeriesWheel();
    // The wheel first shows whatever list was loaded before, which is empty on the first open, and
    // is filled again when the request below returns.
    wheel->setRows(LVOrderForm::seriesNames(m_series.series()));
    QPointer<LVOrderEditTableViewController> self(this);
    connect(wheel, &ValueWheel::rowSettled, this, [self](int row, int) {
        if (self)
            self->applySeries(row, false);
    });
    m_editor.showWheel(wheel);
    requestSeriesList();
}

void LVOrderEditTableViewController::requestSeriesList()
{
    QPointer<LVOrderEditTableViewController> self(this);
    const DataTask task = QORHTTPSessionManager::defaultManager()->requestGetSeriesListWithId(
        QJsonValue(), QJsonValue(), QJsonValue(),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                return;
            }
            // The reply is stored even when the wheel has closed meanwhile, so the next open and
            // the save both use the new list.
            self->m_series.setReply(reply);
            const QList<LVOrderSeriesListModel> series = self->m_series.series();
            // When the wheel is no longer the open picker, for example because it was closed
            // before the reply came, the cast fails and only the stored list is updated.
            auto *wheel = qobject_cast<ValueWheel *>(self->m_editor.picker());
            if (!wheel)
                return;
            // The set the wheel opened on, whatever the person has turned it to before the list came.
            const std::optional<int> found = LVOrderForm::fillSeriesWheel(
                wheel, series, self->m_seriesRowsAsOpened.value(0, self->m_seriseArr.value(0)), self->m_chosenSeries);
            // The index found is what 取消 falls back to in closeEditor; without a match it stays
            // empty, and cancelling restores the rows captured on opening.
            self->m_sourceSeries = found;
        },
        [](const HTTPError &error) {
            // A request the screen dropped on leaving is no failure to report.
            if (error.kind != HTTPError::Kind::Cancelled)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
    // Kept so that viewDidDisappear can abort the request if the screen is left before the reply
    // comes.
    LVOrderForm::keepTask(m_dataTaskArray, task);
}

bool LVOrderEditTableViewController::applySeries(int index, bool changed)
{
    const QList<LVOrderSeriesListModel> series = m_series.series();
    // Nothing to apply from an empty or not yet loaded list.
    if (index < 0 || index >= series.size() || !m_editor.path.isValid())
        return false;
    const LVOrderSeriesListModel &set = series.at(index);
    const int section = m_editor.path.section;
    const int row = m_editor.path.row;
    // The set fills three consecutive rows from the editor's path: name, then price, then deposit.
    showValue(section, row, set.name, changed);
    showValue(section, row + 1, set.shownPrice(), changed);
    showValue(section, row + 2, set.shownDeposit(), changed);
    return true;
}

void LVOrderEditTableViewController::editPrice(QObject *cell)
{
    editAmount(cell);
}

void LVOrderEditTableViewController::editDeposit(QObject *cell)
{
    editAmount(cell);
}

void LVOrderEditTableViewController::editAmount(QObject *cell)
{
    const IndexPath path = pathOf(cell);
    auto *row = qobject_cast<LVOrderEditTableViewCell *>(cell);
    if (!path.isValid() || !row || m_editor.mask())
        return;
    m_editor.path = path;
    // The field spans from just right of the title to 16 px short of the row's edge. With the
    // title at 42 and 70 wide, right() is 111, so left is 112, and a 375 px row gives a field 247
    // px wide, inset by 1 px at the top and bottom.
    const int left = row->itemLabel()->geometry().right() + 1;
    const int width = row->contentView()->width();
    m_editor.openField(row->contentView(), QStringLiteral("amountField"), row->itemLabel()->text(),
                       row->informationLabel()->text(),
                       QRect(left, 1, qMax(0, width - 16 - left), row->contentView()->height() - 2), this, false);
}

bool LVOrderEditTableViewController::textFieldShouldChangeCharacters(TextField *field, int location, int length,
                                                                     const QString &replacement)
{
    // Every keystroke is checked against the text as it would become, with at most kAmountDigits
    // digits.
    return LVOrderForm::amountFieldAccepts(field->text(), location, length, replacement, kAmountDigits);
}

bool LVOrderEditTableViewController::textFieldShouldReturn(TextField *)
{
    return m_editor.returnKey();
}

void LVOrderEditTableViewController::keyboardAccessoryDoneButton()
{
    if (m_editor.field() && !m_editor.field()->text().isEmpty()) {
        // Row 1 is the price and row 2 the deposit. Each amount is checked against the other one
        // of the set: the deposit's text when editing the price, the price's when editing the
        // deposit.
        const bool price = m_editor.path.row == 1;
        const auto amount = LVOrderForm::acceptedAmount(
            price ? LVOrderForm::Amount::Price : LVOrderForm::Amount::Deposit, m_editor.text,
            m_seriseArr.value(price ? 2 : 1));
        // A rejected amount returns without closing, so the field stays open for another try. An
        // empty field skips this check and closes with the row unchanged.
        if (!amount)
            return;
        showValue(m_editor.path.section, m_editor.path.row, *amount, true);
    }
    closeEditor(true);
}

void LVOrderEditTableViewController::keyboardAccessoryCancelButton()
{
    closeEditor(false);
}

void LVOrderEditTableViewController::closeEditor(bool done)
{
    // The amount field is dropped first; the picker checks that follow only act when a wheel was
    // open instead.
    m_editor.dropField();
    if (auto *time = qobject_cast<TimeWheel *>(m_editor.picker())) {
        if (done)
            showValue(0, 1, LVOrderTime::shootTexts(time->dateTime()).time, true);
        else
            showValue(0, 1, m_sourceTimeText, false);
    } else if (auto *series = qobject_cast<ValueWheel *>(m_editor.picker())) {
        if (done) {
            // The set confirmed is the one saved, whichever other set shares its name.
            const int row = series->selectedRow();
            // When the list is empty or not yet loaded, applySeries returns false and nothing
            // counts as chosen, so the save sends no new set.
            if (applySeries(row, true))
                m_chosenSeries = row;
        } else {
            // 取消 goes back to the list's values of the set the wheel opened on: the one confirmed before, else the
            // order's. The set saved stays the one confirmed, or none, so that the order keeps its own. A set the
            // list does not hold has no values there: the rows go back to what they showed, which is what the order
            // keeps when it is saved.
            if (!m_sourceSeries || !applySeries(*m_sourceSeries, false)) {
                for (int i = 0; i < m_seriesRowsAsOpened.size(); ++i)
                    showValue(m_editor.path.section, m_editor.path.row + i, m_seriesRowsAsOpened.at(i), false);
            }
        }
    }
    // Called on every path through this method, so the editor is freed whether the editing was
    // confirmed, cancelled or rejected.
    m_editor.finish();
}

// --- Saving --------------------------------------------------------------------------------------------------------

// An order whose time the phone could not read shows neither day nor time; left so, it keeps the time it has on the
// server, which the save does not send again.
bool LVOrderEditTableViewController::keepsServerTime() const
{
    // Both texts are empty only when the opener passed them so, since the day and time editors
    // always write non-empty text.
    return m_infoArr.value(0).isEmpty() && m_infoArr.value(1).isEmpty();
}

void LVOrderEditTableViewController::clickSaveButton()
{
    // The check order matters: a missing time comes first, then a time that cannot be parsed or
    // lies in the past, then the place, and only then the confirmation for state 3003.
    if (m_infoArr.value(1) == kNoTime) {
        HUD::showInfo(QStringLiteral("未填写拍摄时间"));
        return;
    }
    if (!keepsServerTime()) {
        // A date or time that cannot be read is no shoot time either: nothing made up is ever sent.
        const auto moment = LVOrderTime::shootMoment(m_infoArr.value(0), m_infoArr.value(1));
        if (!moment) {
            HUD::showInfo(QStringLiteral("未填写拍摄时间"));
            return;
        }
        if (*moment < Clock::currentDateTime()) {
            HUD::showInfo(QStringLiteral("拍摄日期不能早于当前时间"));
            return;
        }
    }
    // Compared against "未填写地点", which is a different text from the "待定" that the place editor
    // writes.
    if (m_infoArr.value(2) == QStringLiteral("未填写地点")) {
        HUD::showInfo(QStringLiteral("拍摄地点不为空"));
        return;
    }
    if (m_stateID == kPaidState) {
        auto *alert = AlertController::alertController(QStringLiteral("保存提示"),
                                                       QStringLiteral("建议与客户协商后再修改订单\n您是否确认提交修改？"));
        alert->addAction(QStringLiteral("取消"), AlertAction::Style::Default, nullptr);
        QPointer<LVOrderEditTableViewController> self(this);
        // Only 确定 sends the request. 取消 closes the alert and leaves the form open as it was.
        alert->addAction(QStringLiteral("确定"), AlertAction::Style::Destructive, [self](const AlertAction &) {
            if (self)
                self->requestModifyOrder();
        });
        presentViewController(alert, true);
        return;
    }
    requestModifyOrder();
}

void LVOrderEditTableViewController::requestModifyOrder()
{
    // A second tap while a save is in flight is ignored. The flag is only cleared when the save
    // fails.
    if (m_saving)
        return;
    // Captured before the request goes out, so the opener receives exactly the texts that were
    // sent: the three order texts followed by the three set texts.
    const QStringList saveInformation = m_infoArr + m_seriseArr;
    if (!saveBlock) {
        HUD::showInfo(QStringLiteral("保存错误"));
        return;
    }
    // An empty time leaves the server's own as it is.
    QString executeTime;
    if (!keepsServerTime()) {
        const auto moment = LVOrderTime::shootMoment(m_infoArr.value(0), m_infoArr.value(1));
        if (!moment) {
            HUD::showInfo(QStringLiteral("未填写拍摄时间"));
            return;
        }
        // Sent as the shoot moment's milliseconds since the Unix epoch, written as a decimal
        // string.
        executeTime = QString::number(moment->toMSecsSinceEpoch());
    }
    // Uses the set confirmed with the wheel's done button; with none confirmed, the set id sent is
    // whatever seriesIdAt gives for an empty choice.
    const QString sid = LVOrderForm::seriesIdAt(m_series.mapped(), m_chosenSeries);
    HUD::show(HUD::MaskType::None);
    QPointer<LVOrderEditTableViewController> self(this);
    // Copied into the lambda so that the HUD choice still works after the controller is gone.
    const qint64 state = m_stateID;
    const DataTask task = QORHTTPSessionManager::defaultManager()->v3_modifyOrderListInformationWithId(
        QJsonValue(orderID), QJsonValue(executeTime), QJsonValue(m_infoArr.value(2)), QJsonValue(sid),
        QJsonValue(m_seriseArr.value(1)), QJsonValue(m_seriseArr.value(2)), QJsonValue(QString()),
        QJsonValue(QString()),
        [self, state, saveInformation](const QJsonValue &reply) {
            // Saved, the form stays closed to a second save while it goes away.
            if (!LVReply::isSuccess(reply)) {
                if (self)
                    self->m_saving = false;
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                return;
            }
            if (state == kAwaitingState)
                HUD::dismiss();
            else
                HUD::showInfo(QStringLiteral("保存成功"));
            if (!self)
                return;
            // The callback is copied out before the pop, so calling it does not depend on the
            // controller still existing once it has left the stack.
            const auto block = self->saveBlock;
            if (NavigationController *navigation = self->navigationController())
                navigation->popViewController(true);
            if (block)
                block(saveInformation);
        },
        [self](const HTTPError &error) {
            if (self)
                self->m_saving = false;
            // Leaving the screen drops the save with the other requests; that is no failure to report.
            if (error.kind == HTTPError::Kind::Cancelled)
                HUD::dismiss();
            else
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
    // Set only after the request has been issued, so the early returns above never leave the form
    // locked.
    m_saving = true;
    LVOrderForm::keepTask(m_dataTaskArray, task);
}
