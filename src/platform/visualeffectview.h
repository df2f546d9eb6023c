#pragma once

#include <QImage>
#include <QWidget>

// A frosted backdrop: it shows what lay beneath it, blurred and tinted dark or light. The widget cannot see through
// itself, so it takes a picture of the view it will cover when it is placed (capture()) and blurs that.
class VisualEffectView : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Dark, Light };

    explicit VisualEffectView(Style style = Style::Dark, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    // Takes the picture of source (drawn as it is now) that the backdrop blurs; call it before covering source.
    void capture(QWidget *source);
    QImage blurred() const { return m_blurred; }
    QColor tint() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    QImage m_blurred;
};
