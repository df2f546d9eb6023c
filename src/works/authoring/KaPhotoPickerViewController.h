#pragma once

#include "platform/photolibrary.h"
#include "platform/viewcontroller.h"
#include "works/authoring/KaPhotoGroupView.h"
#include "works/authoring/KaPhotoListView.h"
#include "works/authoring/QORAlbumDataStorage.h"

#include <QLabel>
#include <QPushButton>

#include <QPointer>
#include <functional>
#include <memory>

class KaPhotoPickerViewController;
class QORCreateProStorage;

// What the host of a picker hears; every callback is optional.
class KaPhotoPickerProtocol
{
public:
    virtual ~KaPhotoPickerProtocol() = default;
    // "完成" with enough photos: the assets in the order ticked (their models are in the picker's storage).
    virtual void photoPickerDidSelectAssets(KaPhotoPickerViewController *picker, const QList<PhotoAsset> &assets)
    {
        Q_UNUSED(picker);
        Q_UNUSED(assets);
    }
    virtual void photoPickerDidSelectAsset(KaPhotoPickerViewController *picker, const PhotoAsset &asset)
    {
        Q_UNUSED(picker);
        Q_UNUSED(asset);
    }
    virtual void photoPickerDidDeselectAsset(KaPhotoPickerViewController *picker, const PhotoAsset &asset)
    {
        Q_UNUSED(picker);
        Q_UNUSED(asset);
    }
    virtual void photoPickerTapAction(KaPhotoPickerViewController *picker) { Q_UNUSED(picker); }
    virtual void photoPickerDidCancel(KaPhotoPickerViewController *picker) { Q_UNUSED(picker); }
    virtual void photoPickerDidMaximum(KaPhotoPickerViewController *picker) { Q_UNUSED(picker); }
    virtual void photoPickerDidMinimum(KaPhotoPickerViewController *picker) { Q_UNUSED(picker); }
    virtual void photoPickerPreviewTapAction(KaPhotoPickerViewController *picker) { Q_UNUSED(picker); }
};

// The picker of photos from the phone's own library: its own 64-point bar ("取消", the album title with its arrow,
// "完成" with the counter), a four-column grid of one album's photos newest first, and the album list that slides
// down from under the bar. Photos are kept in the order they were ticked and handed to the delegate on "完成".
class KaPhotoPickerViewController : public ViewController, public KaPhotoGroupViewProtocol, public KaPhotoListProtocol
{
    Q_OBJECT
public:
    explicit KaPhotoPickerViewController(QObject *parent = nullptr);
    explicit KaPhotoPickerViewController(const QList<PhotoAsset> &selectedAssets, QObject *parent = nullptr);
    ~KaPhotoPickerViewController() override;

    // A picker of up to maximum photos from every album that has photos, any photo allowed.
    static KaPhotoPickerViewController *libraryPicker(qint64 maximum);
    // The photos picked in picker as models, none when there is no picker or no storage.
    static QList<QORCloudPhotoCellModelPtr> selectedPhotosOf(const KaPhotoPickerViewController *picker);

    // The delegate is kept alive by the picker (a helper that lives only through it); a screen that is its own
    // delegate passes itself without ownership.
    void setDelegate(std::shared_ptr<KaPhotoPickerProtocol> delegate) { m_delegate = std::move(delegate); }
    void setDelegate(KaPhotoPickerProtocol *delegate);
    KaPhotoPickerProtocol *delegate() const { return m_delegate.get(); }

    std::function<bool(const PhotoAsset &)> selectionFilter() const { return m_selectionFilter; }
    void setSelectionFilter(std::function<bool(const PhotoAsset &)> filter);
    PhotoAssetFilter assetsFilter() const { return m_assetsFilter; }
    void setAssetsFilter(PhotoAssetFilter filter) { m_assetsFilter = filter; }
    QList<PhotoAsset> indexPathsForSelectedItems() const { return *m_selection; }
    void setIndexPathsForSelectedItems(const QList<PhotoAsset> &assets);
    qint64 maximumNumberOfSelection() const { return m_maximum; }
    void setMaximumNumberOfSelection(qint64 maximum) { m_maximum = maximum; }
    qint64 minimumNumberOfSelection() const { return m_minimum; }
    void setMinimumNumberOfSelection(qint64 minimum) { m_minimum = minimum; }
    bool showEmptyGroups() const { return m_showEmptyGroups; }
    void setShowEmptyGroups(bool show) { m_showEmptyGroups = show; }
    bool multipleSelection() const { return m_multipleSelection; }
    void setMultipleSelection(bool multiple) { m_multipleSelection = multiple; }
    // The selection as photo models, built on "完成".
    QORAlbumDataStorage *storage() const { return m_storage; }
    void setStorage(QORAlbumDataStorage *storage);
    // The work the chosen photos go into; made on first use unless a host sets one.
    std::shared_ptr<QORCreateProStorage> dataStorage();
    void setDataStorage(std::shared_ptr<QORCreateProStorage> storage) { m_dataStorage = std::move(storage); }
    bool isNotAllowed() const { return m_isNotAllowed; }

    // Shows the current selection in the grid and the counter (after a host replaced it).
    void reloadData();
    // Ticks every photo of the album shown that may be ticked.
    void selectedAll();
    // Wraps the selection as models in the storage and tells the delegate to preview it.
    void _preview();

    // The views, for hosts and tests.
    QWidget *navBar() const { return m_navBar; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *selectTip() const { return m_selectTip; }
    QPushButton *okBtn() const { return m_okBtn; }
    KaPhotoGroupView *photoGroupView() const { return m_photoGroupView; }
    KaPhotoListView *photoListView() const { return m_photoListView; }
    QWidget *bgMaskView() const { return m_bgMaskView; }
    bool isGroupViewShowing() const;

    void didSelectGroup(const PhotoAlbum &group) override;
    void tapAction(const PhotoAsset &asset) override;

    static constexpr int barHeight = 64;
    static constexpr int groupViewHeight = 360;
    static constexpr int counterTag = 1448;
    static constexpr double finishDelay = 0.3;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class KaPhotoListView;
    void _buildBar();
    void _setCount(qint64 count);
    void _toggleGroupView();
    void _showGroupView();
    void _hideGroupView();
    void _layoutTitle();
    void _finish();
    void _cancel();
    void _notAllowed();
    void _wrapSelection();

    std::shared_ptr<KaPhotoPickerProtocol> m_delegate;
    std::function<bool(const PhotoAsset &)> m_selectionFilter;
    PhotoAssetFilter m_assetsFilter = PhotoAssetFilter::AllPhotos;
    KaPhotoListView::Selection m_selection;
    qint64 m_maximum = 2;
    qint64 m_minimum = 0;
    bool m_showEmptyGroups = false;
    bool m_multipleSelection = false;
    QPointer<QORAlbumDataStorage> m_storage;
    std::shared_ptr<QORCreateProStorage> m_dataStorage;
    bool m_isNotAllowed = false;
    // "完成" was tapped and its result is being handed on: a second tap would open a second screen.
    bool m_finishing = false;

    QPointer<QWidget> m_navBar;
    QPointer<QLabel> m_titleLabel;
    QPointer<QWidget> m_selectTip;
    QPointer<QPushButton> m_titleButton;
    QPointer<QPushButton> m_okBtn;
    QPointer<QPushButton> m_cancelBtn;
    QPointer<QLabel> m_counter;
    QPointer<QWidget> m_badge;
    QPointer<KaPhotoGroupView> m_photoGroupView;
    QPointer<KaPhotoListView> m_photoListView;
    QPointer<QWidget> m_bgMaskView;
    bool m_groupShowing = false;
};
