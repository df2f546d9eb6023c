#pragma once

#include "orders/LVOrderImageModel.h"
#include "platform/collectionview.h"
#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <optional>

// The whole of one photo list of an order, four thumbnails to a row; a photo opens the full-screen browser at it.
// It fetches the list itself each time it opens.
class LVSelectPhotoCollectionViewController : public ViewController,
                                              public CollectionViewDataSource,
                                              public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    // The grid takes the layout.
    explicit LVSelectPhotoCollectionViewController(CollectionViewFlowLayout *layout, QObject *parent = nullptr);
    ~LVSelectPhotoCollectionViewController() override;

    quint64 selectPhotoType = 0;
    qint64 orderID = 0;

    CollectionView *collectionView();
    QJsonObject dataDic() const { return m_dataDic; }
    QList<LVOrderImageModel> modelArray();

    void getSelectPhotoData(quint64 kind, qint64 orderID);

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    // An item is its photo (by its address).
    QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    bool shouldSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openBrowser(int item);

    // Owned here until the grid takes it; gone with the grid after that.
    QPointer<CollectionViewFlowLayout> m_layout;
    QPointer<CollectionView> m_collection;
    QJsonObject m_dataDic;
    std::optional<QList<LVOrderImageModel>> m_models;
};
