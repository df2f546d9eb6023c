/*
 * Shows the chosen photos one to a page, on black, in a horizontally paging grid. Each photo is
 * its own section holding a single item, so the section index picks the model shown. The scene and
 * its segue to proEditSelectedPH are registered during static initialisation. Unless the right
 * item is disabled before the view loads, 下一步 performs that segue, and prepareForSegue hands the
 * whole list to the destination under the property name "models".
 */
#include "works/authoring/QORPreviewCloudPhotoController.h"

#include "platform/background.h"
#include "platform/imageview.h"
#include "platform/lifecycle.h"
#include "platform/storyboard.h"
#include "works/authoring/ImageView+SelectSource.h"

#include <QDebug>

LUMVANE_REGISTER_SCENE("ProductionsManage", "proPreviewSelectedPH", QORPreviewCloudPhotoController);

namespace {

// Runs once during static initialisation, so the segue is known before any instance exists. The
// bool only holds the lambda's result.
const bool kSegue = [] {
    Storyboard::registerSegue(QStringLiteral("ProductionsManage"), QStringLiteral("proPreviewSelectedPH"),
                              QStringLiteral("previewSelectCloudPhotoToEdit"), QStringLiteral("proEditSelectedPH"));
    return true;
}();

// One page: the photo whole on black.
class PreviewCell : public CollectionViewCell
{
public:
    // Both the content view and the image view fill black, so the bands around an aspect-fit photo
    // stay black instead of showing the default window colour.
    explicit PreviewCell(QWidget *parent = nullptr)
        : CollectionViewCell(parent)
    {
        contentView()->setAutoFillBackground(true);
        QPalette palette = contentView()->palette();
        palette.setColor(QPalette::Window, Qt::black);
        contentView()->setPalette(palette);
        m_imageView = new ImageView(contentView());
        m_imageView->setAutoFillBackground(true);
        m_imageView->setPalette(palette);
        m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
        // The controller's public imageViewTag marks this view, so it can be found by its tag from
        // outside the cell.
        ViewTags::setTag(m_imageView, QORPreviewCloudPhotoController::imageViewTag);
    }
    ImageView *imageView() const { return m_imageView; }
    // Cleared on reuse, so a recycled page never shows the previous photo before its new source is
    // set.
    void prepareForReuse() override
    {
        CollectionViewCell::prepareForReuse();
        m_imageView->setImage(QImage());
    }

protected:
    // The image view is not in a layout, so it is sized by hand to the content view on every
    // resize.
    void resizeEvent(QResizeEvent *event) override
    {
        CollectionViewCell::resizeEvent(event);
        m_imageView->setGeometry(contentView()->rect());
    }

private:
    ImageView *m_imageView;
};

} // namespace

QORPreviewCloudPhotoController::QORPreviewCloudPhotoController(QObject *parent)
    : LVCollectionViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

QORPreviewCloudPhotoController::~QORPreviewCloudPhotoController()
{
    qCDebug(lcLifecycle, "QORPreviewCloudPhotoController dealloc");
}

void QORPreviewCloudPhotoController::viewDidLoad()
{
    LVCollectionViewController::viewDidLoad();
    setTitle(QStringLiteral("预览"));
    // The flag is read only here, so setDisAbleRightItem has effect only when it is called before
    // the view loads.
    if (!m_disAbleRightItem) {
        // The button's callback holds only a guarded pointer, so a tap after the controller is
        // gone does nothing.
        QPointer<QORPreviewCloudPhotoController> self(this);
        auto *next = new BarButtonItem(QStringLiteral("下一步"), [self] {
            if (self)
                self->_nextStep();
        });
        navigationItem()->setRightBarButtonItem(next);
    }
    CollectionView *grid = collectionView();
    // The layout is taken as a flow layout. Zero spacing, paging and an item size equal to the
    // view make each photo exactly one page.
    auto *layout = static_cast<CollectionViewFlowLayout *>(grid->collectionViewLayout());
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    grid->setPagingEnabled(true);
    grid->setShowsHorizontalScrollIndicator(false);
    fillBackground(grid, Qt::black);
    grid->registerClass(CollectionView::CellFactory([] { return new PreviewCell; }),
                        QStringLiteral("previewSelectedCloudCell"));
}

// One section per photo: with 3 photos there are 3 sections of 1 item each, and section 2 shows
// m_dataSource[2].
int QORPreviewCloudPhotoController::numberOfSectionsInCollectionView(CollectionView *)
{
    return int(m_dataSource.size());
}

int QORPreviewCloudPhotoController::numberOfItemsInSection(CollectionView *, int)
{
    return 1;
}

CollectionViewCell *QORPreviewCloudPhotoController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                         IndexPath indexPath)
{
    auto *cell = static_cast<PreviewCell *>(
        collectionView->dequeueReusableCell(QStringLiteral("previewSelectedCloudCell"), indexPath));
    // QList::value gives a default-constructed model for an out-of-range section instead of
    // failing.
    qor_setImageWithSource(cell->imageView(), m_dataSource.value(indexPath.section), false);
    return cell;
}

QSizeF QORPreviewCloudPhotoController::sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *,
                                                              IndexPath)
{
    // Each item is the collection view's full size, so with paging on a swipe moves exactly one
    // photo.
    return QSizeF(collectionView->size());
}

void QORPreviewCloudPhotoController::_nextStep()
{
    performSegue(QStringLiteral("previewSelectCloudPhotoToEdit"));
}

void QORPreviewCloudPhotoController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    LVCollectionViewController::prepareForSegue(segue, sender);
    // Only the edit segue gets the list, and the destination reads it through the property system
    // under "models".
    if (segue.destination && segue.identifier == QLatin1String("previewSelectCloudPhotoToEdit"))
        segue.destination->setProperty("models", QVariant::fromValue(m_dataSource));
}
