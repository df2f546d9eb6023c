#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

// The bar that splits a work's H5 page views by the viewer's device: Android, iOS and other side by side from the
// left, each as wide as its share of the bar. The segments stay hidden until the bar is revealed; then they grow
// from their left edges to their widths together, in 0.7 s. Shares that are all 0 show a light grey bar instead.
class LVDevicesProfileView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal growth READ growth WRITE setGrowth)
public:
    explicit LVDevicesProfileView(QWidget *parent = nullptr);

    // Shares of 0 to 1; a share that is no number or below 0 counts 0, and the segments never reach past the bar.
    void setShares(double android, double iOS, double other);
    bool hasSegments() const { return !m_shares.isEmpty(); }
    bool isEmptyBar() const { return m_empty; }
    // The segments at their full widths, in the bar's coordinates, Android first.
    QList<QRectF> segmentRects() const;
    QList<QColor> segmentColors() const;

    // Hides the segments until reveal().
    void prepareSegments();
    void reveal();
    bool isRevealed() const { return m_revealed; }
    // How far the segments have grown, 0..1.
    qreal growth() const { return m_growth; }
    void setGrowth(qreal growth);

    static QColor emptyColor() { return QColor::fromRgbF(0.937f, 0.937f, 0.957f); }
    static constexpr int growMs = 700;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_shares;
    bool m_empty = false;
    bool m_revealed = false;
    qreal m_growth = 0;
};
