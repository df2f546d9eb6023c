/*
 * Builds an empty-state panel in code: a 60-point picture centred above a title and a grey detail
 * line, laid out by hand on each resize. The setters store the strings and push them into the
 * labels.
 */
#include "frame/QORFreeView.h"

#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageview.h"
#include "platform/window.h"

namespace {

const QColor kBackground(239, 239, 244);

void paintBackground(QWidget *view)
{
    fillBackground(view, kBackground);
}

} // namespace

QORFreeView::QORFreeView(QWidget *parent)
    : QWidget(parent)
{
    // What the view's layout file holds: the picture over a title and a line of detail, all centred.
    m_imageView = new ImageView(this);
    m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_imageView->setImage(Image::named(QStringLiteral("QORFreeView"), QSize(60, 60)));
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(Fonts::system(15));
    m_title->setStyleSheet(QStringLiteral("color: rgb(74,74,74);"));
    m_subTitle = new QLabel(this);
    m_subTitle->setTextFormat(Qt::PlainText);
    m_subTitle->setAlignment(Qt::AlignCenter);
    m_subTitle->setFont(Fonts::system(12));
    m_subTitle->setStyleSheet(QStringLiteral("color: rgb(155,155,155);"));
    awakeFromNib();
    // Starts as wide as the screen and the fixed 145-point height; a parent may resize it later.
    setGeometry(0, 0, Screen::width(), defaultHeight);
}

void QORFreeView::awakeFromNib()
{
    // Paints the panel and each child with the same light colour, so the picture and labels show
    // no edges against it.
    for (QWidget *view : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_imageView.data()),
                          static_cast<QWidget *>(m_title.data()), static_cast<QWidget *>(m_subTitle.data())})
        paintBackground(view);
}

void QORFreeView::setTitleString(const QString &titleString)
{
    m_titleString = titleString;
    // A null string is only stored, leaving the label as it was; an empty but non-null one clears
    // the label.
    if (!titleString.isNull() && m_title)
        m_title->setText(titleString);
}

void QORFreeView::setSubtileString(const QString &subtileString)
{
    m_subtileString = subtileString;
    if (!subtileString.isNull() && m_subTitle)
        m_subTitle->setText(subtileString);
}

void QORFreeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    if (m_imageView)
        m_imageView->setGeometry(w / 2 - 30, 15, 60, 60);
    if (m_title)
        m_title->setGeometry(0, 85, w, 22);
    if (m_subTitle)
        m_subTitle->setGeometry(0, 109, w, 18);
}
