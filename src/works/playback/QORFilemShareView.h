#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
#include "platform/turnedview.h"

// The full-screen share panel of the players: four platform buttons and a close control over the playing show. It
// reports the tapped button's tag (1 WeChat timeline, 2 WeChat chat, 3 Weibo, 4 Qzone) once it has faded out, and
// shares nothing itself. Mode 0 is the portrait panel; any other mode builds the panel of a landscape show, turned a
// quarter on the window. It lives on the window until it has faded out; an owner may forget it after show().
class QORFilemShareView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int animationMs = 300;

    explicit QORFilemShareView(qint32 mode);   // initWithPlayingMode
    ~QORFilemShareView() override;

    qint32 mode() const { return m_mode; }
    std::function<void(qint64 tag)> didClickedSharePlatormBtn;

    // Fades in over the window.
    void show();
    // Fades out, then calls the completion and goes.
    void hide(std::function<void()> completion = {});

    QLabel *dismissLabel() const { return m_dismissLabel; }
    QWidget *middleBackView() const { return m_middleBackView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *dismissButton() const { return m_dismissButton; }
    QPushButton *platformButton(qint64 tag) const;   // 1..4
    TurnedView *host() const { return m_host; }

    static QStringList platformImageNames();   // by tag, from 1
    static QStringList platformNames();

private:
    void buildPortrait();
    void buildLandscape();
    QPushButton *makePlatformButton(int index, QWidget *parent);
    void _dismiss();
    void _shareWithPlatformBtn(QPushButton *sender);

    qint32 m_mode = 0;
    QLabel *m_dismissLabel = nullptr;
    QWidget *m_middleBackView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_dismissButton = nullptr;
    QList<QPushButton *> m_buttons;
    QPointer<TurnedView> m_host;
    bool m_hiding = false;
};
