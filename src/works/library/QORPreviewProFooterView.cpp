/*
 * Builds and fills the footer under a work preview from the data the preview passes in.
 * setDataDcit fills the counts, the favour colour and the author, setTopThreeArray fills the work
 * blocks, and setPraseUserList feeds the avatar grid, for which this view is its own data source
 * and delegate. _layout computes every frame and resizes the view to fit its content, and
 * resizeEvent runs _layout again. Taps on the favour button, the author block and the work blocks
 * go out through didSelectedItem. Tapping the grid's last collapsed cell expands the grid and
 * reports the added height through checkAllPraseUser.
 */
#include "works/library/QORPreviewProFooterView.h"

#include "frame/IsEmpty.h"
#include "frame/LVUserSession.h"
#include "frame/QORRoundImageView.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/labels.h"
#include "platform/viewcontroller.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "platform/numbers.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtMath>

namespace {

const QString kCellIdentifier = QStringLiteral("ProFooterCollectionViewCell");
constexpr char32_t kFavourGlyph = 0xE90F;
constexpr char32_t kFavouredFloatGlyph = 0xE999;
constexpr char32_t kWithdrawnFloatGlyph = 0xE99A;
const QColor kBorderColor{187, 187, 187};
const QColor kFloatFavouredColor{246, 98, 72};
const QColor kFloatWithdrawnColor{211, 211, 211};

constexpr int kCountsHeight = 90;
constexpr int kPraiseSide = 50;
constexpr int kGridTop = 100;
constexpr int kAuthorHeight = 60;
constexpr int kSpacing = 20;
constexpr int kMargin = 15;
constexpr int kTitleHeight = 24;
constexpr qint64 kMostAvatars = 5000;

void setBackground(QWidget *widget, const QColor &color)
{
    fillBackground(widget, color);
}

// A transparent button over a block, so the whole block answers a tap.
QPushButton *overlayButton(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setAccessibleName(name);
    return button;
}

} // namespace

QORPreviewProFooterView::QORPreviewProFooterView(int workCount, QWidget *parent)
    : QWidget(parent)
    , m_workCount(qBound(0, workCount, 3))
{
    // The order matters: the widgets read m_gap, the tap buttons need the blocks, and _layout
    // needs every widget.
    _initializeData();
    _initializeWidget();
    _addGesture();
    _layout();
}

int QORPreviewProFooterView::countForWidth(int screenWidth)
{
    // Example: 6 cells with 8-point gaps fill 6 x 32 + 5 x 8 = 232 points.
    if (screenWidth == 320)
        return 6;
    if (screenWidth == 375)
        return 7;
    return 8;
}

double QORPreviewProFooterView::gapForWidth(int screenWidth)
{
    if (screenWidth == 320)
        return 8.0;
    if (screenWidth == 375)
        return 71.0 / 6.0;
    return 10.75;
}

double QORPreviewProFooterView::spreadHeight(qint64 n, int perRow, double gap)
{
    // An empty list or a zero row length still keeps one avatar row of height.
    if (n <= 0 || perRow <= 0)
        return avatarSide;
    // Rounds up, so 20 avatars at 8 to a row make 3 rows, 3 x 32 + 2 x 10.75 = 117.5 points high.
    const qint64 rows = (n + perRow - 1) / perRow;
    return rows * double(avatarSide) + gap * double(rows - 1);
}

void QORPreviewProFooterView::_initializeData()
{
    m_count = countForWidth(Screen::width());
    m_gap = gapForWidth(Screen::width());
}

void QORPreviewProFooterView::_initializeWidget()
{
    setBackground(this, Qt::white);
    // The colour is read once and reused for the grid, the author block and that block's children.
    const QColor background = palette().color(QPalette::Window);

    m_countBackView = new QWidget(this);
    m_browseCountLabel = new QLabel(m_countBackView);
    m_browseCountLabel->setTextFormat(Qt::PlainText);
    m_browseCountLabel->setFont(Fonts::system(13));
    Labels::setTextColour(m_browseCountLabel, QColor(140, 140, 140));
    m_likeLabel = new QLabel(m_countBackView);
    m_likeLabel->setTextFormat(Qt::PlainText);
    m_likeLabel->setFont(Fonts::system(13));
    m_likeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Labels::setTextColour(m_likeLabel, QColor(140, 140, 140));
    m_browseCountLabel->setText(QStringLiteral("0次浏览"));
    m_likeLabel->setText(QStringLiteral("0人喜欢"));

    m_praiseButton = new QPushButton(Fonts::glyph(kFavourGlyph), m_countBackView);
    m_praiseButton->setFont(Fonts::icon(22));
    m_praiseButton->setFixedSize(kPraiseSide, kPraiseSide);
    m_praiseButton->setAccessibleName(QStringLiteral("喜欢"));
    m_praiseButton->setCursor(Qt::PointingHandCursor);
    // The button starts in the favoured colour until _reloadData sets it from the data.
    _setPraiseColor(favouredColor);
    connect(m_praiseButton, &QPushButton::clicked, this, [this] { _follow(); });

    m_layout = new CollectionViewFlowLayout;
    m_layout->setItemSize(QSizeF(avatarSide, avatarSide));
    m_layout->setMinimumLineSpacing(m_gap);
    m_layout->setMinimumInteritemSpacing(m_gap);
    m_layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // The grid starts horizontal, one row high; _spread turns it vertical.
    m_collectionView = new CollectionView(m_layout, this);
    ViewTags::setTag(m_collectionView, collectionViewTag);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->registerClass<CollectionViewCell>(kCellIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    setBackground(m_collectionView, background);

    m_middleBackView = new QWidget(this);
    m_middleBackView->setObjectName(QStringLiteral("middleBackView"));
    m_middleBackView->setAttribute(Qt::WA_StyledBackground, true);
    m_middleBackView->setStyleSheet(
        QStringLiteral("#middleBackView { background: %1; border: 0.5px solid %2; }")
            .arg(background.name(), kBorderColor.name()));
    m_headerImageView = new QORRoundImageView(m_middleBackView);
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->resize(40, 40);
    m_headerImageView->setCornerRadius(20);
    m_nickNameLabel = new QLabel(m_middleBackView);
    m_nickNameLabel->setTextFormat(Qt::PlainText);
    m_nickNameLabel->setFont(Fonts::system(15));
    m_productionCountLabel = new QLabel(m_middleBackView);
    m_productionCountLabel->setTextFormat(Qt::PlainText);
    m_productionCountLabel->setFont(Fonts::system(12));
    Labels::setTextColour(m_productionCountLabel, QColor(140, 140, 140));
    // Only the avatar, the name and the work count exist at this point, so the overlay button
    // added next keeps its transparent style.
    for (QWidget *sub : m_middleBackView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        setBackground(sub, background);
    m_authorButton = overlayButton(m_middleBackView, QStringLiteral("作者主页"));
    connect(m_authorButton, &QPushButton::clicked, this, [this] { _checkPhotoGrapher(); });

    // All three blocks are built for every count; only the first m_workCount show, and _addGesture
    // gives tap buttons to only those.
    for (int i = 0; i < 3; ++i) {
        auto *block = new QWidget(this);
        auto *cover = new ImageView(block);
        cover->setContentMode(ImageView::ContentMode::AspectFill);
        setBackground(cover, QColor(239, 239, 244));
        // Tags 1 and 2 are how _layout and _reloadTopWorkBlock find the cover and the title again.
        ViewTags::setTag(cover, 1);
        auto *title = new QLabel(block);
        title->setTextFormat(Qt::PlainText);
        title->setFont(Fonts::system(12));
        title->setAlignment(Qt::AlignCenter);
        ViewTags::setTag(title, 2);
        block->setVisible(i < m_workCount);
        m_blocks.append(block);
    }
}

void QORPreviewProFooterView::_addGesture()
{
    for (int i = 0; i < m_workCount; ++i) {
        QPushButton *button = overlayButton(m_blocks.at(i), QStringLiteral("作品%1").arg(i + 1));
        // Captures the index by value, so block i reports FirstTopWork + i.
        connect(button, &QPushButton::clicked, this, [this, i] { _topWork(i); });
        m_blockButtons.append(button);
    }
}

QWidget *QORPreviewProFooterView::topWorkBlock(int index) const
{
    return index >= 0 && index < m_blocks.size() ? m_blocks.at(index) : nullptr;
}

void QORPreviewProFooterView::_layout()
{
    // Before the view has a width, the screen width is used.
    const int w = width() > 0 ? width() : Screen::width();
    m_countBackView->setGeometry(0, 0, w, kCountsHeight);
    m_browseCountLabel->setGeometry(kMargin, 30, w / 2 - kPraiseSide / 2 - kMargin, 30);
    m_likeLabel->setGeometry(w / 2 + kPraiseSide / 2, 30, w / 2 - kPraiseSide / 2 - kMargin, 30);
    m_praiseButton->move(w / 2 - kPraiseSide / 2, 20);

    // The collapsed row is exactly count cells wide, so that the last cell is the "all" button at the right end.
    const int perRow = countForWidth(Screen::width());
    const double gridWidth = perRow * double(avatarSide) + (perRow - 1) * gapForWidth(Screen::width()) + 0.5;
    // Example at width 375: 7 x 32 + 6 x 71/6 + 0.5 = 295.5, so x = round(79.5 / 2) = 40 and the
    // width is 296.
    m_collectionView->setGeometry(qRound((w - gridWidth) / 2), kGridTop, qCeil(gridWidth), qCeil(m_gridHeight));

    // The author block sits below the grid, so expanding the grid pushes it and the blocks down.
    const int authorTop = kGridTop + qCeil(m_gridHeight) + kSpacing;
    m_middleBackView->setGeometry(kMargin, authorTop, w - 2 * kMargin, kAuthorHeight);
    m_headerImageView->move(10, 10);
    m_nickNameLabel->setGeometry(60, 10, w - 2 * kMargin - 70, 20);
    m_productionCountLabel->setGeometry(60, 32, w - 2 * kMargin - 70, 18);
    m_authorButton->setGeometry(m_middleBackView->rect());

    int bottom = authorTop + kAuthorHeight + kSpacing;
    if (m_workCount > 0) {
        // Example at width 375: (375 - 50) / 3 = 108 wide, with a cover 81 high and the block 105
        // high.
        const int blockWidth = (w - 2 * kMargin - 2 * 10) / 3;
        const int coverHeight = qRound(blockWidth * 0.75);
        for (int i = 0; i < m_blocks.size(); ++i) {
            QWidget *block = m_blocks.at(i);
            block->setGeometry(kMargin + i * (blockWidth + 10), bottom, blockWidth, coverHeight + kTitleHeight);
            ViewTags::viewWithTag(block, 1)->setGeometry(0, 0, blockWidth, coverHeight);
            ViewTags::viewWithTag(block, 2)->setGeometry(0, coverHeight, blockWidth, kTitleHeight);
            // Only blocks that have a tap button find one here; that button is stretched over the
            // whole block.
            for (QPushButton *button : block->findChildren<QPushButton *>())
                button->setGeometry(block->rect());
        }
        // Collapsed at width 375 with works, the view ends at 152 + 60 + 20 + 105 + 20 = 357;
        // without works it ends at 232.
        bottom += coverHeight + kTitleHeight + kSpacing;
    }
    // The resize re-enters _layout through resizeEvent; the second pass finds the size matching
    // and stops.
    if (height() != bottom || width() != w)
        resize(w, bottom);
}

void QORPreviewProFooterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layout();
}

void QORPreviewProFooterView::_topWork(int index)
{
    // No callback set means the tap does nothing.
    if (m_didSelectedItem)
        m_didSelectedItem(FirstTopWork + index);
}

void QORPreviewProFooterView::setDataDcit(const QVariantMap &dataDcit)
{
    m_dataDcit = dataDcit;
    _reloadData();
}

void QORPreviewProFooterView::_reloadData()
{
    m_browseCountLabel->setText(
        QStringLiteral("%1次浏览").arg(displayCountText(m_dataDcit.value(QStringLiteral("read_count")))));
    m_likeLabel->setText(
        QStringLiteral("%1人喜欢").arg(displayCountText(m_dataDcit.value(QStringLiteral("favor_count")))));
    // A favor value of 1 or more counts as favoured.
    _setPraiseColor(integerOrZeroOf(m_dataDcit.value(QStringLiteral("favor"))) >= 1 ? favouredColor : notFavouredColor);
    const QVariantMap author = m_dataDcit.value(QStringLiteral("author")).toMap();
    ImageLoader::shared().setImage(m_headerImageView, author.value(QStringLiteral("avatar_url")).toString());
    m_nickNameLabel->setText(author.value(QStringLiteral("user_name")).toString());
}

void QORPreviewProFooterView::setTopThreeArray(const QVariantList &topThreeArray)
{
    m_topThreeArray = topThreeArray;
    _reloadTopThreeData();
}

void QORPreviewProFooterView::_reloadTopThreeData()
{
    const qsizetype n = m_topThreeArray.size();
    // Zero entries or more than three leave the blocks as they are.
    if (n < 1 || n > 3)
        return;
    // Fills only the blocks that are both supplied and shown.
    for (int i = 0; i < n && i < m_workCount; ++i)
        _reloadTopWorkBlock(i);
}

void QORPreviewProFooterView::_reloadTopWorkBlock(int index)
{
    const QVariantMap work = m_topThreeArray.at(index).toMap();
    QWidget *block = m_blocks.at(index);
    // The casts rely on the tags given in _initializeWidget: 1 on the ImageView, 2 on the QLabel.
    auto *cover = static_cast<ImageView *>(ViewTags::viewWithTag(block, 1));
    auto *title = static_cast<QLabel *>(ViewTags::viewWithTag(block, 2));
    ImageLoader::shared().setImage(cover, work.value(QStringLiteral("cover_url")).toString());
    const QString text = work.value(QStringLiteral("title")).toString();
    title->setText(text);
    // An empty title keeps the numbered name given in _addGesture.
    if (index < m_blockButtons.size() && !text.isEmpty())
        m_blockButtons.at(index)->setAccessibleName(text);
}

void QORPreviewProFooterView::setAllWorkCount(qint64 allWorkCount)
{
    m_allWorkCount = allWorkCount;
    m_productionCountLabel->setText(QStringLiteral("%1部作品").arg(allWorkCount));
}

void QORPreviewProFooterView::_checkPhotoGrapher()
{
    if (m_didSelectedItem)
        m_didSelectedItem(Author);
}

void QORPreviewProFooterView::_setPraiseColor(const QColor &color)
{
    m_praiseColor = color;
    m_praiseButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                                 " border-radius: %2px; }")
                                      .arg(color.name())
                                      .arg(kPraiseSide / 2));
}

void QORPreviewProFooterView::_follow()
{
    // A user who is not signed in is sent to sign in, and neither the callback nor the button
    // changes.
    if (!LVUserSession::isSignIn()) {
        LVUserSession::signIn();
        return;
    }
    if (m_didSelectedItem)
        m_didSelectedItem(FavourToggled);

    // The label is corrected by the next reload; until then it follows the tap at once.
    // A label that shows no number (a count too large to hold) keeps showing none.
    const QString shown = m_likeLabel->text();
    bool numbered = false;
    // Drops the three-character suffix the label is built with; for example, a label showing 12
    // before that suffix parses to 12.
    qint64 count = shown.left(qMax<qsizetype>(0, shown.size() - 3)).toLongLong(&numbered);
    // Only favouredColor has a red of 250 or more (notFavouredColor has 230), so this branch is
    // the un-favour.
    if (m_praiseColor.red() >= 250) {
        // Never goes below zero, so 0 stays 0.
        count = qMax<qint64>(0, count - 1);
        _setPraiseColor(notFavouredColor);
        Bounce::play(m_praiseButton, Bounce::Kind::Pop);
        _floatGlyph(Fonts::glyph(kWithdrawnFloatGlyph), kFloatWithdrawnColor);
    } else {
        count = saturatingSum(count, 1);
        _setPraiseColor(favouredColor);
        Bounce::play(m_praiseButton, Bounce::Kind::Grow);
        _floatGlyph(Fonts::glyph(kFavouredFloatGlyph), kFloatFavouredColor);
    }
    if (numbered)
        m_likeLabel->setText(QStringLiteral("%1人喜欢").arg(count));
}

void QORPreviewProFooterView::_floatGlyph(const QString &glyph, const QColor &color)
{
    auto *label = new QLabel(glyph, this);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("floatingFavourGlyph"));
    label->setFont(Fonts::icon(30));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Labels::setTextColour(label, color);
    // The button's frame is relative to the counts view, so the counts view's position moves it
    // into this view; the glyph starts 10 points above the button's centre.
    const QPoint centre = m_praiseButton->geometry().center() + m_countBackView->pos() - QPoint(0, 10);
    label->setGeometry(centre.x() - 20, centre.y() - 20, 40, 40);
    label->show();
    ViewTransform *transform = ViewTransform::of(label);
    // The guard lets the end callback skip the deletion when the label is already gone.
    QPointer<QLabel> guard(label);
    Animations::animate(transform, "scale", 3.0, 500);
    Animations::animate(transform, "opacity", 0.0, 500);
    // All three animations last 500 ms, so the label grows to three times its size, fades out and
    // rises 30 points before it is deleted.
    Animations::animate(label, "pos", label->pos() - QPoint(0, 30), 500, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

// --- The avatar grid -------------------------------------------------------------------------------------------

void QORPreviewProFooterView::setPraseUserList(const QVariantList &praseUserList)
{
    m_praseUserList = praseUserList;
    // Only the grid reloads; its height changes only in _spread.
    m_collectionView->reloadData();
}

int QORPreviewProFooterView::numberOfItemsInSection(CollectionView *, int)
{
    // Collapsed, the row is exactly m_count cells, whatever the list length.
    if (!m_isCollectioViewSpread)
        return m_count;
    // Expanded, m_count is the clamped favour count from _spread, so the list can only add cells
    // beyond it.
    return int(qMax<qsizetype>(m_count, m_praseUserList.size()));
}

CollectionViewCell *QORPreviewProFooterView::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                    IndexPath indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCell(kCellIdentifier, indexPath);
    _configCell(cell, indexPath);
    return cell;
}

void QORPreviewProFooterView::_configCell(CollectionViewCell *cell, IndexPath indexPath)
{
    // Images go in as they are and the view's round corners cut them, as for the avatars the loader fills.
    auto *imageView = qobject_cast<ImageView *>(ViewTags::viewWithTag(cell->contentView(), avatarImageTag));
    if (!imageView) {
        imageView = new QORRoundImageView(cell->contentView());
        imageView->setContentMode(ImageView::ContentMode::AspectFill);
        imageView->setGeometry(0, 0, avatarSide, avatarSide);
        imageView->setCornerRadius(avatarSide / 2.0);
        ViewTags::setTag(imageView, avatarImageTag);
        imageView->show();
    }
    const int r = indexPath.item();
    // Only the last collapsed cell shows the "more" image; expanded, that index holds an avatar.
    if (!m_isCollectioViewSpread && r == m_count - 1) {
        // Each branch cancels any pending load before setting an image, so a load started for an
        // earlier use of the reused cell cannot replace it.
        ImageLoader::shared().cancel(imageView);
        imageView->setImage(Image::named(QStringLiteral("circleMore"), QSize(avatarSide, avatarSide)));
        cell->setAccessibleName(QStringLiteral("全部"));
        return;
    }
    cell->setAccessibleName(QString());
    if (r < m_praseUserList.size()) {
        const QVariant url = m_praseUserList.at(r).toMap().value(QStringLiteral("actor_avatar_url"));
        if (IsEmpty::isNonEmpty(url)) {
            _setCollectionViewCellImage(url.toString(), imageView);
            return;
        }
        ImageLoader::shared().cancel(imageView);
        // An entry without a URL cycles through 15 numbered images; index 16 gives 2.png.
        imageView->setImage(Image::named(QStringLiteral("%1.png").arg(r % 15 + 1)));
        return;
    }
    // Indexes past the list show the default header image.
    ImageLoader::shared().cancel(imageView);
    imageView->setImage(Image::named(QStringLiteral("defaultHeaderImage"), QSize(avatarSide, avatarSide)));
}

void QORPreviewProFooterView::_setCollectionViewCellImage(const QString &url, ImageView *imageView)
{
    ImageLoader &loader = ImageLoader::shared();
    // The disk lookup asks for device pixels: at scale 2 that is 64 x 64.
    const QSize pixels = QSize(avatarSide, avatarSide) * Screen::scale();
    QImage cached = loader.memoryImage(url);
    if (cached.isNull())
        cached = loader.diskImage(url, pixels);
    if (!cached.isNull()) {
        loader.cancel(imageView);
        imageView->setImage(cached);
        return;
    }
    // Neither cache has the image, so the loader shows the default header image until the download
    // arrives.
    loader.setImage(imageView, url, Image::named(QStringLiteral("defaultHeaderImage"), QSize(avatarSide, avatarSide)));
}

void QORPreviewProFooterView::didSelectItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    // Once expanded, taps on avatars do nothing.
    if (!m_isCollectioViewSpread && indexPath.item() == m_count - 1)
        _spread();
}

void QORPreviewProFooterView::_spread()
{
    // A count the server got wrong must not make a grid too tall to build.
    const qint64 n =
        qBound<qint64>(m_count, integerOrZeroOf(m_dataDcit.value(QStringLiteral("favor_count"))), kMostAvatars);
    const double h = spreadHeight(n, m_count, m_gap);
    // Example: 20 favours at 8 to a row give 117.5 points, so the grid grows 85.5 from its
    // 32-point row.
    const double grown = h - m_gridHeight;
    m_gridHeight = h;
    m_isCollectioViewSpread = true;
    // On a screen 667 points high, the gap between items in a row is halved.
    if (Screen::height() == 667)
        m_layout->setMinimumInteritemSpacing(m_gap / 2);
    m_layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Vertical);
    // From now on m_count is the number of cells, no longer the row length; _layout keeps the
    // width from countForWidth.
    m_count = int(n);
    // _layout runs before the reload so the grid already has its new height when its cells are
    // built.
    _layout();
    m_collectionView->reloadData();
    if (m_checkAllPraseUser)
        m_checkAllPraseUser(grown);
}
