/*
 * Shows the photographer's works on two side-by-side pages of a paging scroll view: public works
 * on the left grid and all others on the right, with a segmented control in the bar that switches
 * pages. Each appearance fetches the work list again; _processingData splits it with isPublicWork
 * into two data sources, and sourceOf maps each grid back to its source for every data-source and
 * delegate call. Tapping a work pushes its preview, the header's button opens the home page, and
 * the add button offers a picker for a new work. On the first visit a help sheet and a full-screen
 * guide explain the screen; _showFirstVisitTips holds them back until nothing covers it, and
 * whether each has been shown is kept in user defaults.
 */
#include "works/library/QORProductionsManageController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/IsEmpty.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "frame/QORDescriptionView.h"
#include "frame/QOREnablePopScrollView.h"
#include "platform/keylayers.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/navigationcontroller.h"
#include "platform/segmentedcontrol.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "platform/numbers.h"
#include "profile/QORHomePageController.h"
#include "works/authoring/LVWorkCreateTool.h"
#include "works/authoring/QORProSelectPhotoPositionView.h"
#include "works/library/QORProCollectionReusableHeaderView.h"
#include "works/library/QORProManageCollectionViewCell.h"
#include "works/library/QORProPreviewController.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

LUMVANE_REGISTER_SCENE("ProductionsManage", "productsManageVC", QORProductionsManageController);

namespace {

const QString kCellIdentifier = QStringLiteral("ProductionsManageCell");
const QString kHeaderIdentifier = QStringLiteral("HeaderView");
const QColor kBackground{239, 239, 244};
const QColor kBrand{246, 98, 72};

QString helpText()
{
    return QStringLiteral("您可以在这里为每个客户生成电子作品，并分享给客户，让客户帮您在微信中传播。\n\n"
                          "电子相册分为图文和放映两种模式，可以分别分享到微信，并在分享后可查看每部作品在微信中的传播数据。\n\n"
                          "作品可选择公开或不公开。其中选择公开的客片会出现在您的个人主页中，便于用户了解您的更多信息；"
                          "而选择不公开的客片在个人主页中处于隐藏状态，但仍然可以分享给微信客户进行传播");
}

// The full-screen guide: swallows every touch and goes away on a tap.
class GuideView : public QLabel
{
public:
    // The near-opaque background and the centered pixmap cover whatever lies under the guide.
    explicit GuideView(QWidget *parent)
        : QLabel(parent)
    {
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("background: rgba(0,0,0,204);"));
        setAlignment(Qt::AlignCenter);
        setAccessibleName(QStringLiteral("电脑管理作品指引"));
    }
    void setTapped(std::function<void()> tapped) { m_tapped = std::move(tapped); }

protected:
    // Press and move events are accepted, so they stop at the guide and never reach the list
    // beneath it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_tapped) {
            // The callback is moved out and cleared before it runs, so a second release calls
            // nothing even if the first one is still fading the guide.
            auto tapped = std::move(m_tapped);
            m_tapped = nullptr;
            tapped();
        }
    }

private:
    std::function<void()> m_tapped;
};

// The guide fades out in 0.3 s and is removed; it takes no more taps meanwhile.
void fadeAway(const QPointer<QWidget> &guide)
{
    // A guide that is already fading carries an opacity effect, so a second tap or key press
    // returns here without starting a second fade.
    if (!guide || guide->graphicsEffect())
        return;
    // From here on, clicks pass through the guide to the screen while it fades.
    guide->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *fade = new QGraphicsOpacityEffect(guide);
    guide->setGraphicsEffect(fade);
    // The guide is deleted only after the opacity reaches 0; the QPointer check covers a guide
    // that was deleted with its parent first.
    Animations::animate(fade, "opacity", 0.0, 300, [guide] {
        if (guide)
            guide->deleteLater();
    });
}

} // namespace

QORProductionsManageController::QORProductionsManageController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("作品管理"));
}

// A work counts as public only when both fields are present and equal 1. Example: view_auth 1 with
// user_set_category 0, or a missing view_auth, puts the work on the private page.
bool QORProductionsManageController::isPublicWork(const QVariantMap &work)
{
    auto one = [&](const char *key) {
        const QVariant value = work.value(QString::fromLatin1(key));
        return !LVGlobalHelper::valueIsNull(value) && integerOrZeroOf(value) == 1;
    };
    return one("view_auth") && one("user_set_category");
}

// --- Building --------------------------------------------------------------------------------------------------

void QORProductionsManageController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
    // A fresh upload token now lets a new work start uploading at once.
    LVUserSession::requestQiNiuUploadToken();
    // The help explains the screen on its first load.
    m_firstHelpDue = !LVGlobalHelper::isShowTipView(QString::fromLatin1(kIsWorkManageShowTipView));
    _showFirstVisitTips();
}

void QORProductionsManageController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // The list is fetched again on every appearance, so works changed on a pushed screen show up
    // when the user comes back.
    _loadData();
}

void QORProductionsManageController::viewDidAppear(bool animated)
{
    LVViewController::viewDidAppear(animated);
    // The guide comes on the screen's first appearance.
    m_guideDue = !LVGlobalHelper::isShowPCManageGuideView();
    _showFirstVisitTips();
}

bool QORProductionsManageController::eventFilter(QObject *watched, QEvent *event)
{
    // The event filter is installed on the view in _customWidget, so every resize of the view lays
    // the pages out again.
    if (watched == view() && event->type() == QEvent::Resize)
        _layoutPages();
    // Whatever covered the screen has gone (or come): the first visit's tips may show now. They wait for the turn
    // after, once the going of the cover is done with.
    if (watched == view() && event->type() == QEvent::EnabledChange && (m_firstHelpDue || m_guideDue))
        Dispatch::main([this] { _showFirstVisitTips(); }, this);
    return LVViewController::eventFilter(watched, event);
}

// The first visit's help and guide explain this screen to the person looking at it. Something they have to answer
// first may lie over it: the share screen of a work just published stays over the list the publication comes back to,
// and the list comes afresh under it. The tips then wait until nothing lies over the screen, so that they never come
// over that screen: it keeps the taps, the keys and the screen reader until it is answered, and the tips show as on
// any first visit after it. Each flag is set when its tip shows.
void QORProductionsManageController::_showFirstVisitTips()
{
    // The method returns at once when neither tip is due, or when a cover or another screen lies
    // over this one; the flags stay set, and a later appearance or enabled change tries again.
    if ((!m_firstHelpDue && !m_guideDue) || !_nothingLiesOver())
        return;
    if (m_firstHelpDue) {
        m_firstHelpDue = false;
        // The help view is kept so that _nothingLiesOver can tell the screen's own help apart from
        // a foreign cover.
        m_firstHelp = _bulbAction();
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsWorkManageShowTipView));
    }
    // The guide comes once the screen has appeared, under the help if that shows.
    if (m_guideDue && view()->isVisible()) {
        m_guideDue = false;
        _showGuideMask();
        LVGlobalHelper::setUserDefaultsValue(QStringLiteral("YES"), QString::fromLatin1(kIsShowPCManageGuideView));
    }
}

bool QORProductionsManageController::_nothingLiesOver()
{
    QWidget *screen = view();
    // A view without a parent has not been placed in the navigation yet, so the covers are checked
    // on the navigation's view instead. Without a navigation controller there is nothing to check,
    // and the tips may show.
    if (!screen->parentWidget()) {
        // Loading, not placed yet: what lies over its navigation will lie over it.
        NavigationController *navigation = navigationController();
        screen = navigation ? navigation->view() : nullptr;
    } else if (!screen->isVisible()) {
        return false;   // another screen is on top; its next appearance brings the tips
    }
    if (!screen || !ModalCovers::isCovered(screen))
        return true;
    // The screen's own help lies over it as its guide comes: the guide goes under it.
    return m_firstHelp && m_firstHelp->isVisible();
}

// The pages follow the view's size: each grid fills its page but for a margin of 10 on either side.
void QORProductionsManageController::_layoutPages()
{
    if (!m_scrollView)
        return;
    const QRect bounds = view()->rect();
    // The current page is taken before the resize. Example: with a width of 375, an offset of 375
    // gives page 1, and that page stays in view at the new width.
    const int page = m_scrollView->contentOffset().x() >= bounds.width() / 2.0 ? 1 : 0;
    m_scrollView->setGeometry(bounds);
    m_scrollView->setContentSize(QSizeF(2 * bounds.width(), bounds.height()));
    m_scrollView->setContentOffset(QPointF(page * bounds.width(), 0));
    // Three gaps of 10 (left margin, between the items, right margin) leave two columns. Example:
    // a width of 375 gives items 172.5 wide and 172.5 / 0.90625 ≈ 190.3 high, which matches
    // _customCollectionViewWithIndex.
    const qreal itemWidth = (bounds.width() - 30) / 2.0;
    int index = 0;
    for (CollectionView *grid : {m_publicCollectionView.data(), m_privateCollectionView.data()}) {
        if (!grid)
            continue;
        grid->setGeometry(index * bounds.width() + 10, 0, bounds.width() - 20, bounds.height());
        if (auto *layout = qobject_cast<CollectionViewFlowLayout *>(grid->collectionViewLayout())) {
            layout->setItemSize(QSizeF(itemWidth, itemWidth / 0.90625));
            layout->setHeaderReferenceSize(QSizeF(grid->width(), 60));
        }
        // The empty label is kept centred as the grid resizes, with the same size and position
        // that showEmptyView gives it.
        if (QWidget *empty = ViewTags::viewWithTag(grid, emptyLabelTag)) {
            empty->resize(grid->width(), 20);
            empty->move(0, grid->height() / 2 - 64 - 10);
        }
        ++index;
    }
}

void QORProductionsManageController::_customWidget()
{
    QWidget *root = view();
    fillBackground(root, kBackground);
    _customNavigationItem();
    _customSegmentedControl();
    _customBackgroundScrollView();
    // The grids take their frames from the scroll view, so it has to be built first: the public
    // grid sits at x = 10 on the first page, and the private grid at w + 10 on the second.
    const int w = m_scrollView->width();
    const int h = m_scrollView->height();
    m_publicCollectionView = _customCollectionViewWithIndex(1, QRect(10, 0, w - 20, h));
    m_privateCollectionView = _customCollectionViewWithIndex(2, QRect(w + 10, 0, w - 20, h));
    // Both pages start with the empty label until the first load fills them.
    showEmptyView(m_publicCollectionView);
    showEmptyView(m_privateCollectionView);
    // The filter is installed last, so a resize can only lay out pages that already exist.
    root->installEventFilter(this);
}

void QORProductionsManageController::_customNavigationItem()
{
    auto *add = new QPushButton(QStringLiteral("┼"));
    add->setFixedSize(30, 44);
    add->setAccessibleName(QStringLiteral("新建作品"));
    add->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; font-size: 18px; }")
                           .arg(kBrand.name()));
    connect(add, &QPushButton::clicked, this, [this] { _addNewProduction(); });

    auto *bulb = new QPushButton(Fonts::glyph(bulbGlyph));
    bulb->setFixedSize(35, 44);
    bulb->setFont(Fonts::icon(18));
    bulb->setAccessibleName(QStringLiteral("作品管理说明"));
    bulb->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                       " text-align: right; }")
                            .arg(kBrand.name()));
    connect(bulb, &QPushButton::clicked, this, [this] { _bulbAction(); });
    // Both buttons go on the right of the bar, in this order.
    navigationItem()->setRightBarButtonItems({new BarButtonItem(add), new BarButtonItem(bulb)});
}

void QORProductionsManageController::_customSegmentedControl()
{
    m_segmentedControl = new SegmentedControl({QStringLiteral("公开"), QStringLiteral("非公开")});
    m_segmentedControl->resize(150, 30);
    m_segmentedControl->setTintColor(kBrand);
    m_segmentedControl->setSelectedSegmentIndex(0);
    connect(m_segmentedControl, &SegmentedControl::valueChanged, this, [this](int index) { _segmentAction(index); });
    navigationItem()->setTitleView(m_segmentedControl);
}

void QORProductionsManageController::_customBackgroundScrollView()
{
    // The content is two view widths wide, one page per grid; with paging on, a swipe always
    // settles on a whole page.
    m_scrollView = new QOREnablePopScrollView(view());
    m_scrollView->setGeometry(view()->rect());
    m_scrollView->setContentSize(QSizeF(2 * view()->width(), view()->height()));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setVerticalWheelMovesSideways(false);   // its two pages are grids, with gaps beside them
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    fillBackground(m_scrollView, kBackground);
    // The tag lets scrollViewDidEndDecelerating react only to this scroll view.
    ViewTags::setTag(m_scrollView, scrollViewTag);
    m_scrollView->setDelegate(this);
    m_scrollView->show();
}

CollectionView *QORProductionsManageController::_customCollectionViewWithIndex(int index, const QRect &frame)
{
    auto *layout = new CollectionViewFlowLayout;
    const qreal itemWidth = (m_scrollView->width() - 30) / 2.0;
    layout->setItemSize(QSizeF(itemWidth, itemWidth / 0.90625));
    layout->setMinimumLineSpacing(10);
    layout->setHeaderReferenceSize(QSizeF(frame.width(), 60));
    auto *grid = new CollectionView(layout, m_scrollView->contentView());
    grid->setGeometry(frame);
    // Index 1 builds the public grid and any other index the private one; the name is all that
    // differs between them.
    grid->setObjectName(index == 1 ? QStringLiteral("publicWorks") : QStringLiteral("privateWorks"));
    fillBackground(grid, kBackground);
    grid->setShowsHorizontalScrollIndicator(false);
    grid->setShowsVerticalScrollIndicator(false);
    grid->registerClass<QORProManageCollectionViewCell>(kCellIdentifier);
    grid->registerClass<QORProCollectionReusableHeaderView>(CollectionElementKindSectionHeader, kHeaderIdentifier);
    // Both grids share this controller as their data source and delegate, and sourceOf tells their
    // calls apart.
    grid->setDataSource(this);
    grid->setDelegate(this);
    grid->show();
    return grid;
}

// --- Loading ---------------------------------------------------------------------------------------------------

void QORProductionsManageController::_loadData()
{
    QPointer<QORProductionsManageController> self(this);
    QORHTTPSessionManager::defaultManager()->requestWorkListSuccessHandler(
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            // When the server refuses, its message is shown if there is one, and the lists keep
            // their current contents.
            if (reply.value(QStringLiteral("status")).toString() != QLatin1String("success")) {
                const QString message = reply.value(QStringLiteral("datas")).toString();
                if (IsEmpty::isNonEmpty(message))
                    HUD::showInfo(message);
                return;
            }
            self->_processingData(reply.value(QStringLiteral("datas")).toArray().toVariantList());
        },
        [self](const HTTPError &error) {
            // A cancelled request stays silent; any other error shows the network message.
            if (self && error.kind != HTTPError::Kind::Cancelled)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void QORProductionsManageController::_processingData(const QVariantList &works)
{
    // The two sources are rebuilt from scratch on each load, so a work that changed visibility
    // moves to the other page.
    m_publicDataSource.clear();
    m_privateDataSource.clear();
    for (const QVariant &entry : works) {
        // Anything but a work record is left out.
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap work = entry.toMap();
        (isPublicWork(work) ? m_publicDataSource : m_privateDataSource).append(work);
    }
    for (CollectionView *grid : {m_publicCollectionView.data(), m_privateCollectionView.data()}) {
        if (!grid)
            continue;
        grid->reloadData();
        // The empty label follows the new contents: it is added to a grid without works and
        // removed from a grid with works.
        if (sourceOf(grid).isEmpty())
            showEmptyView(grid);
        else
            hideEmptyView(grid);
    }
}

const QVariantList &QORProductionsManageController::sourceOf(CollectionView *grid) const
{
    // Any grid other than the public one, including a null one, is given the private source.
    return grid == m_publicCollectionView ? m_publicDataSource : m_privateDataSource;
}

void QORProductionsManageController::showEmptyView(CollectionView *grid)
{
    // The label is found by its tag, so calling this again does not add a second label.
    if (!grid || ViewTags::viewWithTag(grid, emptyLabelTag))
        return;
    auto *label = new QLabel(QStringLiteral("暂无数据"), grid);
    label->setTextFormat(Qt::PlainText);
    ViewTags::setTag(label, emptyLabelTag);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(140,140,140); font-size: 15px; background: transparent;"));
    label->resize(grid->width(), 20);
    label->move(0, grid->height() / 2 - 64 - 10);
    label->show();
    label->raise();
}

void QORProductionsManageController::hideEmptyView(CollectionView *grid)
{
    // Deleting a null result is a no-op, so a grid without a label is left unchanged.
    if (grid)
        delete ViewTags::viewWithTag(grid, emptyLabelTag);
}

// --- The grids -------------------------------------------------------------------------------------------------

int QORProductionsManageController::numberOfItemsInSection(CollectionView *collectionView, int)
{
    return int(sourceOf(collectionView).size());
}

QVariant QORProductionsManageController::keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    const QVariantList &source = sourceOf(collectionView);
    // An index outside the source gives a null key instead of reading past the end.
    return indexPath.item() >= 0 && indexPath.item() < source.size()
               ? RowFocus::idKey(QJsonValue::fromVariant(source.at(indexPath.item()).toMap().value(QStringLiteral("id"))))
               : QVariant();
}

CollectionViewCell *QORProductionsManageController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                          IndexPath indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCell(kCellIdentifier, indexPath);
    const QVariantList &source = sourceOf(collectionView);
    // The cell is only filled when it is a work cell and the index lies within the source;
    // otherwise it is returned as it was dequeued.
    if (auto *workCell = qobject_cast<QORProManageCollectionViewCell *>(cell);
        workCell && indexPath.item() >= 0 && indexPath.item() < source.size())
        workCell->setDataDict(source.at(indexPath.item()).toMap());
    return cell;
}

CollectionReusableView *QORProductionsManageController::viewForSupplementaryElementOfKind(
    CollectionView *collectionView, const QString &kind, IndexPath indexPath)
{
    if (kind != CollectionElementKindSectionHeader)
        return nullptr;
    auto *header = qobject_cast<QORProCollectionReusableHeaderView *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    if (!header)
        return nullptr;
    const QVariantList &source = sourceOf(collectionView);
    // The header is hidden when there are no works; otherwise it shows the count and the
    // photographer of the first work.
    header->setHidden(source.isEmpty());
    header->setTitle(QStringLiteral("%1个作品").arg(source.size()));
    const QVariantMap photographer =
        source.isEmpty() ? QVariantMap() : source.first().toMap().value(QStringLiteral("photographer")).toMap();
    const QVariant name = photographer.value(QStringLiteral("user_name"));
    header->setNickNameString(LVGlobalHelper::valueIsNull(name) ? QString() : name.toString());
    const QVariant avatar = photographer.value(QStringLiteral("avatar_url"));
    header->setHeaderImageUrlString(LVGlobalHelper::valueIsNull(avatar) ? QString() : avatar.toString());
    // A reused header keeps one action.
    header->headerButton()->disconnect(this);
    connect(header->headerButton(), &QPushButton::clicked, this, [this] { _checkPhotographer(); });
    return header;
}

QSizeF QORProductionsManageController::referenceSizeForHeaderInSection(CollectionView *collectionView,
                                                                      CollectionViewLayout *, int)
{
    // A page without works has no header.
    return sourceOf(collectionView).isEmpty() ? QSizeF() : QSizeF(collectionView->width(), 60);
}

void QORProductionsManageController::didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    const QVariantList &source = sourceOf(collectionView);
    NavigationController *navigation = navigationController();
    if (indexPath.item() < 0 || indexPath.item() >= source.size() || !navigation)
        return;
    const QVariantMap work = source.at(indexPath.item()).toMap();
    // Works opened from this list use the photographer's own details request, and the review state
    // comes from the work, or 0 when it has none.
    auto *preview = new QORProPreviewController;
    preview->setPid(work.value(QStringLiteral("id")).toString());
    preview->setIsVerify(integerOrZeroOf(work.value(QStringLiteral("isVerify"))));
    preview->setIsOrder_or_pro_Page(true);
    navigation->pushViewController(preview, true);
}

// --- Pages -----------------------------------------------------------------------------------------------------

void QORProductionsManageController::_segmentAction(int index)
{
    _anchorStatisticsWithIndex(index);
    if (m_scrollView)
        m_scrollView->setContentOffset(QPointF(index * Screen::width(), 0), true);
}

void QORProductionsManageController::_anchorStatisticsWithIndex(int index)
{
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(index == 0 ? AnchorOperationCode::WorksListPage0
                                                                        : AnchorOperationCode::WorksListPage1));
}

void QORProductionsManageController::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    // The grids' own scrolling also reaches this delegate; the tag check keeps it from moving the
    // segment. A screen width of 0 would make the division below meaningless.
    if (ViewTags::tag(scrollView) != scrollViewTag || !m_segmentedControl || Screen::width() <= 0)
        return;
    // The offset divided by the width is truncated to an integer. Example: an offset of 375 on a
    // 375-wide screen selects segment 1.
    m_segmentedControl->setSelectedSegmentIndex(int(scrollView->contentOffset().x() / Screen::width()));
}

// --- Actions ---------------------------------------------------------------------------------------------------

void QORProductionsManageController::_checkPhotographer()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *home = new QORHomePageController;
    // The home page is pushed without any photographer passed to it.
    home->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(home, true);
}

void QORProductionsManageController::_addNewProduction()
{
    auto *popup = new QORProSelectPhotoPositionView;
    // The popup is tagged before it shows, and its chosen tag comes back through
    // selectIndexReturn.
    ViewTags::setTag(popup, QORProSelectPhotoPositionView::popupTag);
    QPointer<QORProductionsManageController> self(this);
    popup->selectIndexReturn = [self](qint64 tag) {
        if (self)
            self->_addProductionWithType(tag);
    };
    popup->show();
}

void QORProductionsManageController::_addProductionWithType(qint64 type)
{
    // The works list keeps the tab bar under the picker it opens.
    if (type == 1 || type == 2)
        LVWorkCreateTool::createWorkWithPopupTag(type, false);
}

QORDescriptionView *QORProductionsManageController::_bulbAction()
{
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorksListHelp));
    auto *help = new QORDescriptionView;
    help->setTitle(QStringLiteral("作品管理"));
    help->setType(1);
    help->setDescriptionText(helpText());
    help->show();
    // The help is returned so that the first visit can keep it and check whether it is still
    // visible.
    return help;
}

void QORProductionsManageController::_showGuideMask()
{
    NavigationController *navigation = navigationController();
    // The guide is placed on the navigation's view, so it covers the navigation bar as well as the
    // list.
    QWidget *cover = navigation ? navigation->view() : view();
    // Its tap clears it whatever became of this screen; and it goes with the screen, should anything take the
    // screen away under it.
    auto *guide = new GuideView(cover);
    QPointer<QWidget> shown(guide);
    guide->setTapped([shown] { fadeAway(shown); });
    guide->setGeometry(cover->rect());
    guide->setPixmap(Image::named(QStringLiteral("proManageGuider"), cover->size()));
    guide->show();
    guide->raise();
    m_guideImageView = guide;
    // The guide is kept in m_guideImageView so that _removeGuideImageView can fade it out later.
    keepOverlayWhileShown(guide);
    // A key ends it as a tap anywhere does, and no key reaches the list under it meanwhile.
    KeyLayers::Keys keys;
    keys.confirm = [shown] { fadeAway(shown); };
    keys.cancel = keys.confirm;
    // Both confirm and cancel call the same fade, so either key closes the guide just as a tap
    // does.
    KeyLayers::holdWhileShown(guide, std::move(keys));
    // The navigation controller lifts its bar once the appearance has finished; the guide goes back over it then.
    Dispatch::main([guide] { guide->raise(); }, guide);
}

void QORProductionsManageController::_removeGuideImageView()
{
    // This fades the stored guide like a tap does, and does nothing when the guide is already gone
    // or fading.
    fadeAway(m_guideImageView);
}
