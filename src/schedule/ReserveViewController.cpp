/*
 * Shows a horizontal strip of order cells, each with the customer's avatar, the name on a coloured
 * chip and the shooting time. The controller is the data source and delegate of the collection
 * view it creates. The owner supplies the order list and the two chip colours, then calls
 * reloadData. Gaps between cells come from spacingFor and depend on the number of orders. Tapping
 * a cell pushes that order's details screen, with a callback that redraws the strip.
 */
#include "schedule/ReserveViewController.h"

#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderTime.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/window.h"
#include "schedule/calendar/QDCalendar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kAvatar = 40;
constexpr int kChipHeight = 18;

} // namespace

ReserveCollectionViewCell::ReserveCollectionViewCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    m_imageView = new ImageView(this);
    // The avatar is centred in the cell's width; a corner radius of half its side makes it a
    // circle.
    m_imageView->setGeometry((kWidth - kAvatar) / 2, 0, kAvatar, kAvatar);
    m_imageView->setCornerRadius(kAvatar / 2.0);
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setGeometry(0, kAvatar + 8, kWidth, kChipHeight);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFont(Fonts::system(10));
    m_timeLabel = new QLabel(this);
    m_timeLabel->setTextFormat(Qt::PlainText);
    // The time sits 4 pixels below the name chip.
    m_timeLabel->setGeometry(0, kAvatar + 8 + kChipHeight + 4, kWidth, 14);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setFont(Fonts::system(10));
    m_timeLabel->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); background: transparent;"));
    // Only a starting colour: cellForItemAtIndexPath sets each filled cell's chip to the confirm
    // or unconfirm colour.
    setChipColor(QColor(250, 109, 54));
}

void ReserveCollectionViewCell::setChipColor(const QColor &color)
{
    m_chipColor = color;
    // Fully rounded ends: half the chip's height.
    m_nameLabel->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: %2px;")
                                   .arg(color.name())
                                   .arg(kChipHeight / 2));
}

ReserveViewController::ReserveViewController(QObject *parent)
    : ViewController(parent)
{
}

ReserveViewController::~ReserveViewController()
{
    // Detaches from the collection view so it cannot call back into a controller that is being
    // destroyed.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void ReserveViewController::loadView()
{
    auto *view = new QWidget;
    view->resize(Screen::width(), 106);
    auto *layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setItemSize(QSizeF(ReserveCollectionViewCell::kWidth, ReserveCollectionViewCell::kHeight));
    auto *grid = new CollectionView(layout, view);
    grid->setObjectName(QStringLiteral("reserveStrip"));
    grid->setAutoFillBackground(false);
    grid->registerClass<ReserveCollectionViewCell>(QStringLiteral("cell"));
    grid->setDataSource(this);
    grid->setDelegate(this);
    m_collectionView = grid;
    auto *pin = new QHBoxLayout(view);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->addWidget(grid);
    setView(view);
}

void ReserveViewController::reloadData()
{
    // view() makes sure the collection view exists before it is reloaded.
    view();
    m_collectionView->reloadData();
}

// With fewer than four orders, n cells 50 wide share the width with n + 1 equal gaps; for example,
// w 375 and n 2 give (375 - 100) / 3 ≈ 91.7. From four on, the gap is what remains when three and
// a half 50-wide cells and four gaps fill the width.
qreal ReserveViewController::spacingFor(qreal w, qsizetype n)
{
    if (n < 4)
        return (w - 50.0 * qreal(n)) / qreal(n + 1);
    return (w - 175.0) / 4.0;
}

QString ReserveViewController::shootingTime(const QString &executeTime)
{
    // The order's own reader: it also takes the milliseconds an order entered on the phone may carry.
    const QDateTime instant = LVOrderTime::parse(executeTime);
    if (!instant.isValid())
        return QString();
    const QString text = instant.toTimeZone(QDCalendar::timeZone()).toString(QStringLiteral("HH:mm"));
    // A midnight time is treated as no time given and shows nothing.
    return text == QStringLiteral("00:00") ? QString() : text;
}

int ReserveViewController::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    return int(m_orderModelArray.size());
}

QVariant ReserveViewController::keyForItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    // Items are identified by order ID; a row outside the list gets no key.
    return indexPath.row >= 0 && indexPath.row < m_orderModelArray.size()
               ? RowFocus::idKey(qint64(m_orderModelArray.at(indexPath.row).ID))
               : QVariant();
}

CollectionViewCell *ReserveViewController::cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    auto *cell = qobject_cast<ReserveCollectionViewCell *>(
        collectionView->dequeueReusableCell(QStringLiteral("cell"), indexPath));
    // Returns the cell unfilled when there is no order for the row or the cell is not of this
    // type.
    if (!cell || indexPath.row < 0 || indexPath.row >= m_orderModelArray.size())
        return cell;
    const CalendarOrderInfoModel &order = m_orderModelArray.at(indexPath.row);
    const QPixmap fallback = Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar));
    QPointer<ImageView> avatar = cell->imageView();
    // Loads the avatar from the order's URL and shows the default header image if loading fails.
    ImageLoader::shared().setImage(avatar, order.avatar_url, [avatar, fallback](const ImageLoadResult &result) {
        if (avatar && !result.ok())
            avatar->setImage(fallback);
    });
    cell->nameLabel()->setText(order.customer_name);
    cell->nameLabel()->setAccessibleName(order.customer_name);
    cell->timeLabel()->setText(shootingTime(order.execute_time));
    // These are the same two states that occupiesPlace leaves out.
    const bool awaiting = order.state == 3000 || order.state == 3001;
    cell->setChipColor(awaiting ? m_unConfirmColor : m_confirmColor);
    return cell;
}

void ReserveViewController::didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    Q_UNUSED(collectionView);
    if (indexPath.row < 0 || indexPath.row >= m_orderModelArray.size())
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *details = new LVOrderDetailsViewController;
    // The details screen receives the order ID as decimal text.
    details->setOrderID(QString::asprintf("%ld", long(m_orderModelArray.at(indexPath.row).ID)));
    QPointer<ReserveViewController> self(this);
    // After an operation on the details screen, the strip redraws from the list it already holds;
    // this controller does not refresh that list itself.
    details->enableOrderOpration = [self] {
        if (self)
            self->reloadData();
    };
    navigation->pushViewController(details, true);
}

QSizeF ReserveViewController::sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                                     IndexPath indexPath)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(indexPath);
    return QSizeF(ReserveCollectionViewCell::kWidth, ReserveCollectionViewCell::kHeight);
}

EdgeInsets ReserveViewController::insetForSectionAtIndex(CollectionView *collectionView, CollectionViewLayout *layout,
                                                         int section)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(section);
    // Top inset of 10; the left inset equals the gap between cells, so the first cell has the same
    // gap before it.
    return EdgeInsets{10, spacingFor(Screen::width(), m_orderModelArray.size()), 0, 0};
}

qreal ReserveViewController::minimumLineSpacingForSectionAtIndex(CollectionView *collectionView,
                                                                 CollectionViewLayout *layout, int section)
{
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(section);
    // In a horizontal flow, line spacing is the gap between columns, so this uses the same
    // spacingFor value as the left inset.
    return spacingFor(Screen::width(), m_orderModelArray.size());
}
