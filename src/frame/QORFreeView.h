#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class ImageView;

// The empty state of a list: a picture with a title and a line under it, on the screen background, as wide as the
// screen and 145 points high.
class QORFreeView : public QWidget
{
    Q_OBJECT
public:
    explicit QORFreeView(QWidget *parent = nullptr);

    ImageView *imageView() const { return m_imageView; }
    QLabel *title() const { return m_title; }
    QLabel *subTitle() const { return m_subTitle; }

    QString titleString() const { return m_titleString; }
    void setTitleString(const QString &titleString);
    QString subtileString() const { return m_subtileString; }
    void setSubtileString(const QString &subtileString);

    static constexpr int defaultHeight = 145;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void awakeFromNib();

    QPointer<ImageView> m_imageView;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_subTitle;
    QString m_titleString;
    QString m_subtileString;
};
