#pragma once

#include "frame/LVViewController.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>

// Whether a shared work opens as its image-text page ("图文模式", tag 1) or as its slideshow page ("放映模式"). It only
// hands the choice back and closes.
class QORShareTypeViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORShareTypeViewController(QObject *parent = nullptr);

    bool isMVMode = false;                                      // the slideshow page is the current mode
    std::function<void(bool videotex)> didSelectedShareType;   // true for the image-text page

    QAbstractButton *videoTexButton() const { return m_videoTexButton; }
    QAbstractButton *MVButton() const { return m_MVButton; }
    // Whether a button shows the selected style.
    static bool isStyledSelected(const QAbstractButton *button);

    static const QColor selectedGlyphColor;
    static const QColor unselectedGlyphColor;

protected:
    void viewDidLoad() override;

private:
    void selectedShareType(QAbstractButton *sender);

    QPointer<QAbstractButton> m_videoTexButton;
    QPointer<QAbstractButton> m_MVButton;
    bool m_chosen = false;
};
