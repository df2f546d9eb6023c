#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

// A row of joined segments of which exactly one is selected, drawn in the tint colour: the selected segment filled,
// the others outlined. A tap on another segment selects it and emits valueChanged; setting the index emits nothing.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &items, QWidget *parent = nullptr);

    int numberOfSegments() const { return int(m_buttons.size()); }
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    QPushButton *segment(int index) const;
    // The size it was given: a bar that places it keeps it.
    QSize sizeHint() const override { return size(); }

signals:
    void valueChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void restyle();

    QList<QPushButton *> m_buttons;
    int m_selected = -1;
    QColor m_tint{0, 122, 255};
};
