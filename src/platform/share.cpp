#include "platform/share.h"

#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/scrollview.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// A bottom sheet of the platform's apps: its texts above its buttons in a white panel over a dimmed window. The texts
// take the height they need at the panel's width, whatever their length; when the window is too short for them and
// the buttons, they scroll and the buttons stay in sight.
class PlatformSheet : public QWidget
{
public:
    PlatformSheet(const char *name, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QLatin1String(name));
        m_panel = new QWidget(this);
        m_panel->setObjectName(QLatin1String(name) + QStringLiteral("Panel"));
        m_panel->setAttribute(Qt::WA_StyledBackground, true);
        m_panel->setStyleSheet(QStringLiteral("#%1{background:white;border-radius:8px;}").arg(m_panel->objectName()));
        m_scrollerName = QLatin1String(name) + QStringLiteral("TextScroller");
        m_texts = new QWidget(m_panel);
        m_texts->setAttribute(Qt::WA_TranslucentBackground);
        m_textLayout = new QVBoxLayout(m_texts);
        m_textLayout->setContentsMargins(20, 18, 20, 0);
        m_textLayout->setSpacing(8);
        m_buttons = new QWidget(m_panel);
        m_buttonLayout = new QVBoxLayout(m_buttons);
        m_buttonLayout->setContentsMargins(20, 8, 20, 12);
        m_buttonLayout->setSpacing(8);
    }

    QLabel *addText(const QString &text, const QFont &font, const char *color)
    {
        auto *label = new QLabel(text, m_texts);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(font);
        if (color)
            label->setStyleSheet(QStringLiteral("color:%1;").arg(QLatin1String(color)));
        m_textLayout->addWidget(label);
        return label;
    }

    QPushButton *addButton(const QString &title)
    {
        auto *b = new QPushButton(title, m_buttons);
        b->setAccessibleName(title);
        b->setFont(Fonts::system(15));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton{color:rgb(246,98,72);border:none;padding:8px;}"));
        m_buttonLayout->addWidget(b);
        return b;
    }

    // Gone for the next press at once (nothing under it is covered any more), freed once the click is done with it.
    void leave()
    {
        hide();
        deleteLater();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    void resizeEvent(QResizeEvent *) override
    {
        constexpr int margin = 12;
        const int w = qMax(0, width() - 2 * margin);
        const int wrapped = m_texts->heightForWidth(w);
        const int textHeight = wrapped >= 0 ? wrapped : m_texts->sizeHint().height();
        const int buttonsHeight = m_buttons->sizeHint().height();
        const int room = qMax(0, height() - 2 * margin - buttonsHeight);
        const int shownTextHeight =
            ScrollView::showWhole(m_texts, m_panel, QPoint(0, 0), w, textHeight, room, m_scrollerName)->height();
        m_buttons->setGeometry(0, shownTextHeight, w, buttonsHeight);
        const int h = shownTextHeight + buttonsHeight;
        m_panel->setGeometry(margin, height() - h - margin, w, h);
    }

private:
    QWidget *m_panel;
    QString m_scrollerName;
    QWidget *m_texts;
    QVBoxLayout *m_textLayout;
    QWidget *m_buttons;
    QVBoxLayout *m_buttonLayout;
};

// The sheet that stands in for the platform's share screen.
class ShareSheet : public PlatformSheet
{
public:
    ShareSheet(const ShareClient::Post &post, QWidget *parent, ShareClient::Completion completion = {})
        : PlatformSheet("shareSheet", parent)
    {
        addText(QStringLiteral("分享到%1").arg(ShareClient::displayName(post.platform)), Fonts::bold(16),
                "rgb(51,51,51)");
        addText(QStringLiteral("此设备没有安装该应用，未真正分享。"), Fonts::system(12), "rgb(153,153,153)");
        const QString title = post.title.isEmpty() ? post.description : post.title;
        if (!title.isEmpty())
            addText(title, Fonts::system(14), nullptr);
        if (!post.link.isEmpty())
            Labels::setTextBreakingAnywhere(addText(QString(), Fonts::system(12), "rgb(246,98,72)"), post.link);
        if (!completion) {
            connect(addButton(QStringLiteral("知道了")), &QPushButton::clicked, this, [this] { leave(); });
        } else {
            // Exactly one answer, whichever button comes first.
            m_answer = std::make_shared<ShareClient::Completion>(std::move(completion));
            auto finish = [this](int code) {
                leave();
                answer(code);
            };
            connect(addButton(QStringLiteral("发送")), &QPushButton::clicked, this,
                    [finish] { finish(ShareClient::ResponseSuccess); });
            connect(addButton(QStringLiteral("取消")), &QPushButton::clicked, this,
                    [finish] { finish(ShareClient::ResponseCancelled); });
        }
    }

    // Taken away without the person's answer: the post reached nobody.
    void withdraw()
    {
        leave();
        m_answer.reset();
    }

private:
    void answer(int code)
    {
        if (m_answer && *m_answer) {
            const ShareClient::Completion call = std::exchange(*m_answer, {});
            call(code);
        }
    }

    std::shared_ptr<ShareClient::Completion> m_answer;
};

// The sheet that stands in for the platform's app asking whether to sign in.
class LoginSheet : public PlatformSheet
{
public:
    LoginSheet(const QString &platform, QWidget *parent, ShareClient::Completion completion)
        : PlatformSheet("loginSheet", parent)
    {
        addText(QStringLiteral("使用%1账号登录").arg(ShareClient::displayName(platform)), Fonts::bold(16),
                "rgb(51,51,51)");
        addText(QStringLiteral("此设备没有安装该应用，授权后使用演示账号。"), Fonts::system(12), "rgb(153,153,153)");
        auto answer = std::make_shared<ShareClient::Completion>(std::move(completion));
        auto finish = [this, answer](int code) {
            leave();
            if (*answer) {
                const ShareClient::Completion call = std::exchange(*answer, {});
                call(code);
            }
        };
        for (const auto &[title, code] : {std::pair{QStringLiteral("授权"), ShareClient::ResponseSuccess},
                                          std::pair{QStringLiteral("取消"), ShareClient::ResponseCancelled}})
            connect(addButton(title), &QPushButton::clicked, this, [finish, code = code] { finish(code); });
    }
};

// The share sheets that show, until the person answers them or they are withdrawn.
QList<QPointer<ShareSheet>> &openShareSheets()
{
    static QList<QPointer<ShareSheet>> sheets;
    sheets.removeIf([](const QPointer<ShareSheet> &sheet) { return sheet.isNull() || sheet->isHidden(); });
    return sheets;
}

// The platform's sign-in is opened for the screen that asked, which waits for its answer: nothing under it takes a
// press while it shows, and it goes with that screen, whatever takes the screen away.
void keepWithSender(QWidget *sheet, ViewController *sender)
{
    if (sender)
        sender->coverWhileShown(sheet);
    else
        ModalCovers::coverWhileShown(sheet);
}

} // namespace

ShareClient &ShareClient::shared()
{
    static ShareClient client;
    return client;
}

void ShareClient::_reset()
{
    shared() = ShareClient();
}

void ShareClient::registerPlatform(const Registration &registration)
{
    for (auto &r : m_registrations) {
        if (r.platform == registration.platform) {
            r = registration;
            return;
        }
    }
    m_registrations.append(registration);
}

bool ShareClient::isRegistered(const QString &platform) const
{
    for (const auto &r : m_registrations)
        if (r.platform == platform)
            return true;
    return false;
}

QString ShareClient::displayName(const QString &platform)
{
    if (platform == QLatin1String(WechatTimeline))
        return QStringLiteral("微信朋友圈");
    if (platform == QLatin1String(WechatSession))
        return QStringLiteral("微信好友");
    if (platform == QLatin1String(Qzone))
        return QStringLiteral("QQ空间");
    if (platform == QLatin1String(QQ))
        return QStringLiteral("QQ");
    if (platform == QLatin1String(Sina))
        return QStringLiteral("新浪微博");
    return platform;
}

void ShareClient::postSNS(const QString &platform, const QString &content, const QImage &image,
                          ViewController *presentFrom)
{
    postSNS(platform, content, image, presentFrom, {});
}

void ShareClient::postSNS(const QString &platform, const QString &content, const QImage &image,
                          ViewController *presentFrom, Completion completion)
{
    const Settings s = m_settings.value(platform);
    Post post{platform, s.title, content, image, s.url};
    m_posts.append(post);
    if (completion && m_scriptedCode) {
        completion(*m_scriptedCode);
        return;
    }
    AppWindow *window = presentFrom && presentFrom->isViewLoaded()
                            ? qobject_cast<AppWindow *>(presentFrom->view()->window())
                            : nullptr;
    if (!window) {
        // Nowhere to show the sheet: the post did not reach anyone.
        if (completion)
            completion(-1);
        return;
    }
    auto *sheet = new ShareSheet(post, window, std::move(completion));
    sheet->setGeometry(window->rect());
    window->addOverlay(sheet);
    // Sharing is the person's own act, as leaving for the platform's app would be: its screen stays over whatever the
    // app shows meanwhile (the screen that asked may well go, as a new work's form does once it is sent) until they
    // answer it, and nothing under it takes a press meanwhile.
    ModalCovers::coverWhileShown(sheet);
    openShareSheets().append(sheet);
}

void ShareClient::withdrawShareScreens()
{
    const QList<QPointer<ShareSheet>> sheets = openShareSheets();
    for (const QPointer<ShareSheet> &sheet : sheets)
        if (sheet)
            sheet->withdraw();
}

bool ShareClient::handleOpenURL(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty())
        return false;
    for (const auto &r : m_registrations) {
        if (r.appId.isEmpty())
            continue;
        const QString id = r.appId.toLower();
        if (r.platform == QLatin1String("wechat") && scheme == id)
            return true;
        if (r.platform == QLatin1String("qq") && scheme == QStringLiteral("tencent") + id)
            return true;
        if (r.platform == QLatin1String("sina") && scheme == QStringLiteral("wb") + id)
            return true;
    }
    return false;
}

void ShareClient::login(const QString &platform, ViewController *presentFrom, Completion completion)
{
    ++m_loginCount;
    if (m_scriptedLoginCode) {
        if (*m_scriptedLoginCode == ResponseSuccess)
            m_accounts.insert(platform, m_scriptedAccount);
        if (completion)
            completion(*m_scriptedLoginCode);
        return;
    }
    AppWindow *window = presentFrom && presentFrom->isViewLoaded()
                            ? qobject_cast<AppWindow *>(presentFrom->view()->window())
                            : nullptr;
    if (!window) {
        if (completion)
            completion(-1);
        return;
    }
    auto *sheet = new LoginSheet(platform, window, [platform, completion = std::move(completion)](int code) {
        ShareClient &client = ShareClient::shared();
        if (code == ResponseSuccess)
            client.m_accounts.insert(platform, client.m_defaultAccounts.value(platform));
        if (completion)
            completion(code);
    });
    sheet->setGeometry(window->rect());
    window->addOverlay(sheet);
    keepWithSender(sheet, presentFrom);
}

std::optional<ShareClient::Account> ShareClient::account(const QString &platform) const
{
    const auto found = m_accounts.constFind(platform);
    if (found == m_accounts.constEnd())
        return std::nullopt;
    return *found;
}

void ShareClient::cancelAuthorization(const QString &platform)
{
    m_accounts.remove(platform);
}
