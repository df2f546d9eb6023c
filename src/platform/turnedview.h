#pragma once

#include <QGraphicsView>
#include <QPointer>

class QGraphicsProxyWidget;
class QGraphicsScene;

// Shows one widget filling this view, turned a quarter clockwise or not at all: turned, a view of w x h shows the
// widget at h x w, as a panel made for a phone held on its side. Painting and hit-testing follow the turn; the
// background is clear, so what lies below shows where the widget does not paint. contentOpacity fades the widget.
class TurnedView : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(qreal contentOpacity READ contentOpacity WRITE setContentOpacity)
public:
    TurnedView(QWidget *content, bool quarterTurned, QWidget *parent = nullptr);
    ~TurnedView() override;

    QWidget *content() const { return m_content; }
    QGraphicsProxyWidget *proxy() const { return m_proxy; }
    bool isQuarterTurned() const { return m_turned; }
    qreal contentOpacity() const;
    void setContentOpacity(qreal opacity);
    // Where a point of the content lies in this view's coordinates.
    QPoint mapFromContent(const QPointF &point) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QGraphicsScene *m_scene = nullptr;
    QPointer<QWidget> m_content;
    QGraphicsProxyWidget *m_proxy = nullptr;
    bool m_turned = false;
};
