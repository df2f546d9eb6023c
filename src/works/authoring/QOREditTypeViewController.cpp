/*
 * Shows either five fixed shooting-duration texts or the server's categories in a table, marks the
 * row matching defaultSelectIndex with one shared check label, and, on the first valid tap, hands
 * the chosen value and name to didSelectedItem and pops itself. The type field must be set before
 * the view loads, since viewDidLoad picks the list from it. Categories arrive asynchronously, so
 * the marked row is recomputed when they land. For an existing work with modifyObject 1, a chosen
 * category is also sent to QORWorkQuickSave.
 */
#include "works/authoring/QOREditTypeViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "works/authoring/QORWorkQuickSave.h"

LUMVANE_REGISTER_SCENE("QOREditSet", "editToSelectedType", QOREditTypeViewController);

namespace {
const QString kCellIdentifier = QStringLiteral("QOREditTypeViewCell");
constexpr int kRowHeight = 50;
} // namespace

QOREditTypeViewController::QOREditTypeViewController(QObject *parent)
    : LVTableViewController(parent)
{
}

// Rebuilt on every call from the helper's texts for ids 0 to 4; rowCount, _rowOfValue and
// cellForRowAtIndexPath each call it.
QStringList QOREditTypeViewController::durations()
{
    QStringList texts;
    for (qint64 i = 0; i < 5; ++i)
        texts.append(LVGlobalHelper::workTimeStringWithWorkId(i));
    return texts;
}

void QOREditTypeViewController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    TableView *table = tableView();
    table->setEstimatedRowHeight(kRowHeight);
    table->setTableFooterView(new QWidget);
    table->registerCellFactory(kCellIdentifier, [] {
        auto *cell = new TableViewCell(TableViewCell::Style::Default, kCellIdentifier);
        cell->textLabel()->setFont(Fonts::system(15));
        return cell;
    });
    if (type == DurationList) {
        setTitle(QStringLiteral("拍摄时长"));
        // Durations are local, so the check can be placed at once; categories must wait for
        // _setCategories.
        m_markedRow = _rowOfValue(defaultSelectIndex);
        table->reloadData();
    } else {
        _loadCategories();
    }
}

void QOREditTypeViewController::_loadCategories()
{
    HUD::show();
    QPointer<QOREditTypeViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requesetServerCategoryListSuccessHandler(
        [self](const QJsonValue &reply) {
            // The spinner is the application's, not this screen's: it stops even when the list was left meanwhile.
            if (!self) {
                HUD::dismiss();
                return;
            }
            if (LVReply::isSuccess(reply)) {
                HUD::dismiss();
                self->setTitle(QStringLiteral("选择分类"));
                self->_setCategories(ModelMapper::mapList<QORCategoryModel>(reply[QStringLiteral("datas")]));
            } else {
                // A failed reply leaves the title unset and the list empty, showing the server's
                // message or the fallback text.
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
            }
        },
        [self](const HTTPError &) {
            // Dismissed before the self check, so the spinner stops even after the screen is gone.
            HUD::dismiss();
            if (!self)
                return;
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void QOREditTypeViewController::_setCategories(const QList<QORCategoryModel> &categories)
{
    m_categories = categories;
    // The value is an id, not a row: with defaultSelectIndex 7, the check goes to the row whose
    // category ID is 7, wherever it sits.
    m_markedRow = _rowOfValue(defaultSelectIndex);
    tableView()->reloadData();
}

int QOREditTypeViewController::_rowOfValue(qint64 value) const
{
    if (value == -1)
        return -1;
    // A duration's value is its index: 3 marks row 3, while 5 or more marks nothing, since there
    // are five texts.
    if (type == DurationList)
        return value >= 0 && value < durations().size() ? int(value) : -1;
    // The category whose id is the value, wherever the server lists it.
    for (int row = 0; row < m_categories.size(); ++row)
        if (m_categories.at(row).ID == value)
            return row;
    return -1;
}

int QOREditTypeViewController::rowCount() const
{
    return type == DurationList ? int(durations().size()) : int(m_categories.size());
}

QLabel *QOREditTypeViewController::rightLabel()
{
    if (!m_rightLabel) {
        // One label serves the whole table; _placeCheck moves it between cells by reparenting.
        m_rightLabel = new QLabel(Fonts::glyph(checkGlyph));
        m_rightLabel->setTextFormat(Qt::PlainText);
        m_rightLabel->setObjectName(QStringLiteral("checkMark"));
        m_rightLabel->setAccessibleName(QStringLiteral("已选"));
        m_rightLabel->setFont(Fonts::icon(16));
        m_rightLabel->setAlignment(Qt::AlignCenter);
        m_rightLabel->setStyleSheet(QStringLiteral("color:rgb(246,98,72);background:transparent;"));
        // It belongs to the screen until a row takes it.
        m_rightLabel->setParent(view());
        m_rightLabel->hide();
    }
    return m_rightLabel;
}

void QOREditTypeViewController::_placeCheck(TableViewCell *cell, int row)
{
    QLabel *check = rightLabel();
    if (row == m_markedRow && m_markedRow >= 0) {
        check->setParent(cell->contentView());
        // Sits 35 points from the screen's right edge and spans the full row height.
        check->setGeometry(Screen::width() - 35, 0, 20, kRowHeight);
        check->show();
        check->raise();
    } else if (check->parentWidget() == cell->contentView()) {
        // A reused cell that carried the check now shows another row.
        check->hide();
    }
}

int QOREditTypeViewController::numberOfRowsInSection(TableView *, int)
{
    return rowCount();
}

QVariant QOREditTypeViewController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Duration rows carry no key.
    if (type == DurationList)
        return {};
    return indexPath.row >= 0 && indexPath.row < m_categories.size() ? RowFocus::idKey(m_categories.at(indexPath.row).ID)
                                                                      : QVariant();
}

TableViewCell *QOREditTypeViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(kCellIdentifier, indexPath);
    const int row = indexPath.row;
    const QString text = type == DurationList ? durations().value(row) : m_categories.value(row).name;
    cell->textLabel()->setText(text);
    cell->setAccessibleName(text);
    _placeCheck(cell, row);
    return cell;
}

qreal QOREditTypeViewController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return kRowHeight;
}

void QOREditTypeViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    const int row = indexPath.row;
    // Out-of-range rows and every tap after the first are ignored.
    if (m_chosen || row < 0 || row >= rowCount())
        return;
    // One choice per opening: the screen is already on its way out.
    m_chosen = true;
    m_markedRow = row;
    if (TableViewCell *cell = tableView->cellForRowAtIndexPath(indexPath))
        _placeCheck(cell, row);
    tableView->deselectRowAtIndexPath(indexPath, true);

    // A duration on an existing work keeps the row index as its value and its text as its name;
    // otherwise both come from m_categories at that row.
    qint64 value = row;
    QString name;
    if (type == DurationList && !isCreateNewProduct) {
        name = durations().value(row);
    } else {
        const QORCategoryModel category = m_categories.value(row);
        value = category.ID;
        name = category.name;
    }
    // Sends the work's id with the chosen category as cid, without waiting for the reply before
    // closing.
    if (!isCreateNewProduct && modifyObject == 1 && type != DurationList) {
        HUD::show();
        QORWorkQuickSave::send(QJsonObject{{QStringLiteral("id"), pid}, {QStringLiteral("cid"), value}});
    }
    // The handler runs before the pop, while the screen is still on the stack.
    if (didSelectedItem)
        didSelectedItem(type, value, name);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
