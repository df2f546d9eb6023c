#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class Timer;

// A loading indicator of three balls that bounce one after another above a short label, centred on the view it is
// shown on. It lets touches through to what lies below, and runs on the application clock until hidden.
class BouncingBallsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stepMs = 30;
    static constexpr int ballSize = 10;

    explicit BouncingBallsView(QWidget *parent = nullptr);

    void setBallColor(const QColor &color);
    QColor ballColor() const { return m_ballColor; }
    void setText(const QString &text);
    QString text() const;
    void setTextColor(const QColor &color);
    QLabel *label() const { return m_label; }

    // Lies over the whole view and starts bouncing.
    void showOn(QWidget *view);
    // Stops and goes away.
    void dismiss();
    bool isRunning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_ballColor{Qt::gray};
    QLabel *m_label = nullptr;
    Timer *m_timer = nullptr;
    int m_phase = 0;
};
