#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

class ImageView;
class TapRecognizer;

// Dims everything but a clear circle: black at 80 % over the view, the circle of transparentRadius around
// transparentCenterPoint left open.
class QORFillView : public QWidget
{
    Q_OBJECT
public:
    explicit QORFillView(QWidget *parent = nullptr);

    double transparentRadius() const { return m_transparentRadius; }
    void setTransparentRadius(double radius);
    QPointF transparentCenterPoint() const { return m_transparentCenterPoint; }
    void setTransparentCenterPoint(QPointF point);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_transparentRadius = 0;
    QPointF m_transparentCenterPoint;
};

// A first-use guide laid over a screen: the dimming with a spotlight on one control, a guide picture over it (moved
// 40 points down when the spotlight is in the lower part of the screen), and a tap anywhere that reports how far
// down the overlay it landed, as a share of its height.
class QORGuideView : public QWidget
{
    Q_OBJECT
public:
    QORGuideView(const QRect &frame, QPointF transparentCenter, double transparentRadius, QWidget *parent = nullptr);

    QORFillView *alphaView() const { return m_alphaView; }
    ImageView *imageView() const { return m_imageView; }
    double transparentRadius() const { return m_transparentRadius; }
    QPointF transparentCenterPoint() const { return m_transparentCenterPoint; }

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    std::function<void(double percent)> didTapWithViewPercent;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _customWidgetTransparentCenter(QPointF center, double radius);
    void _tap(QPointF location);
    void layoutViews();

    QPointer<QORFillView> m_alphaView;
    QPointer<ImageView> m_imageView;
    double m_transparentRadius = 0;
    QPointF m_transparentCenterPoint;
    QImage m_image;
};
