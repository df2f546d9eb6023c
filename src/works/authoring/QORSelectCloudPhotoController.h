#pragma once

#include "frame/LVViewController.h"
#include "platform/imageview.h"
#include "works/authoring/QORAlbumDataStorage.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QPushButton>

// The picker of photos on the server: the photographer's cloud albums, one album at a time, or with an order id the
// retouched photos of that order. Up to 20 photos are ticked; "全选" ticks a whole album or order up to that limit.
// It moves on to the preview or to arranging the new work.
class QORSelectCloudPhotoController : public LVViewController,
                                      public CollectionViewDataSource,
                                      public CollectionViewDelegateFlowLayout,
                                      public QORAlbumStorageRequestProtocol
{
    Q_OBJECT
public:
    explicit QORSelectCloudPhotoController(QObject *parent = nullptr);
    ~QORSelectCloudPhotoController() override;

    // The order whose retouched photos are shown; empty shows the cloud albums. Set before the view loads.
    QString oid() const { return m_oid; }
    void setOid(const QString &oid) { m_oid = oid; }
    QORAlbumDataStorage *storage() const { return m_storage; }

    // The views of the scene.
    CollectionView *collectionView() const { return m_collectionView; }
    TableView *albumListTableView() const { return m_albumListTableView; }
    QWidget *bottomBar() const { return m_bottomBar; }
    QPushButton *finishedButton() const { return m_finishedButton; }
    QPushButton *preViewButton() const { return m_preViewButton; }
    QLabel *selectedNumberLabel() const { return m_selectedNumberLabel; }
    QPushButton *selectAlbumBtn() const { return m_selectAlbumBtn; }
    BarButtonItem *selectAllItem() const { return m_selectAllItem; }
    // The album button's title: the album name, a blank and the open or closed arrow.
    QString albumButtonTitle() const { return m_albumTitle; }
    bool isAlbumListOpen() const;

    // Storage events.
    void startRequestData(bool photos) override;
    void requestAlbumDataSuccessed(bool successed, const QString &message) override;
    void requestPhotoDataWithOrderId(const QJsonValue &orderId, bool successed, const QString &message) override;

    // The grid.
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    // An item is its photo.
    QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                  IndexPath indexPath) override;

    void selectAlbum();

    static constexpr qint64 maximum = 20;
    static constexpr int bottomBarHeight = 49;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void _pop() override;
    bool shouldPerformSegue(const QString &identifier, QObject *sender) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

private:
    void _layout();
    void _reloadGrid();
    void _refreshCounter();
    void _setAlbumTitle(const QString &name = QString());
    void _selectAllPhoto();

    QString m_oid;
    QORAlbumDataStorage *m_storage = nullptr;
    QList<QORCloudPhotoCellModelPtr> m_items;
    QString m_albumTitle;
    int m_bottomBarHandle = 0;
    bool m_albumListOpen = false;
    // Albums whose photos failed to load since they were last opened, and albums whose photos are being asked for
    // (both by their order id as text): the grid reloads often, and each reload would ask again.
    QSet<QString> m_failedAlbums;
    QSet<QString> m_loadingAlbums;

    QPointer<CollectionView> m_collectionView;
    QPointer<TableView> m_albumListTableView;
    QPointer<QWidget> m_bottomBar;
    QPointer<QPushButton> m_finishedButton;
    QPointer<QPushButton> m_preViewButton;
    QPointer<ImageView> m_numBackgroundImageview;
    QPointer<QLabel> m_selectedNumberLabel;
    QPointer<QPushButton> m_selectAlbumBtn;
    QPointer<QLabel> m_selectAlbumLabel;
    QPointer<BarButtonItem> m_selectAllItem;
};
