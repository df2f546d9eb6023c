#include "works/authoring/QORSelectMusicViewController.h"

#include "frame/LVPlaceholderText.h"
#include "platform/storyboard.h"

LUMVANE_REGISTER_SCENE("ProductionsManage", "proEditSelectMusic", QORSelectMusicViewController);

QORSelectMusicViewController::QORSelectMusicViewController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("选择音乐"));
}

void QORSelectMusicViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    LVPlaceholderText::install(view(), QStringLiteral("选择音乐"));
}
