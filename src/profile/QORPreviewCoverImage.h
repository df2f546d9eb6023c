#pragma once

#include "platform/collectionview.h"

#include <QPointer>
#include <QVariantList>
#include <QWidget>

// The covers full screen on black, one page each, paged sideways: it starts on the cover that was tapped, fades in
// when it is put on the window and fades out and removes itself when tapped.
class QORPreviewCoverImage : public QWidget, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit QORPreviewCoverImage(QWidget *parent = nullptr);
    ~QORPreviewCoverImage() override;

    // The image shown first; set before dataSource.
    qint64 clickedIndex() const { return m_clickedIndex; }
    void setClickedIndex(qint64 index) { m_clickedIndex = index; }
    // URL texts, images or dictionaries with "url"; setting it builds the pager.
    QVariantList dataSource() const { return m_dataSource; }
    void setDataSource(const QVariantList &images);

    CollectionView *collectionView() const { return m_collectionView; }
    CollectionViewFlowLayout *layout() const { return m_layout; }
    // The page the pager rests on.
    qint64 currentIndex() const;

    static constexpr int imageViewTag = 1441;
    static constexpr int fadeMs = 300;

    int numberOfSectionsInCollectionView(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _showWithAnimation();
    void _removeSelf();

    QVariantList m_dataSource;
    qint64 m_clickedIndex = 0;
    QPointer<CollectionView> m_collectionView;
    CollectionViewFlowLayout *m_layout = nullptr;
    bool m_removing = false;
    bool m_shown = false;
};
