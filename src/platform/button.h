#pragma once

#include "platform/imageview.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>

// A button in the phone's manner: an image and a title side by side (the image before the title, the pair centred in
// the button), drawn over a background colour, optionally within rounded corners that clip everything drawn. While a
// finger is on it, it is highlighted and draws its content dimmed. Subclasses place the image and the title by
// overriding imageRectForContentRect() and titleRectForContentRect(). The title is also the accessible name; a button
// with only an image needs a name from its owner.
class Button : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr);

    QString title() const { return text(); }
    void setTitle(const QString &title);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    // The title's colour while a finger is on the button; without one the title is dimmed with the rest.
    QColor highlightedTitleColor() const { return m_highlightedTitleColor; }
    void setHighlightedTitleColor(const QColor &color);
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(Qt::Alignment alignment);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    void setImage(const QPixmap &pixmap);
    ImageView::ContentMode imageContentMode() const { return m_imageMode; }
    void setImageContentMode(ImageView::ContentMode mode);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // Subclasses may work the radius out from their size.
    virtual qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // The area the image and the title share (the bounds).
    virtual QRectF contentRect() const { return QRectF(rect()); }
    virtual QRectF imageRectForContentRect(const QRectF &contentRect) const;
    virtual QRectF titleRectForContentRect(const QRectF &contentRect) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF titleSize() const;

    QColor m_titleColor{Qt::white};
    QColor m_highlightedTitleColor;
    Qt::Alignment m_titleAlignment = Qt::AlignCenter;
    QImage m_image;
    ImageView::ContentMode m_imageMode = ImageView::ContentMode::ScaleToFill;
    QColor m_backgroundColor;
    qreal m_cornerRadius = 0;
    bool m_highlighted = false;
};
