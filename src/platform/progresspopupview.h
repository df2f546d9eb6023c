#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>
#include <functional>

// A thin progress bar with a small bubble riding above the end of its fill that tells the value ("42%", or a text of
// the owner's). The bubble and the fill take a colour from a list spread evenly over the range, blended in between,
// so the colour moves along as the bar fills (red, orange, green for an upload, say).
class ProgressPopUpView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE _setShownProgress)
public:
    explicit ProgressPopUpView(QWidget *parent = nullptr);

    // The value, 0 to 1 (clamped; anything not a number counts as 0). Animated, the fill glides there.
    qreal progress() const { return m_shown; }
    qreal targetProgress() const { return m_target; }
    void setProgress(qreal progress, bool animated = false);

    // The text of the bubble for a value; none, or one that answers a null text, shows the percentage.
    void setTextForProgress(std::function<QString(qreal)> text) { m_text = std::move(text); update(); }
    QString popUpText() const;

    QFont popUpFont() const { return m_popUpFont; }
    void setPopUpFont(const QFont &font);
    // One colour is a fixed colour; none falls back to the default.
    void setPopUpColors(const QList<QColor> &colors);
    QColor popUpColor() const;
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color) { m_trackColor = color; update(); }
    // The bar's thickness, in points (2 by default; a taller bar for a bigger screen element).
    qreal barHeight() const { return m_barHeight; }
    void setBarHeight(qreal height);

    QSize sizeHint() const override;
    static constexpr int animationMs = 300;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _setShownProgress(qreal progress);
    QSizeF _bubbleSize() const;

    qreal m_shown = 0;
    qreal m_target = 0;
    std::function<QString(qreal)> m_text;
    QFont m_popUpFont;
    QList<QColor> m_colors;
    QColor m_trackColor{220, 220, 220};
    qreal m_barHeight = 2;
};
