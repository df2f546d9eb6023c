#pragma once

#include "platform/layer.h"

#include <QGraphicsView>
#include <QSizeF>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QPainter;

// A stage for a layer tree: a graphics view over a scene whose one item paints the root layer, stage-sized from the
// top left. Because the tree lives in a scene, the stage can be turned or scaled as a whole with the view's transform
// and widgets can be laid over it. The root layer repaints the stage whenever it or anything in it changes or
// animates; the background is black.
class LayerStage : public QGraphicsView
{
    Q_OBJECT
public:
    explicit LayerStage(QWidget *parent = nullptr);
    ~LayerStage() override;

    LayerPtr rootLayer() const { return m_root; }
    QSizeF stageSize() const { return m_stageSize; }
    // The root layer's bounds and the scene's extent.
    void setStageSize(const QSizeF &size);

    // Lays a widget over the layers and over the widgets laid before, with its top left on the stage's; it is
    // painted and hit-tested in the stage's coordinates, turned with the stage. A widget whose background is clear
    // lets the layers show through.
    QGraphicsProxyWidget *addWidget(QWidget *widget);
    // Turns the whole stage a quarter clockwise on screen (or back): a stage of w x h then fills a view of h x w.
    void setQuarterTurned(bool turned);
    bool isQuarterTurned() const { return m_quarterTurned; }

    // Paints the stage as it is now into the target (the whole painter's device when empty), without the view's
    // transform: what a screenshot of the unturned stage shows.
    void renderStage(QPainter *painter, const QRectF &target = QRectF());

private:
    class Item;
    LayerPtr m_root;
    QGraphicsScene *m_scene = nullptr;
    Item *m_item = nullptr;
    QSizeF m_stageSize;
    bool m_quarterTurned = false;
    qreal m_nextZ = 1;
};
