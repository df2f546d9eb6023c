#pragma once

#include "orders/LVOrderImageModel.h"
#include "platform/collectionview.h"
#include "platform/viewcontroller.h"

class QLabel;

// The photos of a list one at a time over the whole screen, paged sideways, with "n/m" above and the file name below.
// Any touch on a photo closes it.
class LVPhotoBrowseCollectionViewController : public ViewController,
                                              public CollectionViewDataSource,
                                              public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit LVPhotoBrowseCollectionViewController(CollectionViewFlowLayout *layout, QObject *parent = nullptr);
    ~LVPhotoBrowseCollectionViewController() override;

    QList<LVOrderImageModel> modelArray;

    CollectionView *collectionView();
    QLabel *totalLabel() const { return m_total; }
    QLabel *nameLabel() const { return m_name; }

    bool prefersStatusBarHidden() const override { return true; }

    // The page behind a photo that could not be loaded.
    static const QColor failedBackground;

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    bool shouldHighlightItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void layoutBars();

    // Owned here until the grid takes it; gone with the grid after that.
    QPointer<CollectionViewFlowLayout> m_layout;
    QPointer<CollectionView> m_collection;
    QWidget *m_top = nullptr;
    QWidget *m_bottom = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_name = nullptr;
};
