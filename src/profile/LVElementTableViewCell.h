#pragma once

#include "platform/tableview.h"
#include "profile/LVDiscoveryModels.h"

#include <QPointer>
#include <QWidget>

class ImageView;
class QLabel;
class QPushButton;
class ScrollView;

// Sizes of the plaza feed, from the main screen's width and height in points. The phone of 568 points' height scales
// the card and the section header with its width; every other phone keeps the design's sizes.
namespace LVElementLayout {
qreal rowHeight(int screenWidth, int screenHeight);            // 308, or W x 308 / 375 at a height of 568
qreal sectionHeaderHeight(int screenWidth, int screenHeight);  // 73, or W x 73 / 375 at a height of 568
qreal avatarRadius(int screenWidth, int screenHeight);         // 22.5, or 22.5 x W / 375 at a height of 568
inline constexpr qreal hotRowHeight = 182;
inline constexpr int hotCoverWidth = 167;
inline constexpr int hotCoverHeight = 114;
inline constexpr int hotCoverStep = 177;
inline constexpr int hotCoverTagBase = 100;
} // namespace LVElementLayout

// A latest work of the plaza as a card: the cover, the author's round avatar with a soft shadow over the cover's lower
// edge, the title, the views and the favours with a thumbs-up button that only turns over its own look (it sends
// nothing).
class LVElementTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit LVElementTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                                    QWidget *parent = nullptr);

    // Shows the work; the avatar's tag becomes the author's id.
    void setModel(const LVDiscoveryProductionListModel &model);
    LVDiscoveryProductionListModel model() const { return m_model; }

    ImageView *coverImageView() const { return m_coverImageView; }
    ImageView *iconImageView() const { return m_iconImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *eyeLabel() const { return m_eyeLabel; }
    QLabel *browseLabel() const { return m_browseLabel; }
    QPushButton *likeLabel() const { return m_likeButton; }
    QLabel *heatLabel() const { return m_heatLabel; }
    QWidget *baseView() const { return m_baseView; }
    QWidget *shadowView() const { return m_shadowView; }

protected:
    void layoutSubviews() override;

private:
    LVDiscoveryProductionListModel m_model;
    QWidget *m_baseView = nullptr;
    ImageView *m_coverImageView = nullptr;
    QWidget *m_shadowView = nullptr;
    ImageView *m_iconImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_eyeLabel = nullptr;
    QLabel *m_browseLabel = nullptr;
    QPushButton *m_likeButton = nullptr;
    QLabel *m_heatLabel = nullptr;
};

// The row of hot works: a title over a horizontal strip of covers that the feed fills.
class LVDiscoveryHotTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit LVDiscoveryHotTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                                         QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    ScrollView *scrollView() const { return m_scrollView; }

protected:
    void layoutSubviews() override;

private:
    QLabel *m_title = nullptr;
    ScrollView *m_scrollView = nullptr;
};

// The header of the latest works: a white band with the name drawn in a thin black box, wrapped to the box's width.
class LVElementHeaderFooterView : public QWidget
{
    Q_OBJECT
public:
    explicit LVElementHeaderFooterView(QWidget *parent = nullptr);

    QString categoryName() const { return m_categoryName; }
    void setCategoryName(const QString &name);
    qreal categoryNameX() const { return m_rect.x(); }
    void setCategoryNameX(qreal x);
    qreal categoryNameY() const { return m_rect.y(); }
    void setCategoryNameY(qreal y);
    qreal categoryNameWidth() const { return m_rect.width(); }
    void setCategoryNameWidth(qreal width);
    qreal categoryNameHeight() const { return m_rect.height(); }
    void setCategoryNameHeight(qreal height);
    QRectF nameRect() const { return m_rect; }
    // The lines the name breaks into inside its box.
    QStringList nameLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_categoryName;
    QRectF m_rect;
};
