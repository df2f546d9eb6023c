/*
 * Makes one QPushButton per item; each button's click handler holds its own index. Selecting,
 * either through a click or a call, stores the index and runs restyle, which rebuilds every
 * button's style sheet from the tint. resizeEvent shares the width among the buttons, with
 * adjacent buttons overlapping so their borders coincide.
 */
#include "platform/segmentedcontrol.h"

#include <QPushButton>

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent)
    : QWidget(parent)
{
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QPushButton(items.at(i), this);
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(items.at(i));
        // A click on the segment that is already selected does nothing and emits nothing.
        connect(button, &QPushButton::clicked, this, [this, i] {
            if (i == m_selected)
                return;
            setSelectedSegmentIndex(i);
            emit valueChanged(i);
        });
        m_buttons.append(button);
    }
    // Starts at 60 pixels per item and 29 high; sizeHint reports whatever size the control has.
    resize(60 * int(items.size()), 29);
    restyle();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // Any index out of range, -1 included, leaves no segment selected.
    m_selected = index >= 0 && index < m_buttons.size() ? index : -1;
    restyle();
}

void SegmentedControl::setTintColor(const QColor &color)
{
    m_tint = color;
    restyle();
}

QPushButton *SegmentedControl::segment(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void SegmentedControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int n = int(m_buttons.size());
    if (n == 0)
        return;
    // Neighbours share their border, so each segment but the first starts one pixel to the left.
    const int w = width();
    for (int i = 0; i < n; ++i) {
        // Integer division spreads the remainder across segments. At width 100 with 3 segments,
        // the spans are 0–33, 32–66 and 65–100.
        const int left = i * w / n - (i > 0 ? 1 : 0);
        const int right = (i + 1) * w / n;
        m_buttons.at(i)->setGeometry(left, 0, right - left, height());
    }
}

void SegmentedControl::restyle()
{
    const QString tint = m_tint.name();
    const int n = int(m_buttons.size());
    for (int i = 0; i < n; ++i) {
        const bool on = i == m_selected;
        QString radius;
        // The first segment gets the rounded left corners and the last the right ones; a lone
        // segment gets both.
        if (i == 0)
            radius += QStringLiteral("border-top-left-radius: 4px; border-bottom-left-radius: 4px;");
        if (i == n - 1)
            radius += QStringLiteral("border-top-right-radius: 4px; border-bottom-right-radius: 4px;");
        // The selected segment is filled with the tint and has white text; the others are
        // transparent with tint-coloured text.
        m_buttons.at(i)->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; %2 background: %3; color: %4;"
                                                      " font-size: 13px; }")
                                           .arg(tint, radius, on ? tint : QStringLiteral("transparent"),
                                                on ? QStringLiteral("white") : tint));
    }
}
