#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;

// The popup that asks where a new work starts: on the PC (the left choice, tag 1) or from the phone's album (the
// right choice, tag 2). It covers the window, rises in, and hands the opener the tag of the button that closed it;
// the close button's own tag is neither, so closing starts nothing.
class QORProSelectPhotoPositionView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
public:
    explicit QORProSelectPhotoPositionView(QWidget *parent = nullptr);

    std::function<void(qint64 tag)> selectIndexReturn;

    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // Puts the popup over the application's window and animates it in.
    void show();
    // Fades out; when the fade ends, hands the tag to selectIndexReturn and goes away.
    void hideWithClickedButtonTag(qint64 tag);
    void hide() { hideWithClickedButtonTag(0); }

    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

    static constexpr int popupTag = 1802;
    static constexpr int cancelTag = 3;
    static constexpr qreal choiceAlpha = 0.8;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void selectFromPhotPosition(QPushButton *button);
    void _cancelButtonClick(QPushButton *button);
    void _layout();
    void _rise(QPushButton *button, QPoint home, int delayMs, bool spring);

    QPointer<QPushButton> m_leftButton;
    QPointer<QPushButton> m_rightButton;
    QPointer<QPushButton> m_cancelButton;
    QGraphicsOpacityEffect *m_effect = nullptr;
    qreal m_alpha = 1;
    bool m_hiding = false;
};
