#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The small spinning wheel that says "loading" inside a view: twelve spokes, the brightest one turning. It leaves
// touches to what lies beneath and, by default, hides itself while stopped. Screen readers read it as "正在加载".
class ActivityIndicatorView : public QWidget
{
    Q_OBJECT
public:
    enum class Style {
        White,       // 20 x 20 points, white spokes (on dark or picture backgrounds)
        WhiteLarge,  // 37 x 37 points, white spokes
        Gray,        // 20 x 20 points, grey spokes (on light backgrounds)
    };

    explicit ActivityIndicatorView(Style style = Style::White, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }

    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    // Its size for the style; the widget takes it when made.
    static QSize sizeForStyle(Style style);
    QSize sizeHint() const override { return sizeForStyle(m_style); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    QColor m_color;
    QTimer m_timer;
    int m_step = 0;
    bool m_hidesWhenStopped = true;
};
