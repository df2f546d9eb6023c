/*
 * A card that sums up one photo list of an order: a title chosen by kind, an "N张" count, an arrow
 * and up to three thumbnails. A tap pushes the full grid onto the navigation stack. The
 * LVOrderPhotoKind functions map kinds 0 to 2 to titles and HTTP requests, and build the thumbnail
 * and preview URLs from a photo's url. viewDidLoad finishes the header and starts the fetch.
 * handleReply stores the list and fills the count, the thumbnails or the empty state. layout runs
 * whenever the root is resized.
 */
#include "orders/LVSelectPhotoViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "orders/LVOrderBoxStyle.h"
#include "orders/LVSelectPhotoCollectionViewController.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/labels.h"
#include "platform/modelmapper.h"
#include "platform/navigationcontroller.h"
#include "platform/resizingview.h"
#include "platform/taprecognizer.h"
#include "platform/window.h"

#include <QJsonArray>

namespace {

// Drawn in the icon font by viewDidLoad.
constexpr char32_t kArrowGlyph = 0xE90D;
constexpr int kHeaderHeight = 40;
constexpr int kThumbGap = 2;

} // namespace

namespace LVOrderPhotoKind {

QString title(qint64 kind)
{
    // Only kinds 0 to 2 have a title; any other kind gives an empty string, which callers avoid by
    // checking isList first.
    switch (kind) {
    case 0:
        return QStringLiteral("原片");
    case 1:
        return QStringLiteral("选片");
    case 2:
        return QStringLiteral("精修片");
    default:
        return {};
    }
}

bool isList(qint64 kind)
{
    // Matches the cases that request can send.
    return kind >= 0 && kind <= 2;
}

// The return value tells whether a request was sent. Unsupported kinds return false and call
// neither callback. A transport error reaches failure with the HTTPError dropped, and a null
// failure is allowed.
bool request(qint64 kind, qint64 orderID, std::function<void(const QJsonValue &)> success,
             std::function<void()> failure)
{
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    auto failed = [failure](const HTTPError &) {
        if (failure)
            failure();
    };
    switch (kind) {
    case 0:
        manager->requestGetOrderOriginalImageListWithOrderID(orderID, std::move(success), failed);
        return true;
    case 1:
        manager->requestGetOrderOriginalSelectedImageListWithOrderID(orderID, std::move(success), failed);
        return true;
    case 2:
        manager->requestGetOrderDecoratedImageListWithOrderID(orderID, std::move(success), failed);
        return true;
    default:
        return false;
    }
}

QString thumbnailURL(const LVOrderImageModel &photo)
{
    // The grid and this card use the thumbnail style; the browser uses the preview style.
    return ImageLoader::withStyle(photo.url, QStringLiteral("-iosOrderPhotoThumb"));
}

QString previewURL(const LVOrderImageModel &photo)
{
    return ImageLoader::withStyle(photo.url, QStringLiteral("-iosOrderPhotoPreview"));
}

} // namespace LVOrderPhotoKind

LVSelectPhotoViewController::LVSelectPhotoViewController(QObject *parent)
    : ViewController(parent)
{
}

QList<LVOrderImageModel> LVSelectPhotoViewController::modelArray()
{
    // The same lazy mapping as the grid's: it stays empty until a reply is stored, then is cached
    // until the next reply.
    if (m_dataDic.isEmpty())
        return {};
    if (!m_models)
        m_models = ModelMapper::mapList<LVOrderImageModel>(m_dataDic.value(QStringLiteral("datas")));
    return *m_models;
}

void LVSelectPhotoViewController::loadView()
{
    auto *root = new ResizingView;
    root->setObjectName(QStringLiteral("LVSelectPhotoViewController"));
    root->setAccessibleName(QStringLiteral("查看照片"));
    LVOrderBoxStyle::fill(root, LVOrderBoxStyle::pageGrey);
    m_card = new QWidget(root);
    LVOrderBoxStyle::fill(m_card, Qt::white);
    // The title a card of no list keeps.
    m_title = Labels::make(m_card, QStringLiteral("照片"), Fonts::system(15), LVOrderBoxStyle::text);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_count = Labels::make(m_card, QString(), Fonts::system(13), LVOrderBoxStyle::caption);
    m_count->setObjectName(QStringLiteral("imageCountLabel"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_arrow = Labels::make(m_card, QString(), Fonts::system(14), LVOrderBoxStyle::caption);
    m_arrow->setObjectName(QStringLiteral("arrowLabel"));
    m_bottom = new QWidget(m_card);
    m_bottom->setObjectName(QStringLiteral("bottomView"));
    // There are always exactly three thumbnail places, named left to right.
    static const char *const names[] = {"leftImageView", "middleImageView", "rightImageView"};
    for (const char *name : names) {
        auto *thumb = new ImageView(m_bottom);
        thumb->setObjectName(QLatin1String(name));
        thumb->setContentMode(ImageView::ContentMode::AspectFill);
        LVOrderBoxStyle::fill(thumb, QColor(235, 235, 235));
        m_thumbs.append(thumb);
    }
    root->onResize = [this] { layout(); };
    // The root starts at screen width, with the height that heightForWidth gives for that width.
    root->resize(Screen::width(), heightForWidth(Screen::width()));
    setView(root);
}

void LVSelectPhotoViewController::layout()
{
    // Called while the view is being made as well: the root is the card's parent.
    QWidget *root = m_card->parentWidget();
    const int w = root->width();
    // The card starts LVOrderBoxStyle::gap below the top of the root, leaving the page grey above
    // it.
    m_card->setGeometry(0, LVOrderBoxStyle::gap, w, root->height() - LVOrderBoxStyle::gap);
    m_title->setGeometry(15, 0, w / 2, kHeaderHeight);
    // The arrow needs its final size from adjustSize in viewDidLoad, which is why viewDidLoad runs
    // layout again. It sits 15 from the right edge and is centred in the header.
    m_arrow->move(w - 15 - m_arrow->width(), (kHeaderHeight - m_arrow->height()) / 2);
    // The count fills the space from the middle of the card to 6 left of the arrow.
    m_count->setGeometry(w / 2, 0, m_arrow->x() - 6 - w / 2, kHeaderHeight);
    // Three squares need four 2-pixel gaps. For w = 375, side = 367 / 3 = 122, the thumbs start at
    // x = 2, 126 and 250, and the row is 124 high.
    const int side = (w - 8) / 3;
    m_bottom->setGeometry(0, kHeaderHeight, w, side + kThumbGap);
    for (int i = 0; i < m_thumbs.size(); ++i) {
        m_thumbs[i]->setGeometry(kThumbGap + i * (side + kThumbGap), 0, side, side);
        // Any "无" labels follow their thumbnail's size.
        for (QLabel *none : m_thumbs[i]->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            none->setGeometry(m_thumbs[i]->rect());
    }
}

void LVSelectPhotoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_arrow->setFont(Fonts::icon(14));
    m_arrow->setText(Fonts::glyph(kArrowGlyph));
    m_arrow->adjustSize();
    // Other kinds keep the "照片" title set in loadView.
    if (LVOrderPhotoKind::isList(status))
        m_title->setText(LVOrderPhotoKind::title(status));
    // A tap anywhere on the card opens the grid.
    auto *tap = new TapRecognizer(view());
    QPointer<LVSelectPhotoViewController> self(this);
    QObject::connect(tap, &TapRecognizer::tapped, this, [self] {
        if (self)
            self->openGrid();
    });
    layout();
    reloadData();
}

void LVSelectPhotoViewController::reloadData()
{
    // Until the reply arrives, modelArray returns this cached empty list even when older data is
    // stored, so taps open nothing in between.
    m_models = QList<LVOrderImageModel>();
    requestNetworkData();
}

void LVSelectPhotoViewController::requestNetworkData()
{
    QPointer<LVSelectPhotoViewController> self(this);
    LVOrderPhotoKind::request(
        status, orderID,
        [self](const QJsonValue &reply) {
            if (self)
                self->handleReply(reply);
        },
        [self] {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void LVSelectPhotoViewController::handleReply(const QJsonValue &reply)
{
    // A failed reply leaves the card as it was.
    if (!LVReply::isSuccess(reply)) {
        const QString message = LVReply::message(reply, QString());
        if (!message.isEmpty())
            HUD::showInfo(message);
        return;
    }
    m_dataDic = reply.toObject();
    // Clears the cache so modelArray maps the new reply.
    m_models.reset();
    const QList<LVOrderImageModel> photos = modelArray();
    m_count->setText(QStringLiteral("%1张").arg(photos.size()));
    for (ImageView *thumb : std::as_const(m_thumbs))
        qDeleteAll(thumb->findChildren<QLabel *>(QStringLiteral("noPhotoLabel"), Qt::FindDirectChildrenOnly));
    if (photos.isEmpty()) {
        // An empty original list (kind 0) shows "无" in each of the three places; an empty list of
        // any other kind hides the thumbnail row.
        if (status == 0) {
            for (ImageView *thumb : std::as_const(m_thumbs)) {
                auto *none = new QLabel(QStringLiteral("无"), thumb);
                none->setObjectName(QStringLiteral("noPhotoLabel"));
                none->setAlignment(Qt::AlignCenter);
                none->setGeometry(thumb->rect());
                none->show();
            }
        } else {
            m_bottom->hide();
        }
        return;
    }
    // Only the first min(3, n) thumbnails start a load; with 2 photos the third is not touched.
    for (int i = 0; i < 3 && i < photos.size(); ++i)
        ImageLoader::shared().setImage(m_thumbs[i], LVOrderPhotoKind::thumbnailURL(photos[i]));
}

void LVSelectPhotoViewController::openGrid()
{
    // A list that is empty or not loaded yet opens no grid.
    if (modelArray().isEmpty())
        return;
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *layout = new CollectionViewFlowLayout;
    // Four thumbnails to a row; for a width of 375 each side is 365 / 4 = 91.25.
    const qreal side = (Screen::width() - 10) / 4.0;
    layout->setItemSize(QSizeF(side, side));
    layout->setMinimumLineSpacing(2);
    layout->setMinimumInteritemSpacing(0);
    auto *grid = new LVSelectPhotoCollectionViewController(layout);
    grid->setTitle(m_title->text());
    // A negative status becomes a huge unsigned kind here, which getSelectPhotoData caps at 1000,
    // so no list is requested.
    grid->selectPhotoType = quint64(status);
    grid->orderID = orderID;
    navigation->pushViewController(grid, true);
}
