#pragma once

#include "frame/LVViewController.h"
#include "works/authoring/QORAlbumDataStorage.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>

// A compact picker of an order's retouched photos (up to 20), presented over the arranging screens; it hands the
// ticked photos back through selectedImageItemsUrlString.
class QORSelectOrderViewController : public LVViewController,
                                     public CollectionViewDataSource,
                                     public CollectionViewDelegateFlowLayout,
                                     public QORAlbumStorageRequestProtocol
{
    Q_OBJECT
public:
    explicit QORSelectOrderViewController(QObject *parent = nullptr);
    ~QORSelectOrderViewController() override;

    QString oid() const { return m_oid; }
    void setOid(const QString &oid) { m_oid = oid; }
    // The ticked photos, in the order ticked.
    std::function<void(const QList<QORCloudPhotoCellModelPtr> &)> selectedImageItemsUrlString;
    QORAlbumDataStorage *storage() const { return m_storage; }

    CollectionView *collectionView() const { return m_collectionView; }
    QPushButton *dismissButton() const { return m_dismissButton; }
    QPushButton *ensureButton() const { return m_ensureButton; }
    QLabel *countLabel() const { return m_countLabel; }

    void _ensure();
    void _dismiss();

    void startRequestData(bool photos) override;
    void requestAlbumDataSuccessed(bool successed, const QString &message) override;
    void requestPhotoDataWithOrderId(const QJsonValue &orderId, bool successed, const QString &message) override;

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    // An item is its photo.
    QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                  IndexPath indexPath) override;

    static constexpr qint64 maximum = 20;
    static constexpr int headerHeight = 64;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void _reloadGrid();
    void _refreshCounter();

    QString m_oid;
    QORAlbumDataStorage *m_storage = nullptr;
    // The photos were handed back and the screen is closing: a second tap hands nothing more.
    bool m_ensured = false;
    QList<QORCloudPhotoCellModelPtr> m_items;
    QPointer<CollectionView> m_collectionView;
    QPointer<QPushButton> m_dismissButton;
    QPointer<QPushButton> m_ensureButton;
    QPointer<QLabel> m_countLabel;
};
