/*
 * Puts one widget into a graphics scene through a proxy and can turn the view a quarter clockwise.
 * Each resize gives the widget the view's size, width and height swapped when turned, and centres
 * the scene on it so it fills the view. Opacity and point mapping go through the proxy; without a
 * widget they fall back to full opacity and the origin.
 */
#include "platform/turnedview.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QResizeEvent>

TurnedView::TurnedView(QWidget *content, bool quarterTurned, QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_content(content)
    , m_turned(quarterTurned)
{
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignCenter);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setRenderHint(QPainter::TextAntialiasing);
    setStyleSheet(QStringLiteral("QGraphicsView{background:transparent;border:none;}"));
    viewport()->setAutoFillBackground(false);
    setBackgroundBrush(Qt::NoBrush);
    if (content) {
        m_proxy = m_scene->addWidget(content);
        m_proxy->setPos(0, 0);
    }
    if (m_turned) {
        QTransform turn;
        turn.rotate(90);
        setTransform(turn);
    }
}

TurnedView::~TurnedView() = default;

qreal TurnedView::contentOpacity() const
{
    return m_proxy ? m_proxy->opacity() : 1.0;
}

void TurnedView::setContentOpacity(qreal opacity)
{
    if (m_proxy)
        m_proxy->setOpacity(opacity);
}

QPoint TurnedView::mapFromContent(const QPointF &point) const
{
    if (!m_proxy)
        return {};
    // Content to scene through the proxy, then scene to view, so the turn is included.
    return mapFromScene(m_proxy->mapToScene(point));
}

void TurnedView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (!m_content)
        return;
    const QSize size = event->size();
    // Turned, a 400x800 view gives the widget 800x400, which the turn shows as 400x800.
    const QSize contentSize = m_turned ? size.transposed() : size;
    m_content->resize(contentSize);
    m_scene->setSceneRect(QRectF(QPointF(), QSizeF(contentSize)));
    // Centring on the content's middle lines it up with the view wherever the turn moves it.
    centerOn(QPointF(contentSize.width() / 2.0, contentSize.height() / 2.0));
}
