#pragma once

#include <QColor>
#include <QPushButton>

// A button that is its picture: the named image drawn over the whole button at the button's size, dimmed while it is
// held down. The pictures carry their own captions, so the caller gives the button an accessible name.
class PictureButton : public QPushButton
{
public:
    PictureButton(const QString &imageName, QWidget *parent, const QColor &background = Qt::transparent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_imageName;
    QColor m_background;
};
