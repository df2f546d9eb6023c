#pragma once

#include "platform/viewcontroller.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QScrollArea;

// The page dots under the guide.
class LVPageControl : public QWidget
{
    Q_OBJECT
public:
    explicit LVPageControl(QWidget *parent = nullptr);
    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    void setPageIndicatorTintColor(const QColor &color) { m_tint = color; update(); }
    void setCurrentPageIndicatorTintColor(const QColor &color) { m_currentTint = color; update(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_pages = 0;
    int m_current = 0;
    QColor m_tint;
    QColor m_currentTint;
};

// The four introduction pages shown on the first launch of a version, swiped sideways; the button on the last page
// replaces the guide with the main screens.
class LVGuidePageViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVGuidePageViewController(QObject *parent = nullptr);
    ~LVGuidePageViewController() override;

    QScrollArea *scrollView() const { return m_scrollView; }
    LVPageControl *pageControl() const { return m_pageControl; }
    QStringList titleArray() const { return m_titleArray; }
    QStringList detailArray() const { return m_detailArray; }
    QList<QPixmap> imageArray() const { return m_imageArray; }
    QPushButton *enableButton() const { return m_enableButton; }
    bool prefersStatusBarHidden() const { return true; }

    // Keeps the dots in step with the pager: they move only when a page has come to rest.
    void scrollViewDidScroll();
    void clickButton();

protected:
    void viewDidLoad() override;

private:
    QScrollArea *m_scrollView;
    LVPageControl *m_pageControl;
    QStringList m_titleArray;
    QStringList m_detailArray;
    QList<QPixmap> m_imageArray;
    QPointer<QPushButton> m_enableButton;
};
