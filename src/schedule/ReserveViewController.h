#pragma once

#include "platform/collectionview.h"
#include "platform/viewcontroller.h"
#include "schedule/CalendarDateModel.h"

#include <QColor>
#include <QPointer>

class ImageView;
#include <QLabel>

// One booked order in the strip: the customer's round avatar, the name on a coloured chip, the shooting time.
class ReserveCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int kWidth = 50;
    static constexpr int kHeight = 90;

    explicit ReserveCollectionViewCell(QWidget *parent = nullptr);
    ImageView *imageView() const { return m_imageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    void setChipColor(const QColor &color);
    QColor chipColor() const { return m_chipColor; }

private:
    ImageView *m_imageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QColor m_chipColor;
};

// The orders booked on one day as a horizontal row; tapping one opens its details.
class ReserveViewController : public ViewController,
                              public CollectionViewDataSource,
                              public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit ReserveViewController(QObject *parent = nullptr);
    ~ReserveViewController() override;

    QList<CalendarOrderInfoModel> orderModelArray() const { return m_orderModelArray; }
    void setOrderModelArray(const QList<CalendarOrderInfoModel> &orders) { m_orderModelArray = orders; }
    void setConfirmColor(const QColor &color) { m_confirmColor = color; }
    void setUnConfirmColor(const QColor &color) { m_unConfirmColor = color; }
    QColor confirmColor() const { return m_confirmColor; }
    QColor unConfirmColor() const { return m_unConfirmColor; }
    void reloadData();
    CollectionView *collectionView() const { return m_collectionView; }

    // The gap between neighbouring orders, and before the first, for n orders on a screen w wide: up to three
    // spread evenly, from four on three and a half show and the row scrolls.
    static qreal spacingFor(qreal w, qsizetype n);
    // "HH:mm" of a shooting time in the server's zone; empty for "00:00" (no time of day) and for what does not read.
    static QString shootingTime(const QString &executeTime);

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    // An item is its order (the id).
    QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                  IndexPath indexPath) override;
    EdgeInsets insetForSectionAtIndex(CollectionView *collectionView, CollectionViewLayout *layout,
                                      int section) override;
    qreal minimumLineSpacingForSectionAtIndex(CollectionView *collectionView, CollectionViewLayout *layout,
                                              int section) override;

protected:
    void loadView() override;

private:
    QPointer<CollectionView> m_collectionView;
    QList<CalendarOrderInfoModel> m_orderModelArray;
    QColor m_confirmColor;
    QColor m_unConfirmColor;
};
