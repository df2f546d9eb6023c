#pragma once

#include <QAbstractButton>
#include <QColor>

// The phone's on/off switch: a rounded track with a round knob, filled with the on-tint while on. A tap flips it and
// sends toggled() (the value-changed action); setOn() from code sends nothing. The whole control can be drawn at a
// scale of its natural 51 x 31 points, as screens shrink it to sit in a row.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    static constexpr int naturalWidth = 51;
    static constexpr int naturalHeight = 31;

    bool isOn() const { return isChecked(); }
    // Sets the state without telling anyone, as code does on the phone.
    void setOn(bool on, bool animated = false);

    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor &color);
    qreal scale() const { return m_scale; }
    // Scales the control about its centre: its size becomes the natural size times the scale.
    void setScale(qreal scale);

    QSize sizeHint() const override;

signals:
    // The person flipped it.
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    QColor m_onTint{76, 217, 100};
    qreal m_scale = 1.0;
};
