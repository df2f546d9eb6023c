/*
 * Builds an upload progress panel that stays hidden until `show()` or the first `setProgress`
 * value, then puts it on screen in a later turn of the main loop. To show it, the panel is moved
 * onto a full-window layer that also holds a translucent black veil, and that layer is added as an
 * overlay of the key window. `m_shown` is set at once by `show()` and checked again in the
 * deferred call, so a `dismiss()` in between keeps the panel off the screen. Cancelling runs the
 * `cancel` callback, marks `canceled` so later progress values are dropped, then dismisses.
 * Dismissing takes the panel off its layer before that layer is deleted, so the same panel can be
 * shown again.
 */
#include "works/authoring/QORProgressView.h"

#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/progresspopupview.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QLabel>
#include <QVBoxLayout>

QORProgressView::QORProgressView()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("QORProgressView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QORProgressView{background:white;border-radius:5px;}"));
    // The size comes from the screen: 65% of its width and 30% of its height. A 1080×1920 screen
    // gives a 702×576 panel.
    resize(qRound(Screen::width() * 0.65), qRound(Screen::height() * 0.3));

    auto *title = new QLabel(QStringLiteral("正在上传作品"), this);
    title->setFont(Fonts::system(16));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color:rgb(33,33,33);background:transparent;"));
    auto *note = new QLabel(QStringLiteral("照片上传完成后作品就会创建"), this);
    note->setFont(Fonts::system(12));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:rgb(153,153,153);background:transparent;"));

    m_progressView = new ProgressPopUpView(this);
    m_progressView->setObjectName(QStringLiteral("uploadProgress"));
    m_progressView->setBarHeight(2 * 1.5);
    m_progressView->setPopUpFont(Fonts::system(10));
    m_progressView->setPopUpColors({QColor(231, 76, 60), QColor(241, 150, 40), QColor(46, 184, 92)});

    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelUpload"));
    m_cancelButton->setAccessibleName(QStringLiteral("取消上传"));
    m_cancelButton->setFont(Fonts::system(15));
    m_cancelButton->setFixedHeight(36);
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton{border:0.5px solid rgb(246,98,72);border-radius:4px;"
                                                 "background:white;color:rgb(246,98,72);}"
                                                 "QPushButton:pressed{background:rgb(253,236,232);}"));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { _cancel(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addStretch();
    layout->addWidget(m_progressView);
    layout->addStretch();
    layout->addWidget(m_cancelButton);
    // The panel stays hidden and without a parent until `_present` places it on its layer.
    hide();
}

QORProgressView::~QORProgressView()
{
    // If the panel goes while it is shown, its layer goes too. The deletion happens on a later
    // turn of the event loop.
    if (m_backWindow)
        m_backWindow->deleteLater();
}

void QORProgressView::show()
{
    // A second call, while a showing is pending or already on screen, does nothing.
    if (m_shown)
        return;
    m_shown = true;
    // The guard makes the deferred block do nothing if the panel is destroyed first. Checking
    // `m_shown` again lets a `dismiss` made before this turn win.
    QPointer<QORProgressView> self(this);
    Dispatch::main([self] {
        if (self && self->m_shown)
            self->_present();
    }, this);
}

void QORProgressView::_present()
{
    AppWindow *window = AppWindow::keyWindow();
    // Without a key window nothing appears. An existing layer means the panel is already up.
    if (!window || m_backWindow)
        return;
    auto *back = new QWidget;
    back->setObjectName(QStringLiteral("progressBackWindow"));
    back->setGeometry(window->rect());
    auto *veil = new QWidget(back);
    veil->setObjectName(QStringLiteral("progressVeil"));
    veil->setAttribute(Qt::WA_StyledBackground);
    veil->setStyleSheet(QStringLiteral("#progressVeil{background:rgba(0,0,0,77);}"));
    veil->setGeometry(back->rect());
    ViewTags::setTag(veil, veilTag);
    m_backWindow = back;
    setParent(back);
    // Centred on the layer: a 1080-wide layer and a 702-wide panel give x = 189.
    move((back->width() - width()) / 2, (back->height() - height()) / 2);
    QWidget::show();
    window->addOverlay(back);
    // While the work is on its way nothing under the popup takes a press, a screen reader's neither: only its 取消.
    ModalCovers::coverWhileShown(back);
}

void QORProgressView::setProgress(double progress)
{
    // After a cancel, a late upload report cannot bring the panel back.
    if (canceled)
        return;
    if (!m_shown)
        show();
    m_progressView->setProgress(progress, true);
}

void QORProgressView::_cancel()
{
    // The callback runs before `canceled` is set, so it still sees `false` there.
    if (cancel)
        cancel();
    canceled = true;
    dismiss();
}

void QORProgressView::dismiss()
{
    // Cleared first, so a present still queued by `show()` finds it false and does nothing.
    m_shown = false;
    hide();
    // The panel stays with its owner; only the layer it was shown on goes.
    setParent(nullptr);
    if (m_backWindow) {
        // Hidden at once, because `deleteLater` only removes the layer on a later turn of the
        // event loop.
        m_backWindow->hide();
        m_backWindow->deleteLater();
        m_backWindow = nullptr;
    }
}
