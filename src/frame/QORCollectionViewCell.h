#pragma once

#include "platform/collectionview.h"

// A grid cell whose buttons take touches also where they stick out of the cell: a touch that lands on no cell goes
// to the last button of the content view that covers it.
class QORCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit QORCollectionViewCell(QWidget *parent = nullptr);

    // For the owner's use.
    qint64 row() const { return m_row; }
    void setRow(qint64 row) { m_row = row; }

    QWidget *hitTest(QPointF point) override;

private:
    qint64 m_row = 0;
};
