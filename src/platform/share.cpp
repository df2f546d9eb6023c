#include "platform/share.h"

#include "platform/fonts.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// The sheet that stands in for the platform's share screen.
class ShareSheet : public QWidget
{
public:
    ShareSheet(const ShareClient::Post &post, QWidget *parent, ShareClient::Completion completion = {})
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("shareSheet"));
        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("shareSheetPanel"));
        panel->setAttribute(Qt::WA_StyledBackground, true);
        panel->setStyleSheet(QStringLiteral("#shareSheetPanel{background:white;border-radius:8px;}"));
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(20, 18, 20, 12);
        layout->setSpacing(8);
        auto *heading = new QLabel(QStringLiteral("分享到%1").arg(ShareClient::displayName(post.platform)), panel);
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(Fonts::bold(16));
        heading->setStyleSheet(QStringLiteral("color:rgb(51,51,51);"));
        layout->addWidget(heading);
        auto *note = new QLabel(QStringLiteral("此设备没有安装该应用，未真正分享。"), panel);
        note->setFont(Fonts::system(12));
        note->setStyleSheet(QStringLiteral("color:rgb(153,153,153);"));
        layout->addWidget(note);
        const QString title = post.title.isEmpty() ? post.description : post.title;
        if (!title.isEmpty()) {
            auto *t = new QLabel(title, panel);
            t->setTextFormat(Qt::PlainText);
            t->setWordWrap(true);
            t->setFont(Fonts::system(14));
            layout->addWidget(t);
        }
        if (!post.link.isEmpty()) {
            auto *link = new QLabel(post.link, panel);
            link->setTextFormat(Qt::PlainText);
            link->setWordWrap(true);
            link->setFont(Fonts::system(12));
            link->setStyleSheet(QStringLiteral("color:rgb(246,98,72);"));
            layout->addWidget(link);
        }
        auto button = [&](const QString &title) {
            auto *b = new QPushButton(title, panel);
            b->setAccessibleName(title);
            b->setFont(Fonts::system(15));
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("QPushButton{color:rgb(246,98,72);border:none;padding:8px;}"));
            layout->addWidget(b);
            return b;
        };
        if (!completion) {
            connect(button(QStringLiteral("知道了")), &QPushButton::clicked, this, [this] { leave(); });
        } else {
            // Exactly one answer, whichever button comes first.
            auto answer = std::make_shared<ShareClient::Completion>(std::move(completion));
            auto finish = [this, answer](int code) {
                leave();
                if (*answer) {
                    const ShareClient::Completion call = std::exchange(*answer, {});
                    call(code);
                }
            };
            connect(button(QStringLiteral("发送")), &QPushButton::clicked, this,
                    [finish] { finish(ShareClient::ResponseSuccess); });
            connect(button(QStringLiteral("取消")), &QPushButton::clicked, this,
                    [finish] { finish(ShareClient::ResponseCancelled); });
        }
        m_panel = panel;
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
        const int w = width() - 24;
        const int h = m_panel->sizeHint().height();
        m_panel->setGeometry(12, height() - h - 12, w, h);
    }

private:
    QWidget *m_panel;
};

// The sheet that stands in for the platform's app asking whether to sign in.
class LoginSheet : public QWidget
{
public:
    LoginSheet(const QString &platform, QWidget *parent, ShareClient::Completion completion) : QWidget(parent)
    {
        setObjectName(QStringLiteral("loginSheet"));
        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("loginSheetPanel"));
        panel->setAttribute(Qt::WA_StyledBackground, true);
        panel->setStyleSheet(QStringLiteral("#loginSheetPanel{background:white;border-radius:8px;}"));
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(20, 18, 20, 12);
        layout->setSpacing(8);
        auto *heading = new QLabel(QStringLiteral("使用%1账号登录").arg(ShareClient::displayName(platform)), panel);
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(Fonts::bold(16));
        heading->setStyleSheet(QStringLiteral("color:rgb(51,51,51);"));
        layout->addWidget(heading);
        auto *note = new QLabel(QStringLiteral("此设备没有安装该应用，授权后使用演示账号。"), panel);
        note->setWordWrap(true);
        note->setFont(Fonts::system(12));
        note->setStyleSheet(QStringLiteral("color:rgb(153,153,153);"));
        layout->addWidget(note);
        auto answer = std::make_shared<ShareClient::Completion>(std::move(completion));
        auto finish = [this, answer](int code) {
            // Gone for the next press at once, freed once the click is done with it.
            hide();
            deleteLater();
            if (*answer) {
                const ShareClient::Completion call = std::exchange(*answer, {});
                call(code);
            }
        };
        for (const auto &[title, code] : {std::pair{QStringLiteral("授权"), ShareClient::ResponseSuccess},
                                          std::pair{QStringLiteral("取消"), ShareClient::ResponseCancelled}}) {
            auto *b = new QPushButton(title, panel);
            b->setAccessibleName(title);
            b->setFont(Fonts::system(15));
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("QPushButton{color:rgb(246,98,72);border:none;padding:8px;}"));
            layout->addWidget(b);
            connect(b, &QPushButton::clicked, this, [finish, code = code] { finish(code); });
        }
        m_panel = panel;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    void resizeEvent(QResizeEvent *) override
    {
        const int h = m_panel->sizeHint().height();
        m_panel->setGeometry(12, height() - h - 12, width() - 24, h);
    }

private:
    QWidget *m_panel;
};

// The platform's screen is opened for the screen that asked: nothing under it takes a press while it shows, and it
// goes with that screen, whatever takes the screen away.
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
    keepWithSender(sheet, presentFrom);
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
