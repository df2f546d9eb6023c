#include "profile/QORProfileView.h"

#include "platform/window.h"

QORProfileView::QORProfileView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(Screen::width(), 200);
}

void QORProfileView::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
}

void QORProfileView::setFirstComment(const QJsonObject &comment)
{
    m_firstComment = comment;
}
