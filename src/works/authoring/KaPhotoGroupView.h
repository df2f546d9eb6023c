#pragma once

#include "platform/photolibrary.h"
#include "platform/tableview.h"

#include <QList>
#include <QPointer>

#include <QLabel>

// What the album list tells the picker.
class KaPhotoGroupViewProtocol
{
public:
    virtual ~KaPhotoGroupViewProtocol() = default;
    // An album was chosen (the first one once the albums are in); a null album when the library refused access.
    virtual void didSelectGroup(const PhotoAlbum &group) = 0;
};

// A row of the album list: the album's poster and "name(count)".
class KaPhotoGroupCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit KaPhotoGroupCell(QWidget *parent = nullptr);
    PhotoAlbum assetsGroup() const { return m_assetsGroup; }
    void setAssetsGroup(const PhotoAlbum &group, PhotoAssetFilter filter);
    ImageView *groupImageView() const { return m_groupImageView; }
    QLabel *groupTextLabel() const { return m_groupTextLabel; }

    static constexpr int rowHeight = 60;

protected:
    void layoutSubviews() override;

private:
    PhotoAlbum m_assetsGroup;
    ImageView *m_groupImageView = nullptr;
    QLabel *m_groupTextLabel = nullptr;
};

// The album list of the phone-library picker: the camera roll first, a photo stream second, the other albums in the
// library's order; albums without a matching photo are left out unless asked for.
class KaPhotoGroupView : public TableView, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit KaPhotoGroupView(QWidget *parent = nullptr);
    ~KaPhotoGroupView() override;

    // The picker; it must be a QObject that implements KaPhotoGroupViewProtocol. Held weakly.
    void setMyDelegate(QObject *delegate) { m_delegate = delegate; }
    PhotoAssetFilter assetsFilter() const { return m_assetsFilter; }
    void setAssetsFilter(PhotoAssetFilter filter) { m_assetsFilter = filter; }
    bool showEmptyGroups() const { return m_showEmptyGroups; }
    void setShowEmptyGroups(bool show) { m_showEmptyGroups = show; }
    qint64 selectIndex() const { return m_selectIndex; }
    QList<PhotoAlbum> groups() const { return m_groups; }

    // Reads the library's albums (the answer arrives later); a refusal posts "NotAllowedPhoto".
    void setupGroup();

    using TableView::cellForRowAtIndexPath;
    using TableView::numberOfRowsInSection;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its album of the library (by its address there).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

private:
    KaPhotoGroupViewProtocol *protocol() const;

    QPointer<QObject> m_delegate;
    PhotoAssetFilter m_assetsFilter = PhotoAssetFilter::AllPhotos;
    bool m_showEmptyGroups = false;
    qint64 m_selectIndex = 0;
    QList<PhotoAlbum> m_groups;
    quint64 m_generation = 0;
};
