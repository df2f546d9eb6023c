/*
 * Shows one tab's orders as a table whose last row is always the add-order row, so the row count
 * is the order count plus one, and any row index at or past the order count means that row.
 * loadView builds the table with this controller as both its data source and its delegate.
 * viewDidLoad registers the two cell kinds, attaches the pull-to-refresh header whose action calls
 * refreshNetworkData, loads the state table and starts the first refresh. Orders arrive only
 * through setOrderArray. Cells are filled from them, a tapped order goes out through
 * selectedOrderDetails, and touching the add-order row pushes the new-order form.
 */
#include "orders/LVOrderManagementTableViewController.h"

#include "orders/LVEntryOrderInfoTableViewController.h"
#include "orders/LVOrderTableViewCell.h"
#include "orders/LVOrderTime.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/labels.h"
#include "platform/navigationcontroller.h"
#include "platform/refreshcontrol.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {

const QString kOrderCell = QStringLiteral("cell");
// Both the reuse identifier of the add-order cell and the key that keyForRowAtIndexPath gives that
// row.
const QString kAddOrderCell = QStringLiteral("lastCell");
constexpr char32_t kAddGlyph = 0xE9BE;
const QColor kAddOrderGrey = QColor::fromRgbF(0.549f, 0.549f, 0.549f);

// The add-order row's text: the add glyph of the icon font, two spaces and "添加新订单", centred, the glyph sitting a
// point lower than the text's baseline.
class AddOrderLabel : public QWidget
{
public:
    // The accessible name is the words alone, without the glyph that paintEvent draws before them.
    explicit AddOrderLabel(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("addOrderLabel"));
        setAccessibleName(text());
    }
    static QString text() { return QStringLiteral("添加新订单"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QFont glyphFont = Fonts::icon(13);
        const QFont textFont = Fonts::system(13);
        const QString glyph = Fonts::glyph(kAddGlyph);
        const QString rest = QStringLiteral("  ") + text();
        const QFontMetricsF glyphMetrics(glyphFont);
        const QFontMetricsF textMetrics(textFont);
        // Each part is measured in its own font, so the glyph and the text are centred together as
        // one run.
        const qreal total = glyphMetrics.horizontalAdvance(glyph) + textMetrics.horizontalAdvance(rest);
        // Centres the box from ascent to descent. For example, with a height of 43, ascent 12 and
        // descent 3 the baseline is 26, so the box spans 14 to 29 and its middle is 21.5, half of
        // 43.
        const qreal baseline = (height() + textMetrics.ascent() - textMetrics.descent()) / 2;
        qreal x = (width() - total) / 2;
        p.setPen(kAddOrderGrey);
        p.setFont(glyphFont);
        p.drawText(QPointF(x, baseline + 1), glyph);
        x += glyphMetrics.horizontalAdvance(glyph);
        p.setFont(textFont);
        p.drawText(QPointF(x, baseline), rest);
    }
};

} // namespace

LVOrderManagementTableViewController::LVOrderManagementTableViewController(TableView::Style style, QObject *parent)
    : ViewController(parent), m_style(style)
{
}

LVOrderManagementTableViewController::~LVOrderManagementTableViewController()
{
    // The table outlives nothing of ours: it must not ask a half-destroyed controller for rows.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

// m_table is set only in loadView, so view() is read first; a caller can then ask for the table
// before the view was shown.
TableView *LVOrderManagementTableViewController::tableView()
{
    view();
    return m_table;
}

void LVOrderManagementTableViewController::loadView()
{
    auto *table = new TableView(m_style);
    m_table = table;
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

void LVOrderManagementTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    TableView *table = m_table;
    EdgeInsets inset = table->contentInset();
    // Only the bottom inset changes, leaving room below the add-order row; the other insets keep
    // their values.
    inset.bottom = 26;
    table->setContentInset(inset);
    table->registerCellClass<LVOrderTableViewCell>(kOrderCell);
    // A plain Default cell; buildAddOrderCell adds its label and line later.
    table->registerCellFactory(kAddOrderCell, [] { return new TableViewCell(TableViewCell::Style::Default, kAddOrderCell); });
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(QColor::fromRgbF(0.937f, 0.937f, 0.957f));

    // The refresh action can fire after this controller is gone; it then does nothing, and the
    // header is not ended here.
    QPointer<LVOrderManagementTableViewController> self(this);
    RefreshHeader *header = RefreshHeader::attach(table, [self] {
        if (self && self->refreshNetworkData)
            self->refreshNetworkData(self, self->m_header);
    });
    header->setLastUpdatedTimeLabelHidden(true);
    header->setStateLabelHidden(true);
    m_header = header;
    // Loaded before the first refresh, so cells filled from its reply already find their state
    // titles.
    m_stateDic = OrderStateTable::load();
    // The first load: the header's action runs at once.
    header->beginRefreshing();
}

QString LVOrderManagementTableViewController::dealWithDateFromString(const QString &executeTime)
{
    return LVOrderTime::listDayText(executeTime);
}

QColor LVOrderManagementTableViewController::statusColor(qint64 state)
{
    return OrderState::awaitsPhotographer(state) ? QColor::fromRgbF(0.965f, 0.384f, 0.282f)
                                                 : QColor::fromRgbF(0.549f, 0.549f, 0.549f);
}

int LVOrderManagementTableViewController::numberOfRowsInSection(TableView *, int)
{
    // The extra row is the add-order row; with no orders, the table shows only that row.
    return int(m_orders.size()) + 1;
}

TableViewCell *LVOrderManagementTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (indexPath.row < m_orders.size()) {
        TableViewCell *cell = tableView->dequeueReusableCell(kOrderCell, indexPath);
        fillOrderCell(cell, m_orders.at(indexPath.row));
        return cell;
    }
    TableViewCell *cell = tableView->dequeueReusableCell(kAddOrderCell, indexPath);
    buildAddOrderCell(cell);
    return cell;
}

QVariant LVOrderManagementTableViewController::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    if (indexPath.row >= m_orders.size())
        return kAddOrderCell;
    return RowFocus::idKey(m_orders.at(indexPath.row).ID);
}

void LVOrderManagementTableViewController::fillOrderCell(TableViewCell *base, const LVOrderManagementModel &order)
{
    // A dequeued cell that is not an order cell is returned unfilled.
    auto *cell = qobject_cast<LVOrderTableViewCell *>(base);
    if (!cell)
        return;
    const QPixmap fallback = Image::named(QStringLiteral("defaultHeaderImage"), QSize(58, 58));
    QPointer<ImageView> icon = cell->iconImageView();
    // The fallback is used while the avatar loads and again if loading fails. The QPointer lets
    // the callback skip a cell that has since been destroyed.
    ImageLoader::shared().setImage(icon, order.avatar_url, fallback, [icon, fallback](const ImageLoadResult &result) {
        if (icon && !result.ok())
            icon->setImage(fallback);
    });
    cell->nameLabel()->setText(order.customerName);
    cell->ShotTypeLabel()->setText(order.series_name);
    cell->timeLabel()->setText(dealWithDateFromString(order.execute_time));
    QLabel *status = cell->statusLabel();
    // The title comes from the state table read in viewDidLoad; the colour comes from statusColor
    // for the same state code.
    status->setText(m_stateDic.entry(order.state).title());
    Labels::setTextColour(status, statusColor(order.state));
}

void LVOrderManagementTableViewController::buildAddOrderCell(TableViewCell *cell)
{
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    QWidget *content = cell->contentView();
    // A reused cell already holds its label and line, and this check keeps them from being added
    // again. The background and selection style above are still set on every call.
    if (content->findChild<AddOrderLabel *>())
        return;
    auto *label = new AddOrderLabel(content);
    auto *line = new QWidget(content);
    line->setAttribute(Qt::WA_StyledBackground);
    QColor lineColor = QColor::fromRgbF(0.42f, 0.42f, 0.42f);
    lineColor.setAlphaF(0.2f);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(lineColor.name(QColor::HexArgb)));
    // Both follow the content view's size.
    struct Follower : QObject
    {
        QWidget *label;
        QWidget *line;
        Follower(QWidget *content, QWidget *label, QWidget *line) : QObject(content), label(label), line(line) {}
        // Returns false, so the content view still gets its own resize. The label takes the height
        // minus 10, held at 0 or more, and the line takes the last pixel row: a content view 53
        // high gives a label 43 high and a line at y 52.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                auto *c = static_cast<QWidget *>(watched);
                label->setGeometry(0, 0, c->width(), qMax(0, c->height() - 10));
                line->setGeometry(0, c->height() - 1, c->width(), 1);
            }
            return false;
        }
    };
    // Parented to the content view, so it is deleted with it.
    auto *follower = new Follower(content, label, line);
    content->installEventFilter(follower);
    // Geometry is set once here because the filter only sees resizes that come later.
    label->setGeometry(0, 0, content->width(), qMax(0, content->height() - 10));
    line->setGeometry(0, content->height() - 1, content->width(), 1);
    label->show();
    line->show();
}

qreal LVOrderManagementTableViewController::heightForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Order rows and the add-order row have fixed heights; the boundary is the same order count
    // that numberOfRowsInSection uses.
    return indexPath.row < m_orders.size() ? orderRowHeight : addOrderRowHeight;
}

qreal LVOrderManagementTableViewController::heightForHeaderInSection(TableView *, int)
{
    return 10;
}

qreal LVOrderManagementTableViewController::heightForFooterInSection(TableView *, int)
{
    return 0;
}

// Opening the form here, from the highlight query, is what makes the add-order row react as the
// finger comes down rather than on release.
bool LVOrderManagementTableViewController::shouldHighlightRowAtIndexPath(TableView *, IndexPath indexPath)
{
    if (indexPath.row < m_orders.size())
        return true;
    // The add-order row opens the form as the finger comes down, and is never highlighted nor selected.
    pushNewOrderForm();
    return false;
}

void LVOrderManagementTableViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (indexPath.row < m_orders.size() && selectedOrderDetails) {
        // A copy: the callback may replace the rows.
        const LVOrderManagementModel order = m_orders.at(indexPath.row);
        selectedOrderDetails(order);
    }
    // Deselects without animation, so no row stays selected after the callback runs.
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, false);
}

// Does nothing when this tab is not inside a navigation controller. The reload callback is passed
// on as it is, so if it is unset, the form gets an unset one.
void LVOrderManagementTableViewController::pushNewOrderForm()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *form = new LVEntryOrderInfoTableViewController(TableView::Style::Grouped);
    form->enableOrderOpration = enableOrderOpration;
    navigation->pushViewController(form, true);
}
