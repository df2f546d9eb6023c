#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class TipBubbleView;

// A small bubble with an arrow that points at a view: a text, or a widget of the owner's, shown on top of the view's
// window (so no parent clips it) and kept inside the window. A tap on the bubble closes it, and so does a tap anywhere
// outside it except on the view it points at, which is left to the view's own handler (typically a toggle). hide()
// closes it by code. The bubble belongs to the screen of the view it points at: it goes once that view is no longer
// shown (its screen popped, or covered by the next screen pushed or presented) or is deleted. The owner keeps the
// TipBubble for as long as it wants to show it; one bubble shows at a time.
class TipBubble : public QObject
{
    Q_OBJECT
public:
    // Where the bubble goes relative to the view; the arrow points back at it. A side without room gives way to the
    // opposite side when that one has room. Auto takes below or above, whichever fits the window.
    enum class Direction { Auto, Up, Down, Left, Right };

    explicit TipBubble(QObject *parent = nullptr);
    ~TipBubble() override;

    // The look. Set before showing.
    void setBubbleColor(const QColor &color) { m_bubbleColor = color; }
    QColor bubbleColor() const { return m_bubbleColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    QColor textColor() const { return m_textColor; }
    void setFont(const QFont &font) { m_font = font; }
    QFont font() const { return m_font; }
    void setTextAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setPadding(int padding) { m_padding = padding; }                 // around the content; 6 by default
    int padding() const { return m_padding; }
    void setEdgeInsets(const QMargins &insets) { m_edgeInsets = insets; }   // added to the padding (may be negative)
    QMargins edgeInsets() const { return m_edgeInsets; }
    void setEdgeMargin(int margin) { m_edgeMargin = margin; }             // kept free along the window's edges
    int edgeMargin() const { return m_edgeMargin; }
    void setOffset(int offset) { m_offset = offset; }                     // gap between the arrow's tip and the view
    int offset() const { return m_offset; }
    void setArrowSize(const QSize &size) { m_arrowSize = size; }          // width across, height along the pointing
    QSize arrowSize() const { return m_arrowSize; }
    void setCornerRadius(int radius) { m_cornerRadius = radius; }
    int cornerRadius() const { return m_cornerRadius; }
    void setDismissOnTap(bool dismiss) { m_dismissOnTap = dismiss; }      // a tap on the bubble closes it
    bool dismissOnTap() const { return m_dismissOnTap; }
    void setDismissOnTapOutside(bool dismiss) { m_dismissOnTapOutside = dismiss; }
    bool dismissOnTapOutside() const { return m_dismissOnTapOutside; }

    // Shows a text, wrapped within maxWidth points (bubble included), pointing at rect of view (its whole rectangle
    // when rect is empty). A bubble already showing moves to the new place and content.
    void showText(const QString &text, QWidget *view, Direction direction = Direction::Auto, int maxWidth = 200,
                  const QRect &rect = QRect());
    // Shows the owner's widget at its present size (its size hint when it has none). The bubble takes the widget as its
    // child and keeps it while the bubble lives.
    void showWidget(QWidget *content, QWidget *view, Direction direction = Direction::Auto, const QRect &rect = QRect());
    void hide();

    bool isVisible() const;
    QString text() const { return m_text; }
    Direction shownDirection() const { return m_shownDirection; }   // the side taken by the last show
    QWidget *bubbleView() const;                                     // the bubble on screen, null before the first show
    QPoint arrowTip() const;                                         // in the window's coordinates

signals:
    void shown();
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TipBubbleView;
    void present(QWidget *view, Direction direction, const QRect &rect, const QSize &contentSize, int maxWidth);

    QColor m_bubbleColor{Qt::white};
    QColor m_textColor{33, 33, 33};
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_padding = 6;
    QMargins m_edgeInsets;
    int m_edgeMargin = 6;
    int m_offset = 0;
    QSize m_arrowSize{8, 8};
    int m_cornerRadius = 4;
    bool m_dismissOnTap = true;
    bool m_dismissOnTapOutside = true;

    QString m_text;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_target;
    QMetaObject::Connection m_targetGone;
    QPointer<TipBubbleView> m_view;
    Direction m_shownDirection = Direction::Down;
    QPoint m_arrowTip;
    bool m_pressInside = false;
    QPointF m_pressGlobal;
    quint64 m_showCount = 0;
    bool m_filtering = false;
};
