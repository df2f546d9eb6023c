/*
 * Declares the preview scene. The photo list and the flag that hides 下一步 are plain setters meant
 * to be used before the view loads. The collection-view data-source methods are overridden so that
 * each photo becomes its own one-item section.
 */
#pragma once

#include "frame/LVViewController.h"
#include "works/authoring/QORCloudPhotoCellModel.h"

// A full-screen, horizontally paged preview of the chosen photos; "下一步" leads on to arranging the new work.
class QORPreviewCloudPhotoController : public LVCollectionViewController
{
    Q_OBJECT
public:
    explicit QORPreviewCloudPhotoController(QObject *parent = nullptr);
    ~QORPreviewCloudPhotoController() override;

    // Set before the view loads.
    QList<QORCloudPhotoCellModelPtr> dataSource() const { return m_dataSource; }
    void setDataSource(const QList<QORCloudPhotoCellModelPtr> &dataSource) { m_dataSource = dataSource; }
    bool disAbleRightItem() const { return m_disAbleRightItem; }
    // Set before viewDidLoad, this leaves the preview with no 下一步 button, so it cannot lead on.
    void setDisAbleRightItem(bool disable) { m_disAbleRightItem = disable; }

    int numberOfSectionsInCollectionView(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                  IndexPath indexPath) override;

    // Public so the bar button can call it; it only performs the segue to editing.
    void _nextStep();

    // Set by each page's cell on its image view.
    static constexpr int imageViewTag = 1639;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

private:
    // Handed whole to the next scene when leading on.
    QList<QORCloudPhotoCellModelPtr> m_dataSource;
    bool m_disAbleRightItem = false;
};
