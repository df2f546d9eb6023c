/*
 * KaPhotoGroupCell shows one album's poster beside a "name(count)" label. KaPhotoGroupView is its
 * own data source and delegate and fills m_groups from an asynchronous library enumeration.
 * Through KaPhotoGroupViewProtocol it tells the picker which album is chosen: the first one as
 * soon as the list arrives, then each tapped row. The picker is held as a weak QObject and cast to
 * the protocol on every use, so a destroyed or non-conforming delegate simply hears nothing.
 */
#include "works/authoring/KaPhotoGroupView.h"

#include "frame/LVViewController.h"
#include "platform/fonts.h"
#include "platform/notificationcenter.h"
#include "platform/window.h"

#include <QLabel>

// --- KaPhotoGroupCell ------------------------------------------------------------------------------------------------

KaPhotoGroupCell::KaPhotoGroupCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("cell"), parent)
{
    setBackgroundColor(LVColors::screenBackground);
    m_groupImageView = new ImageView(contentView());
    m_groupImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_groupTextLabel = new QLabel(contentView());
    m_groupTextLabel->setTextFormat(Qt::PlainText);
    m_groupTextLabel->setFont(Fonts::system(15));
}

void KaPhotoGroupCell::setAssetsGroup(const PhotoAlbum &group, PhotoAssetFilter filter)
{
    m_assetsGroup = group;
    // The poster is drawn at 78 points high, whatever its pixels.
    QImage poster = group.posterImage();
    // Example: a poster 156 pixels high gets ratio 2 and lays out 78 points high; its width
    // shrinks by the same ratio.
    if (!poster.isNull() && poster.height() > 0)
        poster.setDevicePixelRatio(poster.height() / 78.0);
    m_groupImageView->setImage(poster);
    m_groupTextLabel->setText(QStringLiteral("%1(%2)").arg(group.name()).arg(group.count(filter)));
    setAccessibleName(m_groupTextLabel->text());
}

void KaPhotoGroupCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_groupImageView->setGeometry(14, 5, 50, 50);
    // With the 60-point row the label sits at y 20, centred vertically; it runs from x 70 to the
    // screen's right edge.
    m_groupTextLabel->setGeometry(70, (height() - 20) / 2, Screen::width() - 70, 20);
}

// --- KaPhotoGroupView ------------------------------------------------------------------------------------------------

KaPhotoGroupView::KaPhotoGroupView(QWidget *parent)
    : TableView(Style::Plain, parent)
{
    setBackgroundColor(LVColors::screenBackground);
    setSeparatorStyle(SeparatorStyle::None);
    setTableFooterView(new QWidget);
    registerCellClass<KaPhotoGroupCell>(QStringLiteral("cell"));
    setDataSource(this);
    setDelegate(this);
}

KaPhotoGroupView::~KaPhotoGroupView()
{
    // The interface bases are destroyed before the TableView base, so the table is unhooked from
    // them while they are still whole.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

KaPhotoGroupViewProtocol *KaPhotoGroupView::protocol() const
{
    // Null when the delegate is gone or does not implement the protocol.
    return dynamic_cast<KaPhotoGroupViewProtocol *>(m_delegate.data());
}

void KaPhotoGroupView::setupGroup()
{
    // The old list is emptied at once, but the table reloads only when the albums arrive.
    m_groups.clear();
    // A newer call, or the view's destruction, makes any answer still pending from this call
    // return without touching the list.
    const quint64 generation = ++m_generation;
    QPointer<KaPhotoGroupView> self(this);
    PhotoLibrary::shared().enumerateAlbums(
        PhotoAlbumKindAll,
        [self, generation](const QList<PhotoAlbum> &albums) {
            if (!self || self->m_generation != generation)
                return;
            for (const PhotoAlbum &album : albums) {
                if (album.count(self->m_assetsFilter) < 1 && !self->m_showEmptyGroups)
                    continue;
                // Example: albums arriving as A, SavedPhotos, PhotoStream end up as SavedPhotos,
                // PhotoStream, A.
                if (album.kind() == PhotoAlbumKind::SavedPhotos)
                    self->m_groups.insert(0, album);
                else if (album.kind() == PhotoAlbumKind::PhotoStream && !self->m_groups.isEmpty())
                    self->m_groups.insert(1, album);
                else
                    self->m_groups.append(album);
            }
            // With no album to show, the picker is told nothing and the table is not reloaded.
            if (self->m_groups.isEmpty())
                return;
            // The picker hears of the first album before the rows are rebuilt.
            if (auto *p = self->protocol())
                p->didSelectGroup(self->m_groups.first());
            self->reloadData();
        },
        [self, generation](const QString &) {
            if (!self || self->m_generation != generation)
                return;
            // Access was refused; the null PhotoAlbum below tells the picker there is nothing to
            // show.
            NotificationCenter::defaultCenter().post(QStringLiteral("NotAllowedPhoto"));
            if (self)
                if (auto *p = self->protocol())
                    p->didSelectGroup(PhotoAlbum());
        });
}

int KaPhotoGroupView::numberOfRowsInSection(TableView *, int)
{
    return int(m_groups.size());
}

QVariant KaPhotoGroupView::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Keyed by the album's URL text, so rows stay matched to their albums across reloads; a row
    // out of range gets an invalid key.
    return indexPath.row >= 0 && indexPath.row < m_groups.size() ? QVariant(m_groups.at(indexPath.row).url().toString())
                                                                  : QVariant();
}

TableViewCell *KaPhotoGroupView::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("cell"), indexPath);
    // value() gives a default PhotoAlbum for a row out of range rather than failing.
    if (auto *groupCell = qobject_cast<KaPhotoGroupCell *>(cell))
        groupCell->setAssetsGroup(m_groups.value(indexPath.row), m_assetsFilter);
    return cell;
}

qreal KaPhotoGroupView::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return KaPhotoGroupCell::rowHeight;
}

void KaPhotoGroupView::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_groups.size())
        return;
    // The index is stored and the table reloaded before the picker is told.
    m_selectIndex = indexPath.row;
    reloadData();
    if (auto *p = protocol())
        p->didSelectGroup(m_groups.at(indexPath.row));
}
