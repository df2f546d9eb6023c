/*
 * Builds the follow-us settings page. On load it sets the title, puts a "分享" button in the
 * navigation bar, and lays out the app icon, the account name and a white card of three
 * heading-and-text pairs in one vertical column. Each appearance shows the navigation bar again.
 * The share button opens a QORShareView limited to WeChat, whose platform choice does nothing.
 */
#include "frame/QORAttentionViewController.h"

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "works/library/QORShareView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("LVSettingCenter", "attention", QORAttentionViewController);

QORAttentionViewController::QORAttentionViewController(QObject *parent)
    : LVViewController(parent)
{
}

void QORAttentionViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customNavView();
    _customContent();
}

void QORAttentionViewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    // A page shown outside a navigation controller skips this step.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void QORAttentionViewController::_customNavView()
{
    setTitle(QStringLiteral("关注我们"));
    _customNavigationItem();
}

void QORAttentionViewController::_customNavigationItem()
{
    // The button has no parent here; it is handed to the navigation item as the right bar button.
    m_shareButton = new QPushButton(QStringLiteral("分享"));
    m_shareButton->setAccessibleName(QStringLiteral("分享"));
    m_shareButton->setFixedSize(65, 44);
    m_shareButton->setFont(Fonts::system(15));
    m_shareButton->setFlat(true);
    m_shareButton->setCursor(Qt::PointingHandCursor);
    m_shareButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(21,21,21);"
                                                "text-align:right;padding-right:12px;}"
                                                "QPushButton:pressed{color:rgba(21,21,21,120);}"));
    // Each press opens a new share sheet.
    connect(m_shareButton, &QPushButton::clicked, this, [this] { _share(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_shareButton));
}

// The page's own content: where to find the service account and what it brings.
void QORAttentionViewController::_customContent()
{
    QWidget *root = view();
    auto *icon = new QLabel(root);
    icon->setTextFormat(Qt::PlainText);
    icon->setPixmap(Image::named(QStringLiteral("appIcon.png"), QSize(72, 72)));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Lumvane摄影师"), root);
    name->setFont(Fonts::system(18, QFont::DemiBold));
    name->setStyleSheet(QStringLiteral("color:rgb(21,21,21);"));
    name->setAlignment(Qt::AlignCenter);

    auto *card = new QWidget(root);
    card->setObjectName(QStringLiteral("attentionCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#attentionCard{background:white;border-radius:6px;}"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 14, 16, 16);
    cardLayout->setSpacing(8);
    // Each pair becomes an orange heading label followed by a word-wrapped grey text label, added
    // to the card in this order.
    const QList<QPair<QString, QString>> lines = {
        {QStringLiteral("微信服务号"), QStringLiteral("在微信中搜索“Lumvane摄影师”并关注，预约、付款和订单通知将第一时间送达。")},
        {QStringLiteral("平台动态"), QStringLiteral("新功能上线、平台活动和优秀作品推荐，都会在服务号中发布。")},
        {QStringLiteral("摄影课堂"), QStringLiteral("定期分享拍摄技巧、后期修图和接单经验，与更多摄影师一起成长。")},
    };
    for (const auto &line : lines) {
        auto *heading = new QLabel(line.first, card);
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(Fonts::system(15, QFont::DemiBold));
        heading->setStyleSheet(QStringLiteral("color:rgb(246,98,72);"));
        auto *text = new QLabel(line.second, card);
        text->setTextFormat(Qt::PlainText);
        text->setFont(Fonts::system(14));
        text->setStyleSheet(QStringLiteral("color:rgb(102,102,102);"));
        text->setWordWrap(true);
        cardLayout->addWidget(heading);
        cardLayout->addWidget(text);
    }

    // The column runs icon, 12 of space, name, 24 of space, card, and then a stretch that keeps
    // everything at the top instead of spreading it over the page's height.
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(15, 30, 15, 20);
    layout->setSpacing(0);
    layout->addWidget(icon);
    layout->addSpacing(12);
    layout->addWidget(name);
    layout->addSpacing(24);
    layout->addWidget(card);
    layout->addStretch();
}

void QORAttentionViewController::_share()
{
    // The sheet has no parent, and nothing here keeps or deletes it.
    auto *sheet = new QORShareView;
    // Hides the sheet's binding button and every platform except WeChat.
    sheet->setHideBindlingButton(true);
    sheet->setHideSharePlatformExceptedWechat(true);
    // What this page should share is not settled yet: choosing a platform shares nothing.
    sheet->setDidClickedPlatformItem([](qint64) {});
    sheet->show();
}
