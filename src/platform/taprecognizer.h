#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

// Recognises taps on a view: a press and release of the left button that stays within a few points of where it began,
// also when it lands on a child that leaves the mouse alone (labels, image views, children transparent for the mouse).
// A child that takes the press itself (a button, a text field) keeps it; a disabled view takes no tap. With more than
// one tap required, the taps must follow each other quickly and close together; the recogniser reports the last one.
// A recognised tap is the view's alone: a table row or grid item around the view is not selected by it. The
// recogniser belongs to its view and goes with it. A screen reader presses the view as one tap at its centre, or at
// the centre of a named label in it that lets taps through, while a finger's tap could reach that point (see
// readerpress.h); a view without a name of its own is read by its labels' texts.
class TapRecognizer : public QObject
{
    Q_OBJECT
public:
    explicit TapRecognizer(QWidget *view);

    QWidget *view() const { return m_view; }

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps);    // at least 1
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);             // a tap under way when it is switched off is dropped

    QPointF location() const { return m_location; }   // of the last recognised tap, in the view's coordinates

    static constexpr int slop = 10;             // points a finger may wander during a tap
    static constexpr int multiTapIntervalMs = 350;

signals:
    void tapped(QPointF location);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    void _recognized(QPointF location);

    QPointer<QWidget> m_view;
    int m_tapsRequired = 1;
    bool m_enabled = true;
    bool m_tracking = false;
    QPointF m_pressPos;
    int m_tapCount = 0;
    QPointF m_firstTapPos;
    qint64 m_lastTapMs = 0;
    QPointF m_location;
};
