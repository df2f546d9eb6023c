#pragma once

#include "frame/LVViewController.h"

#include <QPointer>
#include <QPushButton>

class ImageView;
class ScrollView;

// The guide of the task board that leads to a first work: a picture, a card that says what a work is for, and a
// button that opens the create-a-work popup.
class LVCreateWorkGuideController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVCreateWorkGuideController(QObject *parent = nullptr);

    ScrollView *scrollView() const { return m_scrollView; }
    ImageView *imageView() const { return m_imageView; }
    QWidget *bottomView() const { return m_bottomView; }
    QPushButton *attemptButton() const { return m_attemptButton; }

    // The shadow along the picture's and the card's edges, from white 0.608 at alpha 0.4 to clear.
    static constexpr int shadowThickness = 7;

protected:
    void viewDidLoad() override;

private:
    void _customInterface();
    void _customTopImageView();
    void _customBottomView();
    QWidget *_gradientLayer(const QRect &frame, QPointF startPoint, QPointF endPoint);
    void _attemptCreate();
    void _addNewProduction();

    QPointer<ScrollView> m_scrollView;
    QPointer<ImageView> m_imageView;
    QPointer<QWidget> m_bottomView;
    QPointer<QPushButton> m_attemptButton;
};

// A screen titled "水印签名" with nothing on it yet.
class LVWaterMarkViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVWaterMarkViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
