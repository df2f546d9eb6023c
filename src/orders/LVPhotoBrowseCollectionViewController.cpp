/*
 * Shows a list of order photos one per full-screen page, with translucent bars above and below the
 * photo. loadView builds a resizing root that holds the grid. viewDidLoad adds the two bars and
 * their labels. The root's resize hook calls layoutBars, which fits the grid to the root and keeps
 * the bars on top of it. Each cell is rebuilt with an image view that loads the photo's preview
 * URL, and building a cell also rewrites the bar texts. A press on any item dismisses the whole
 * controller.
 */
#include "orders/LVPhotoBrowseCollectionViewController.h"

#include "orders/LVOrderBoxStyle.h"
#include "orders/LVSelectPhotoViewController.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/labels.h"
#include "platform/resizingview.h"
#include "platform/window.h"

namespace {
const QString kCell = QStringLiteral("Cell");
constexpr int kTopBar = 64;
constexpr int kBottomBar = 49;
} // namespace

// Grey fill put behind a page's image view when its preview fails to load.
const QColor LVPhotoBrowseCollectionViewController::failedBackground = QColor::fromRgbF(0.847f, 0.847f, 0.882f);

LVPhotoBrowseCollectionViewController::LVPhotoBrowseCollectionViewController(CollectionViewFlowLayout *layout,
                                                                             QObject *parent)
    : ViewController(parent), m_layout(layout ? layout : new CollectionViewFlowLayout)
{
}

LVPhotoBrowseCollectionViewController::~LVPhotoBrowseCollectionViewController()
{
    // The grid is detached from this controller so that, if it lives on for a moment, it makes no
    // calls back into a destroyed data source or delegate.
    if (m_collection) {
        m_collection->setDataSource(nullptr);
        m_collection->setDelegate(nullptr);
    }
    // A layout with no parent was never taken by a grid, because the view never loaded, so it is
    // deleted here to avoid a leak.
    if (m_layout && !m_layout->parent())
        delete m_layout;
}

CollectionView *LVPhotoBrowseCollectionViewController::collectionView()
{
    // Touching view() forces loadView and viewDidLoad, so callers get the grid even before the
    // controller is shown.
    view();
    return m_collection;
}

void LVPhotoBrowseCollectionViewController::loadView()
{
    auto *root = new ResizingView;
    root->setObjectName(QStringLiteral("LVPhotoBrowseCollectionViewController"));
    LVOrderBoxStyle::fill(root, Qt::black);
    auto *grid = new CollectionView(m_layout, root);
    grid->setObjectName(QStringLiteral("collectionView"));
    grid->setDataSource(this);
    grid->setDelegate(this);
    m_collection = grid;
    // layoutBars tolerates running before viewDidLoad: it sizes the grid and returns early while
    // the bars don't exist yet.
    root->onResize = [this] { layoutBars(); };
    root->resize(Screen::size());
    setView(root);
}

void LVPhotoBrowseCollectionViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LVOrderBoxStyle::fill(m_collection, Qt::black);
    m_collection->registerClass<CollectionViewCell>(kCell);
    QWidget *root = view();
    const QColor bar(0, 0, 0, 128);
    m_top = new QWidget(root);
    LVOrderBoxStyle::fill(m_top, bar);
    m_bottom = new QWidget(root);
    LVOrderBoxStyle::fill(m_bottom, bar);
    // The bars only show text; touches go through them to the photo, which closes the browser.
    m_top->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bottom->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_total = Labels::make(m_top, QString(), Fonts::system(17), Qt::white);
    m_total->setObjectName(QStringLiteral("totalLabel"));
    m_total->setAlignment(Qt::AlignCenter);
    m_name = Labels::make(m_bottom, QString(), Fonts::system(15), Qt::white);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setAlignment(Qt::AlignCenter);
    // The bars exist from here on, so this pass places them as well as the grid.
    layoutBars();
}

void LVPhotoBrowseCollectionViewController::layoutBars()
{
    if (!m_collection)
        return;
    QWidget *root = m_collection->parentWidget();
    m_collection->setGeometry(root->rect());
    if (!m_top)
        return;
    m_top->setGeometry(0, 0, root->width(), kTopBar);
    m_bottom->setGeometry(0, root->height() - kBottomBar, root->width(), kBottomBar);
    m_total->setGeometry(m_top->rect());
    m_name->setGeometry(m_bottom->rect());
    // Raising keeps the bars above the grid even after the grid is re-laid out or restacked.
    m_top->raise();
    m_bottom->raise();
}

int LVPhotoBrowseCollectionViewController::numberOfItemsInSection(CollectionView *, int)
{
    return int(modelArray.size());
}

CollectionViewCell *LVPhotoBrowseCollectionViewController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                                 IndexPath indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCell(kCell, indexPath);
    const int k = indexPath.item();
    // An out-of-range item, or a failed dequeue, gets the cell back untouched.
    if (!cell || k < 0 || k >= modelArray.size())
        return cell;
    // A reused cell still holds the previous page's image view; deleting it first stops two photos
    // from stacking in one page.
    for (QWidget *old : cell->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    // A touch on the page closes the browser.
    cell->setAccessibleName(QStringLiteral("关闭照片"));
    auto *photo = new ImageView(cell->contentView());
    photo->setObjectName(QStringLiteral("browsePhoto"));
    photo->setContentMode(ImageView::ContentMode::AspectFit);
    // A cell not laid out yet has an empty content rect, so the photo falls back to the full
    // screen size.
    photo->setGeometry(cell->contentView()->rect().isEmpty() ? QRect(QPoint(), Screen::size())
                                                             : cell->contentView()->rect());
    photo->show();
    // The load can finish after the cell was reused and this view deleted; the guarded pointer is
    // then null and the failure fill is skipped.
    QPointer<ImageView> guard(photo);
    ImageLoader::shared().setImage(photo, LVOrderPhotoKind::previewURL(modelArray[k]),
                                   [guard](const ImageLoadResult &result) {
                                       if (guard && !result.ok())
                                           LVOrderBoxStyle::fill(guard, failedBackground);
                                   });
    // The bars name the page whose cell was built last.
    if (!m_name || !m_total)
        return cell;
    m_name->setText(modelArray[k].file_name);
    // For item k = 2 of 5 photos this reads "3/5".
    m_total->setText(QStringLiteral("%1/%2").arg(k + 1).arg(modelArray.size()));
    return cell;
}

bool LVPhotoBrowseCollectionViewController::shouldHighlightItemAtIndexPath(CollectionView *, IndexPath)
{
    // Any press dismisses the browser with animation; returning false keeps the item from showing
    // a highlight.
    dismissViewController(true);
    return false;
}
