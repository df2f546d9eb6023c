#pragma once

#include "platform/pagecontrol.h"
#include "platform/viewcontroller.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QScrollArea;

// The four introduction pages shown on the first launch of a version, swiped sideways; the button on the last page
// replaces the guide with the main screens.
class LVGuidePageViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVGuidePageViewController(QObject *parent = nullptr);
    ~LVGuidePageViewController() override;

    QScrollArea *scrollView() const { return m_scrollView; }
    PageControl *pageControl() const { return m_pageControl; }
    QStringList titleArray() const { return m_titleArray; }
    QStringList detailArray() const { return m_detailArray; }
    QList<QPixmap> imageArray() const { return m_imageArray; }
    QPushButton *enableButton() const { return m_enableButton; }
    bool prefersStatusBarHidden() const override { return true; }

    // Keeps the dots in step with the pager: they move only when a page has come to rest.
    void scrollViewDidScroll();
    void clickButton();

protected:
    void viewDidLoad() override;

private:
    QScrollArea *m_scrollView;
    PageControl *m_pageControl;
    QStringList m_titleArray;
    QStringList m_detailArray;
    QList<QPixmap> m_imageArray;
    QPointer<QPushButton> m_enableButton;
};
