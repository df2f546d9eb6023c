/*
 * Draws a five-step progress bar. StepDot children are the round marks, labels under them carry
 * the step names, and paintEvent draws the connecting segments itself. setStateBar stores the
 * clamped count of reached steps, recolours each mark and label, and repaints. layoutParts places
 * marks and labels in equal slots of the width and runs both at construction and on every resize.
 */
#include "orders/LVOrderStateBarView.h"

#include "orders/LVOrderBoxStyle.h"
#include "platform/fonts.h"
#include "platform/labels.h"

#include <QPainter>

namespace {

constexpr int kDot = 12;

// A round mark of one step, drawn at the screen's scale by the painter.
class StepDot : public QWidget
{
public:
    explicit StepDot(QWidget *parent) : QWidget(parent) { setFixedSize(kDot, kDot); }
    // New marks start grey until setStateBar colours them.
    QColor colour = LVOrderStateBarView::unreachedColour;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(rect()));
    }
};

} // namespace

const QColor LVOrderStateBarView::unreachedColour = QColor(211, 211, 211);

LVOrderStateBarView::LVOrderStateBarView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVOrderStateBarView"));
    LVOrderBoxStyle::fill(this, LVOrderBoxStyle::pageGrey);
    const QStringList names{QStringLiteral("提交"), QStringLiteral("确认"), QStringLiteral("付款"),
                            QStringLiteral("拍摄"), QStringLiteral("完成")};
    for (const QString &name : names) {
        m_steps.append(new StepDot(this));
        QLabel *label = Labels::make(this, name, Fonts::system(12), LVOrderBoxStyle::caption);
        label->setAlignment(Qt::AlignCenter);
        m_names.append(label);
    }
    resize(375, Height);
    // Laid out at once: a box that is not shown yet hears of its size only when it shows.
    layoutParts();
}

void LVOrderStateBarView::setStateBar(qint64 reached)
{
    // Clamped to 0..5 so the loops below and the segment colours never see a count out of range;
    // for example, 7 becomes 5 and -2 becomes 0.
    m_reached = qBound(qint64(0), reached, qint64(StepCount));
    for (int i = 0; i < StepCount; ++i) {
        // Every entry of m_steps is created as a StepDot, so the cast holds.
        static_cast<StepDot *>(m_steps[i])->colour = i < m_reached ? LVOrderBoxStyle::brand : unreachedColour;
        Labels::setTextColour(m_names[i], i < m_reached ? LVOrderBoxStyle::brand : LVOrderBoxStyle::caption);
        m_steps[i]->update();
    }
    update();
}

QColor LVOrderStateBarView::stepColour(int index) const
{
    // An index out of range gives an invalid QColor.
    if (index < 0 || index >= m_steps.size())
        return {};
    return static_cast<StepDot *>(m_steps[index])->colour;
}

void LVOrderStateBarView::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void LVOrderStateBarView::layoutParts()
{
    const qreal slot = width() / qreal(StepCount);
    for (int i = 0; i < StepCount; ++i) {
        // Each mark sits in the middle of its slot. On a 375-wide bar a slot is 75, so the centres
        // fall at 38, 113, 188, 263 and 338, since qRound of 37.5 is 38.
        const int centre = qRound(slot * (i + 0.5));
        m_steps[i]->move(centre - kDot / 2, 16);
        m_names[i]->setGeometry(centre - 30, 34, 60, 18);
    }
}

void LVOrderStateBarView::paintEvent(QPaintEvent *)
{
    // The line between the marks: reached up to the last step reached, grey after it.
    QPainter p(this);
    const qreal slot = width() / qreal(StepCount);
    // The line runs through the marks' centres: top 16 plus half of the 12-point mark gives 22.
    const qreal y = 16 + kDot / 2.0;
    for (int i = 0; i + 1 < StepCount; ++i) {
        // Segment i joins mark i to mark i+1 and takes the brand colour only when both ends are
        // reached. With 3 reached, segments 0 and 1 are brand and segments 2 and 3 are grey.
        p.setPen(QPen(i + 1 < m_reached ? LVOrderBoxStyle::brand : unreachedColour, 2));
        // Each segment stops 4 points short of both marks' edges.
        p.drawLine(QPointF(slot * (i + 0.5) + kDot / 2.0 + 4, y), QPointF(slot * (i + 1.5) - kDot / 2.0 - 4, y));
    }
}
