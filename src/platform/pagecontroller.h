#pragma once

#include "platform/viewcontroller.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>

class PageController;
class PageMenuView;
class ScrollView;

// Where a paged tab container gets its pages.
class PageControllerDataSource
{
public:
    virtual ~PageControllerDataSource() = default;
    virtual int numbersOfChildControllersInPageController(PageController *pageController) = 0;
    // A new controller for the page; asked when the page first shows (again after reloadData()). The container
    // takes it over.
    virtual ViewController *viewControllerAtIndex(PageController *pageController, int index) = 0;
};

// A paged tab container: a strip of titles above pages that slide sideways. A tap on a title or a swipe across the
// pages changes the page; the strip marks the selected title and follows the swipe. Each page's controller is asked
// of the data source when the page first comes into view and is kept until reloadData(), so a page that is never
// shown never loads. Only the selected page's controller appears and disappears with the container.
class PageController : public ViewController
{
    Q_OBJECT
public:
    enum class MenuViewStyle {
        Default,   // coloured titles only
        Line,      // a line of the progress colour under the selected title
        Flood,     // a filled block of the progress colour behind the selected title
    };

    explicit PageController(QObject *parent = nullptr);
    ~PageController() override;

    PageControllerDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(PageControllerDataSource *dataSource) { m_dataSource = dataSource; }

    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList &titles);

    // Looks; set before the view loads, or call reloadData() after.
    MenuViewStyle menuViewStyle() const { return m_style; }
    void setMenuViewStyle(MenuViewStyle style) { m_style = style; }
    void setTitleSizeSelected(qreal points) { m_titleSizeSelected = points; }
    void setTitleSizeNormal(qreal points) { m_titleSizeNormal = points; }
    void setTitleColorSelected(const QColor &color) { m_titleColorSelected = color; }
    void setTitleColorNormal(const QColor &color) { m_titleColorNormal = color; }
    QColor progressColor() const { return m_progressColor; }
    void setProgressColor(const QColor &color) { m_progressColor = color; }
    qreal menuHeight() const { return m_menuHeight; }
    void setMenuHeight(qreal height) { m_menuHeight = height; }
    // 0: the strip's width shared out among the titles.
    void setMenuItemWidth(qreal width) { m_menuItemWidth = width; }
    void setMenuBackgroundColor(const QColor &color) { m_menuBackground = color; }
    // The gap between the strip and the pages, showing the container's background.
    void setMenuViewBottomSpace(qreal space) { m_menuBottomSpace = space; }
    void setPageAnimatable(bool animatable) { m_pageAnimatable = animatable; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Posts didEnterPageNotification ({"index", "title"}) each time a page becomes the selected one.
    void setPostNotification(bool posts) { m_postNotification = posts; }
    static constexpr const char *didEnterPageNotification = "PageControllerDidEnterPage";

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // The controller of the selected page, or of a page that has shown; none for a page never shown.
    ViewController *currentViewController() const;
    ViewController *viewControllerAt(int index) const;

    // Drops every page's controller and shows the selected page again with a new one from the data source.
    void reloadData();

    PageMenuView *menuView() const { return m_menu; }
    ScrollView *pagesView() const { return m_pages; }

signals:
    void didEnterPage(int index);

protected:
    void loadView() override;
    void viewDidLoad() override;
    QList<ViewController *> appearanceChildren() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PageMenuView;
    friend class PageMenuItem;

    void layout();
    ViewController *ensurePage(int index);
    void pagesDidScroll();
    void pagesDidSettle();
    void select(int index, bool fromScroll);
    int pageCount() const;

    PageControllerDataSource *m_dataSource = nullptr;
    QStringList m_titles;
    MenuViewStyle m_style = MenuViewStyle::Default;
    qreal m_titleSizeSelected = 18;
    qreal m_titleSizeNormal = 15;
    QColor m_titleColorSelected{168, 20, 4};
    QColor m_titleColorNormal{Qt::black};
    QColor m_progressColor{168, 20, 4};
    qreal m_menuHeight = 30;
    qreal m_menuItemWidth = 0;
    QColor m_menuBackground{244, 244, 244};
    qreal m_menuBottomSpace = 0;
    bool m_pageAnimatable = false;
    bool m_bounces = false;
    bool m_postNotification = false;

    int m_selected = 0;
    QList<QPointer<ViewController>> m_controllers;   // one slot per page; empty until the page shows
    PageMenuView *m_menu = nullptr;
    ScrollView *m_pages = nullptr;
};

// The title strip of a PageController: one button per title (its accessible name the title), the selected one marked
// in the container's style; the mark slides with the pages as they are swiped.
class PageMenuView : public QWidget
{
    Q_OBJECT
public:
    explicit PageMenuView(PageController *owner, QWidget *parent = nullptr);
    QList<QAbstractButton *> buttons() const;
    // progress: the pages' position in pages (1.5 is halfway between the second and the third).
    void setProgress(qreal progress);
    void setSelectedIndex(int index);
    void rebuild(const QStringList &titles);

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class PageMenuItem;
    qreal itemWidth() const;
    void layoutItems();

    PageController *m_owner;
    QList<QAbstractButton *> m_items;
    qreal m_progress = 0;
    int m_selected = 0;
};
