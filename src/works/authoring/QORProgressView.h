#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class ProgressPopUpView;

// The upload progress popup of work creation: a panel in the middle of the screen over a light black veil, with a
// bar whose bubble tells the percentage and a cancel button. It shows itself on the first progress value; once
// cancelled it ignores every later value, so a late report of the uploads cannot bring it back.
class QORProgressView : public QWidget
{
    Q_OBJECT
public:
    QORProgressView();
    ~QORProgressView() override;

    std::function<void()> cancel;
    bool canceled = false;
    bool progressIsShow() const { return m_shown; }

    // Puts the panel on the screen (in a later turn of the main loop).
    void show();
    void dismiss();
    // A fraction, 0 to 1; shows the panel when it is not shown.
    void setProgress(double progress);

    ProgressPopUpView *progressView() const { return m_progressView; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // The layer that stands for the popup's own window while it shows.
    QWidget *backWindow() const { return m_backWindow; }

    static constexpr int veilTag = 1206;

private:
    void _cancel();
    void _present();

    ProgressPopUpView *m_progressView = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPointer<QWidget> m_backWindow;
    bool m_shown = false;
};
