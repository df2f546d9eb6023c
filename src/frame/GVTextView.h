#pragma once

#include "platform/textview.h"

#include <QColor>
#include <QPointF>
#include <QRect>

class GVTextView;

// What a growing text view tells its owner besides the text view's own news. Both are optional.
class GVTextViewDelegate : public TextViewDelegate
{
public:
    // Before and after the view takes a new height: the height of its content.
    virtual void growingTextViewWillChangeHeight(GVTextView *textView, qreal height)
    {
        Q_UNUSED(textView);
        Q_UNUSED(height);
    }
    virtual void growingTextViewDidChangeHeight(GVTextView *textView, qreal height)
    {
        Q_UNUSED(textView);
        Q_UNUSED(height);
    }
};

// A multi-line text view that shows a placeholder while it is empty and fits its own height to its text, up to
// extendLimitRow lines: taller when the text outgrows it, shorter once the text is more than 8 points shorter than the
// view. It grows downward (extendDirection other than 0) or upward keeping its bottom edge (0), over 0.2 s.
class GVTextView : public TextView
{
    Q_OBJECT
public:
    explicit GVTextView(QWidget *parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    // Also names the view for screen readers while it has no name of its own.
    void setPlaceholder(const QString &placeholder);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor &color);
    QPointF placeholderLocation() const { return m_placeholderLocation; }
    void setPlaceholderLocation(QPointF location);

    bool isCanExtend() const { return m_isCanExtend; }
    void setIsCanExtend(bool canExtend) { m_isCanExtend = canExtend; }
    qint32 extendDirection() const { return m_extendDirection; }
    void setExtendDirection(qint32 direction) { m_extendDirection = direction; }
    quint32 extendLimitRow() const { return m_extendLimitRow; }
    void setExtendLimitRow(quint32 rows) { m_extendLimitRow = rows; }

    GVTextViewDelegate *delegate() const { return m_growDelegate; }
    void setDelegate(GVTextViewDelegate *delegate);

    void setText(const QString &text);

    // How many lines the text takes when wrapped at the view's width less 10 points.
    quint32 numberOfLines() const;

    static constexpr int extendMs = 200;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();
    void extendFrame();
    QRect modelGeometry() const;

    QString m_placeholder;
    QColor m_placeholderColor{170, 170, 170};
    QPointF m_placeholderLocation{5, 8};
    bool m_isCanExtend = true;
    qint32 m_extendDirection = 1;
    quint32 m_extendLimitRow = 1000;
    GVTextViewDelegate *m_growDelegate = nullptr;
    bool m_nameFromPlaceholder = true;
    // While the height animates, the frame it is heading for.
    QRect m_targetGeometry;
    bool m_extending = false;
    bool m_laying = false;
};
