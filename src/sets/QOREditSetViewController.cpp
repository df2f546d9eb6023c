#include "sets/QOREditSetViewController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/storyboard.h"

LUMVANE_REGISTER_SCENE("QOREditSet", "setManagementEdit", QOREditSetViewController);

QOREditSetViewController::QOREditSetViewController(QObject *parent)
    : LVViewController(parent)
{
}

void QOREditSetViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    setTitle(m_isCreateNewSet ? QStringLiteral("新建套系") : QStringLiteral("编辑套系"));
    LVPlaceholderText::install(view(), placeholderText());
}

QString QOREditSetViewController::placeholderText() const
{
    return QStringLiteral("套系编辑");
}
