#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class VisualEffectView;

// The dialog in which the slideshow's orientation (landscape, left, tag 1; portrait, right) and scaling (fill the
// screen or fit into it) are chosen. It writes nothing itself: its two bottom buttons close it and hand the choice
// back with the button's tag (0 asks for a trial play, 1 only confirms); a tap outside closes it without a word. It
// lives on the window over a dark frosted backdrop (tag 1859) until it is closed.
class QORSelectedAlertView : public QWidget
{
    Q_OBJECT
public:
    using Choice = std::function<void(qint64 mode, qint64 buttonTag, bool fill)>;

    QORSelectedAlertView();

    qint64 defaultSelect() const { return m_defaultSelect; }
    void setDefaultSelect(qint64 defaultSelect);   // non-zero: landscape; 0: portrait
    bool fillScreenSize() const { return m_fillScreenSize; }
    void setFillScreenSize(bool fill);
    void setOptionIndexAndSelectedIndex(Choice callback) { m_callback = std::move(callback); }

    void show();
    void dismiss();

    // The orientation tip has been shown in this dialog.
    bool ret() const { return m_ret; }
    QLabel *tipLabel();
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }
    QPushButton *fillScreenButton() const { return m_fillScreenButton; }
    QPushButton *adaptScreenButton() const { return m_adaptScreenButton; }
    QPushButton *leftBottomButton() const { return m_leftBottomButton; }
    QPushButton *rightBottomButton() const { return m_rightBottomButton; }
    QWidget *backdrop() const;
    // The mode the dialog would hand back now: 0 portrait, 1 landscape.
    qint64 mode() const;

    static constexpr int backdropTag = 1859;
    static constexpr int fadeMs = 300;
    static const QColor selectedBorderColor;
    static const QColor unselectedBorderColor;

private:
    void _customActionButton(QPushButton *button, bool selected);
    void selectedModelAction(QPushButton *sender);
    void fillScreenBtnClicked(QPushButton *sender);
    void adaptScreenSize(QPushButton *sender);
    void choiceAction(QPushButton *sender);
    void _remove();
    void _showTip(QPushButton *sender);

    qint64 m_defaultSelect = 0;
    bool m_fillScreenSize = true;
    bool m_ret = false;
    bool m_closing = false;
    Choice m_callback;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    QPushButton *m_fillScreenButton = nullptr;
    QPushButton *m_adaptScreenButton = nullptr;
    QPushButton *m_leftBottomButton = nullptr;
    QPushButton *m_rightBottomButton = nullptr;
    QPointer<QLabel> m_tipLabel;
    QPointer<VisualEffectView> m_backdrop;
};
