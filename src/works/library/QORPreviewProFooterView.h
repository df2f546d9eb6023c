#pragma once

#include "platform/collectionview.h"

#include <QColor>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class ImageView;
class QORRoundImageView;

// The table footer of the work preview: view and favour counts with the favour button, one row of the avatars of
// the users who favoured the work (expandable to all of them), the author with the number of works, and blocks for
// up to three of the author's top works. Taps are reported through didSelectedItem; the preview acts on them.
class QORPreviewProFooterView : public QWidget, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    // What didSelectedItem reports.
    enum Item { FavourToggled = 2, Author = 3, FirstTopWork = 4, SecondTopWork = 5, ThirdTopWork = 6 };
    static constexpr int avatarSide = 32;
    static constexpr int collectionViewTag = 1011;
    static constexpr int avatarImageTag = 1611;
    static inline const QColor favouredColor{250, 140, 123};
    static inline const QColor notFavouredColor{230, 230, 230};

    // The layout for workCount top works (0 to 3; other numbers are taken as the nearest of them), with taps wired
    // on that many blocks.
    explicit QORPreviewProFooterView(int workCount, QWidget *parent = nullptr);

    int workCount() const { return m_workCount; }
    QString pid() const { return m_pid; }
    void setPid(const QString &pid) { m_pid = pid; }
    QVariantMap dataDcit() const { return m_dataDcit; }
    void setDataDcit(const QVariantMap &dataDcit);
    QVariantList topThreeArray() const { return m_topThreeArray; }
    void setTopThreeArray(const QVariantList &topThreeArray);
    QVariantList praseUserList() const { return m_praseUserList; }
    void setPraseUserList(const QVariantList &praseUserList);
    qint64 allWorkCount() const { return m_allWorkCount; }
    void setAllWorkCount(qint64 allWorkCount);
    void setDidSelectedItem(std::function<void(int)> callback) { m_didSelectedItem = std::move(callback); }
    void setCheckAllPraseUser(std::function<void(qreal)> callback) { m_checkAllPraseUser = std::move(callback); }

    int count() const { return m_count; }
    double gap() const { return m_gap; }
    bool isCollectioViewSpread() const { return m_isCollectioViewSpread; }
    // Avatar cells and spacing of one collapsed row at a screen width.
    static int countForWidth(int screenWidth);
    static double gapForWidth(int screenWidth);
    // The expanded grid's height for n avatars at perRow to a row.
    static double spreadHeight(qint64 n, int perRow, double gap);

    QPushButton *praiseButton() const { return m_praiseButton; }
    QColor praiseButtonColor() const { return m_praiseColor; }
    QLabel *browseCountLabel() const { return m_browseCountLabel; }
    QLabel *likeLabel() const { return m_likeLabel; }
    QLabel *nickNameLabel() const { return m_nickNameLabel; }
    QLabel *productionCountLabel() const { return m_productionCountLabel; }
    QORRoundImageView *headerImageView() const { return m_headerImageView; }
    QWidget *middleBackView() const { return m_middleBackView; }
    CollectionView *collectionView() const { return m_collectionView; }
    // The blocks of the top works (all three exist; only the layout's first workCount show).
    QWidget *topWorkBlock(int index) const;

    // The grid.
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;

private:
    void resizeEvent(QResizeEvent *event) override;
    void _initializeData();
    void _initializeWidget();
    void _addGesture();
    void _layout();
    void _topWork(int index);
    void _reloadData();
    void _reloadTopThreeData();
    void _reloadTopWorkBlock(int index);
    void _follow();
    void _checkPhotoGrapher();
    void _floatGlyph(const QString &glyph, const QColor &color);
    void _setPraiseColor(const QColor &color);
    void _configCell(CollectionViewCell *cell, IndexPath indexPath);
    void _setCollectionViewCellImage(const QString &url, ImageView *imageView);
    void _spread();

    int m_workCount = 0;
    QString m_pid;
    QVariantMap m_dataDcit;
    QVariantList m_topThreeArray;
    QVariantList m_praseUserList;
    qint64 m_allWorkCount = 0;
    std::function<void(int)> m_didSelectedItem;
    std::function<void(qreal)> m_checkAllPraseUser;
    int m_count = 8;
    double m_gap = 10.75;
    bool m_isCollectioViewSpread = false;
    double m_gridHeight = avatarSide;
    QColor m_praiseColor = notFavouredColor;

    QWidget *m_countBackView = nullptr;
    QLabel *m_browseCountLabel = nullptr;
    QPushButton *m_praiseButton = nullptr;
    QLabel *m_likeLabel = nullptr;
    CollectionViewFlowLayout *m_layout = nullptr;
    CollectionView *m_collectionView = nullptr;
    QWidget *m_middleBackView = nullptr;
    QORRoundImageView *m_headerImageView = nullptr;
    QLabel *m_nickNameLabel = nullptr;
    QLabel *m_productionCountLabel = nullptr;
    QPushButton *m_authorButton = nullptr;
    QList<QWidget *> m_blocks;
    QList<QPushButton *> m_blockButtons;
};
