#pragma once

#include <QAbstractButton>
#include <QColor>

// The phone's on/off switch: a rounded track with a white knob that slides to the right when on. A tap flips it and
// emits valueChanged (only a person's tap does; setOn() from code is silent). The track takes the on tint when on.
// scale shrinks the drawing about the switch's centre, as the phone's transform does.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on, bool animated = false);

    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor &color);
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);

    static constexpr int naturalWidth = 51;
    static constexpr int naturalHeight = 31;
    QSize sizeHint() const override { return {naturalWidth, naturalHeight}; }

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    QColor m_onTint{75, 216, 99};
    qreal m_scale = 1.0;
};
