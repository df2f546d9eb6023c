/*
 * Hosts a layer tree in a graphics view. The constructor builds a scene holding one item that
 * paints the root layer, and makes the viewport the root's host; the destructor undoes that.
 * setStageSize keeps the item, the scene rect and the root layer's bounds at one size, with the
 * root centred. Widgets added later stack above the item with rising z values. The view transform
 * turns the stage on screen, while renderStage paints the scene directly and so leaves that
 * transform out.
 */
#include "platform/layerstage.h"

#include <QGraphicsItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPainter>

// Paints the root layer; its extent is the stage.
class LayerStage::Item : public QGraphicsItem
{
public:
    explicit Item(LayerPtr root) : m_root(std::move(root)) {}

    void setSize(const QSizeF &size)
    {
        // Must come before m_size changes so the scene drops its cached bounding rect; otherwise a
        // resize leaves stale areas on screen.
        prepareGeometryChange();
        m_size = size;
    }
    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Clips the root's painting to the stage, so layers reaching beyond it are not drawn.
        painter->setClipRect(boundingRect(), Qt::IntersectClip);
        m_root->render(painter);
    }

private:
    LayerPtr m_root;
    QSizeF m_size;
};

LayerStage::LayerStage(QWidget *parent)
    : QGraphicsView(parent)
    , m_root(Layer::create())
    , m_scene(new QGraphicsScene(this))
    , m_item(new Item(m_root))
{
    setScene(m_scene);
    m_scene->addItem(m_item);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(Qt::black);
    m_scene->setBackgroundBrush(Qt::black);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setAlignment(Qt::AlignCenter);
    // The whole stage moves at once: painting it all is cheaper than working out what changed.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setOptimizationFlags(QGraphicsView::DontSavePainterState);
    m_root->setHost(viewport());
}

LayerStage::~LayerStage()
{
    // Clears the host so the root layer keeps no pointer to the viewport once the view is gone.
    m_root->setHost(nullptr);
}

void LayerStage::setStageSize(const QSizeF &size)
{
    m_stageSize = size;
    m_item->setSize(size);
    m_scene->setSceneRect(QRectF(QPointF(), size));
    m_root->setBounds(QRectF(QPointF(), size));
    // The root's position is the stage's centre: (200, 150) for a 400 x 300 stage.
    m_root->setPosition(QPointF(size.width() / 2, size.height() / 2));
}

QGraphicsProxyWidget *LayerStage::addWidget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QGraphicsProxyWidget *proxy = m_scene->addWidget(widget);
    proxy->setPos(0, 0);
    // The item keeps the default z of 0, so the first widget gets 1, the next 2, each above those
    // before it.
    proxy->setZValue(m_nextZ++);
    return proxy;
}

void LayerStage::setQuarterTurned(bool turned)
{
    m_quarterTurned = turned;
    QTransform transform;
    if (turned)
        transform.rotate(90);
    setTransform(transform);
}

void LayerStage::renderStage(QPainter *painter, const QRectF &target)
{
    if (!painter)
        return;
    const QRectF source(QPointF(), m_stageSize);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, renderHints().testFlag(QPainter::SmoothPixmapTransform));
    // The source is the stage rect in scene coordinates, so the whole unturned stage is stretched
    // over the target, whatever its aspect ratio.
    m_scene->render(painter, target, source, Qt::IgnoreAspectRatio);
}
