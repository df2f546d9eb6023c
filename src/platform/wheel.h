#pragma once

#include "platform/adjustable.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QWidget>

// A spinning wheel of text rows, one or more side by side (components), as shown at the bottom of the screen for a
// choice: the row under the centre band is the selected one. A person drags a component (it follows the finger and,
// let go, glides on and comes to rest on a row), taps a row above or below the band (it turns to it), turns the mouse
// wheel over it, or uses the up and down keys (left and right pick the component). Each time a person's move comes to
// rest the wheel reports the row with rowSettled, once. Selecting by code reports nothing. The motion runs on the
// application clock, so tests move it with Clock::advance.
class ValueWheel : public QWidget, public Adjustable
{
    Q_OBJECT
public:
    static constexpr int standardHeight = 218;
    static constexpr int rowHeight = 36;

    explicit ValueWheel(QWidget *parent = nullptr);
    ~ValueWheel() override;

    int numberOfComponents() const { return int(m_components.size()); }
    void setNumberOfComponents(int count);                          // at least 1; new components are empty
    QStringList rows(int component = 0) const;
    int numberOfRows(int component = 0) const;
    // Replaces a component's rows: the selection stays when it is still in range, else goes to the last row (none for
    // no rows). A motion under way stops. Reports nothing.
    void setRows(const QStringList &rows, int component = 0);
    // A fixed width for a component; 0 (the default) shares what the fixed widths leave. Components that are all
    // fixed and narrower than the wheel sit together in its middle.
    void setComponentWidth(int component, int width);

    int selectedRow(int component = 0) const;                       // -1 for a component without rows
    QString selectedText(int component = 0) const;
    // Turns a component to a row (clamped into range), at once or animated; selectedRow() answers the new row at
    // once. Reports nothing.
    void selectRow(int row, int component = 0, bool animated = false);
    bool isMoving(int component = 0) const;                         // dragged, gliding or turning

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QFont rowFont() const { return m_rowFont; }
    void setRowFont(const QFont &font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The selected texts of all components, separated by blanks: what a screen reader reads as the value.
    QString accessibleValue() const override;
    // For the screen reader: the row of the component that has the keys.
    int adjustableValue() const override;
    int adjustableMaximum() const override;
    void adjust(int row) override;
    QAccessible::Role adjustableRole() const override { return QAccessible::SpinBox; }

signals:
    void rowSettled(int row, int component);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Motion
    {
        int handle = 0;          // the clock's repeating tick; 0 while at rest
        qreal from = 0;
        qreal to = 0;
        qint64 startMs = 0;
        int durationMs = 0;
        bool byPerson = false;   // a person's move reports its row when it comes to rest
    };
    struct Component
    {
        QStringList rows;
        int fixedWidth = 0;
        qreal position = 0;      // the row under the centre line; fractional while moving
        int selected = -1;
        Motion motion;
        int wheelDelta = 0;      // mouse wheel turn not yet a whole row
    };
    struct Sample
    {
        qint64 ms;
        qreal y;
    };

    QList<QRect> componentRects() const;
    int componentAt(const QPoint &pos) const;
    qreal radius() const;
    qreal rowAngle() const;
    int rowAt(int component, qreal y) const;
    void startMotion(int component, qreal to, int durationMs, bool byPerson);
    void stopMotion(int component);
    void tick(int component);
    void settle(int component, int row, bool byPerson);
    void personSelect(int component, int row);   // a person's immediate choice (keys, accessibility): reports it
    void valueDidChange();

    QList<Component> m_components;
    QColor m_textColor{33, 33, 33};
    QColor m_sideTextColor{150, 150, 150};
    QColor m_lineColor{210, 210, 210};
    QFont m_rowFont;
    int m_focusComponent = 0;

    // The press under way.
    int m_pressComponent = -1;
    QPointF m_pressPos;
    qreal m_pressPosition = 0;
    bool m_dragging = false;
    bool m_pressStoppedMotion = false;
    QList<Sample> m_samples;
};

// A time wheel: morning or afternoon, hour (12, 1 .. 11) and minute, in the locale's words (zh_CN by default:
// "上午"/"下午"). It shows and sets the time of day of an instant in a fixed zone, UTC+8 by default, whatever the
// machine's zone: an instant of 07:00Z shows 下午 3 00. Turning it keeps the day (in that zone) and reports the new
// instant, with whole minutes, through dateTimeChanged once the wheel has come to rest.
class TimeWheel : public QWidget
{
    Q_OBJECT
public:
    explicit TimeWheel(QWidget *parent = nullptr);

    QDateTime dateTime() const { return m_dateTime; }                // in UTC
    // Shows an instant (an invalid one means the application clock's now). Reports nothing.
    void setDateTime(const QDateTime &dateTime, bool animated = false);
    int utcOffset() const { return m_offsetSeconds; }
    void setUtcOffset(int seconds);                                  // the zone shown, as seconds ahead of UTC

    ValueWheel *wheel() const { return m_wheel; }
    QSize sizeHint() const override;

signals:
    void dateTimeChanged(const QDateTime &dateTime);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillRows();
    void showDateTime(bool animated);
    void wheelSettled();

    ValueWheel *m_wheel;
    QDateTime m_dateTime;
    int m_offsetSeconds = 8 * 3600;
};
