#pragma once

#include "frame/LVViewController.h"
#include "frame/QOREnablePopScrollView.h"
#include "platform/collectionview.h"
#include "platform/segmentedcontrol.h"

#include <QPointer>
#include <QVariantList>

class QORDescriptionView;

// The photographer's works in two pages, switched with the segments in the navigation bar or by swiping: "公开"
// (shown on the home page) and "非公开" (all others), each a two-column grid headed by the photographer. A work opens
// its preview; "┼" starts a new work; the bulb explains the screen. The list reloads whenever the screen appears, so
// a work deleted, edited or made elsewhere shows at once.
class QORProductionsManageController : public LVViewController,
                                       public CollectionViewDataSource,
                                       public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    static constexpr int scrollViewTag = 1;
    static constexpr int emptyLabelTag = 1602;
    static constexpr char32_t bulbGlyph = 0xE916;

    explicit QORProductionsManageController(QObject *parent = nullptr);

    // Which page a work belongs on: public only with "view_auth" 1 and "user_set_category" 1.
    static bool isPublicWork(const QVariantMap &work);

    QVariantList publicDataSource() const { return m_publicDataSource; }
    QVariantList privateDataSource() const { return m_privateDataSource; }
    CollectionView *publicCollectionView() const { return m_publicCollectionView; }
    CollectionView *privateCollectionView() const { return m_privateCollectionView; }
    QOREnablePopScrollView *scrollView() const { return m_scrollView; }
    SegmentedControl *segmentedControl() const { return m_segmentedControl; }
    QWidget *guideImageView() const { return m_guideImageView; }

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    // An item is its work (the id).
    QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView, const QString &kind,
                                                              IndexPath indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    QSizeF referenceSizeForHeaderInSection(CollectionView *collectionView, CollectionViewLayout *layout,
                                           int section) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // The pages follow the view's size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _customWidget();
    void _customNavigationItem();
    void _customSegmentedControl();
    void _customBackgroundScrollView();
    CollectionView *_customCollectionViewWithIndex(int index, const QRect &frame);
    void _layoutPages();
    void _loadData();
    void _processingData(const QVariantList &works);
    void showEmptyView(CollectionView *grid);
    void hideEmptyView(CollectionView *grid);
    void _segmentAction(int index);
    void _anchorStatisticsWithIndex(int index);
    void _checkPhotographer();
    void _addNewProduction();
    void _addProductionWithType(qint64 type);
    QORDescriptionView *_bulbAction();
    void _showFirstVisitTips();
    bool _nothingLiesOver();
    void _showGuideMask();
    void _removeGuideImageView();
    const QVariantList &sourceOf(CollectionView *grid) const;

    QVariantList m_publicDataSource;
    QVariantList m_privateDataSource;
    QPointer<CollectionView> m_publicCollectionView;
    QPointer<CollectionView> m_privateCollectionView;
    QPointer<QOREnablePopScrollView> m_scrollView;
    QPointer<SegmentedControl> m_segmentedControl;
    QPointer<QWidget> m_guideImageView;
    // The first visit's tips not shown yet, and the help once it shows.
    bool m_firstHelpDue = false;
    bool m_guideDue = false;
    QPointer<QWidget> m_firstHelp;
};
