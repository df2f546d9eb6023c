/*
 * Builds a paged tab container: a strip of title buttons (PageMenuView and its PageMenuItem
 * buttons) above a paging ScrollView that holds one page per slot in m_controllers. loadView
 * creates both views, and viewDidLoad calls reloadData to ask the data source for the page count.
 * Pages are created lazily by ensurePage, either as a swipe brings them into view or when they are
 * selected. Taps go through tapped → setSelectedIndex → select, which moves the pages itself.
 * Swipes end in pagesDidSettle → select(…, true), where the scroll view has already moved. select
 * is the only place that changes the selected page once the view exists, and it drives the
 * appearance calls of the outgoing and incoming pages.
 */
#include "platform/pagecontroller.h"

#include "platform/fonts.h"
#include "platform/notificationcenter.h"
#include "platform/scrollview.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// --- The strip's buttons -------------------------------------------------------------------------------------------

class PageMenuItem : public QAbstractButton
{
public:
    // Checkable but not auto-exclusive: PageMenuView::setSelectedIndex checks exactly one button
    // itself, so that a selection made by code also moves the mark.
    PageMenuItem(PageMenuView *menu, const QString &title)
        : QAbstractButton(menu), m_menu(menu)
    {
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setCheckable(true);
        setAutoExclusive(false);
    }

protected:
    // Reads the owner's looks directly (friend access) on every paint, so looks changed after the
    // view loads show only once the buttons repaint or are rebuilt.
    void paintEvent(QPaintEvent *) override
    {
        const PageController *owner = m_menu->m_owner;
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const bool selected = isChecked();
        p.setFont(Fonts::system(selected ? owner->m_titleSizeSelected : owner->m_titleSizeNormal));
        p.setPen(selected ? owner->m_titleColorSelected : owner->m_titleColorNormal);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    PageMenuView *m_menu;
};

// --- PageMenuView --------------------------------------------------------------------------------------------------

PageMenuView::PageMenuView(PageController *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner)
{
}

QList<QAbstractButton *> PageMenuView::buttons() const
{
    return m_items;
}

// Old buttons are deleted outright. Each new button's lambda captures its own index by value.
void PageMenuView::rebuild(const QStringList &titles)
{
    qDeleteAll(m_items);
    m_items.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto *item = new PageMenuItem(this, titles.at(i));
        connect(item, &QAbstractButton::clicked, this, [this, i] {
            // A tap keeps the selected title marked (the button would toggle itself off).
            setSelectedIndex(m_selected);
            emit tapped(i);
        });
        item->show();
        m_items.append(item);
    }
    // Keeps the previous selection when it still fits. For example, a selection of 4 with 3 titles
    // becomes 2, and no titles gives 0.
    setSelectedIndex(qBound(0, m_selected, qMax(0, int(titles.size()) - 1)));
    layoutItems();
}

// A fixed width from the owner wins; otherwise the strip is shared out, for example 300 px over 3
// titles gives 100 px each.
qreal PageMenuView::itemWidth() const
{
    if (m_owner->m_menuItemWidth > 0)
        return m_owner->m_menuItemWidth;
    return m_items.isEmpty() ? 0 : qreal(width()) / m_items.size();
}

void PageMenuView::layoutItems()
{
    const qreal w = itemWidth();
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setGeometry(QRectF(i * w, 0, w, height()).toRect());
    update();
}

void PageMenuView::setProgress(qreal progress)
{
    m_progress = progress;
    update();
}

void PageMenuView::setSelectedIndex(int index)
{
    m_selected = index;
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setChecked(i == index);
}

void PageMenuView::resizeEvent(QResizeEvent *)
{
    layoutItems();
}

void PageMenuView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_owner->m_menuBackground);
    if (m_items.isEmpty())
        return;
    const qreal w = itemWidth();
    // Progress 1.5 with 100 px items puts the mark at x = 150, halfway between the second and
    // third titles. Bounce overshoot is clamped to the first or last title.
    const qreal x = qBound<qreal>(0, m_progress, m_items.size() - 1) * w;
    switch (m_owner->m_style) {
    case PageController::MenuViewStyle::Default:
        break;
    case PageController::MenuViewStyle::Line:
        p.fillRect(QRectF(x, height() - 2, w, 2), m_owner->m_progressColor);
        break;
    case PageController::MenuViewStyle::Flood:
        p.fillRect(QRectF(x, 0, w, height()), m_owner->m_progressColor);
        break;
    }
}

// --- PageController ------------------------------------------------------------------------------------------------

PageController::PageController(QObject *parent)
    : ViewController(parent)
{
}

PageController::~PageController() = default;

void PageController::setTitles(const QStringList &titles)
{
    m_titles = titles;
    if (m_menu)
        reloadData();
}

int PageController::pageCount() const
{
    if (!m_dataSource)
        return 0;
    // The data source takes a non-const pointer. A negative count is read as no pages.
    return qMax(0, m_dataSource->numbersOfChildControllersInPageController(const_cast<PageController *>(this)));
}

void PageController::loadView()
{
    auto *root = new QWidget;
    m_menu = new PageMenuView(this, root);
    m_pages = new ScrollView(root);
    m_pages->setPagingEnabled(true);
    m_pages->setVerticalWheelMovesSideways(false);   // a vertical wheel is for the pages, never turns them
    m_pages->setBounces(m_bounces);
    m_pages->setShowsHorizontalScrollIndicator(false);
    m_pages->setShowsVerticalScrollIndicator(false);
    m_pages->setScrollsToTop(false);
    connect(m_pages, &ScrollView::didScroll, this, &PageController::pagesDidScroll);
    connect(m_pages, &ScrollView::didEndDecelerating, this, &PageController::pagesDidSettle);
    connect(m_pages, &ScrollView::didEndScrollingAnimation, this, &PageController::pagesDidSettle);
    // A drag that ends without deceleration sends no didEndDecelerating, so the page must be
    // settled here.
    connect(m_pages, &ScrollView::didEndDragging, this, [this](bool decelerate) {
        if (!decelerate)
            pagesDidSettle();
    });
    connect(m_menu, &PageMenuView::tapped, this, [this](int index) { setSelectedIndex(index); });
    // Resizes of the root re-run layout, which keeps the pages and offset in step with the new
    // width.
    root->installEventFilter(this);
    setView(root);
}

void PageController::viewDidLoad()
{
    ViewController::viewDidLoad();
    reloadData();
}

bool PageController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Resize)
        layout();
    return ViewController::eventFilter(watched, event);
}

void PageController::layout()
{
    if (!m_menu)
        return;
    QWidget *root = view();
    const int w = root->width();
    const int menuHeight = qRound(m_menuHeight);
    // The pages start below the strip plus the gap. For example, a strip of 30 and a gap of 5 give
    // top = 35.
    const int top = qRound(m_menuHeight + m_menuBottomSpace);
    m_menu->setGeometry(0, 0, w, menuHeight);
    m_pages->setGeometry(0, top, w, qMax(0, root->height() - top));
    const int pageHeight = m_pages->height();
    // One page width per slot. For example, 400 px wide and 3 pages give 1200 px of content.
    // Unloaded pages are simply missing from their slots.
    m_pages->setContentSize(QSizeF(qreal(w) * m_controllers.size(), pageHeight));
    for (int i = 0; i < m_controllers.size(); ++i) {
        if (ViewController *c = m_controllers.at(i); c && c->isViewLoaded())
            c->view()->setGeometry(i * w, 0, w, pageHeight);
    }
    // Snaps the offset to the selected page without animation. This also undoes any partial swipe
    // that was in progress when the resize came.
    m_pages->setContentOffset(QPointF(qreal(w) * m_selected, 0));
    m_menu->setProgress(m_selected);
}

void PageController::reloadData()
{
    if (!m_menu)
        return;
    const bool visible = isVisible();
    ViewController *shown = currentViewController();
    // The shown page is told it disappears before its controller is dropped, and each new
    // controller is asked of the data source again.
    if (visible && shown)
        shown->beginAppearanceTransition(false, false);
    QList<QPointer<ViewController>> old = m_controllers;
    m_controllers.clear();
    for (const QPointer<ViewController> &c : old) {
        if (!c)
            continue;
        if (c->isViewLoaded())
            c->view()->hide();
        // The disappearance is completed before the controller leaves its parent, so its begin/end
        // calls stay paired.
        if (c == shown && visible)
            c->endAppearanceTransition();
        c->removeFromParentViewController();
        c->deleteLater();
    }
    const int count = pageCount();
    // Every slot starts empty; the pages load again only through ensurePage.
    m_controllers.resize(count);
    m_selected = count ? qBound(0, m_selected, count - 1) : 0;
    m_pages->setBounces(m_bounces);
    // Only as many titles as pages get buttons; extra pages have no button.
    m_menu->rebuild(m_titles.mid(0, count));
    m_menu->setSelectedIndex(m_selected);
    layout();
    if (count == 0)
        return;
    ViewController *selected = ensurePage(m_selected);
    if (visible && selected) {
        selected->beginAppearanceTransition(true, false);
        selected->endAppearanceTransition();
    }
}

// Returns the page's controller, creating it on first use. It returns null for an index outside
// the slots or when the data source gives nothing, in which case the slot stays empty and is asked
// again next time.
ViewController *PageController::ensurePage(int index)
{
    if (index < 0 || index >= m_controllers.size())
        return nullptr;
    if (ViewController *existing = m_controllers.at(index))
        return existing;
    ViewController *controller = m_dataSource ? m_dataSource->viewControllerAtIndex(this, index) : nullptr;
    if (!controller)
        return nullptr;
    addChildViewController(controller);
    m_controllers[index] = controller;
    QWidget *page = controller->view();
    // The page's view moves into the scroll view's content, at x = index × page width.
    page->setParent(m_pages->contentView());
    page->setGeometry(index * m_pages->width(), 0, m_pages->width(), m_pages->height());
    page->show();
    return controller;
}

void PageController::pagesDidScroll()
{
    const int w = m_pages->width();
    if (w <= 0)
        return;
    // For example, an offset of 600 on 400 px pages gives 1.5, which loads pages 1 and 2. Indices
    // outside the slots during a bounce are ignored by ensurePage.
    const qreal progress = m_pages->contentOffset().x() / w;
    m_menu->setProgress(progress);
    // The pages the swipe brings into view load as they come.
    ensurePage(qFloor(progress));
    ensurePage(qCeil(progress));
}

void PageController::pagesDidSettle()
{
    const int w = m_pages->width();
    if (w <= 0)
        return;
    // Rounds to the nearest page: an offset of 820 on 400 px pages gives 2.05, which becomes page
    // 2.
    select(qBound(0, qRound(m_pages->contentOffset().x() / w), qMax(0, int(m_controllers.size()) - 1)), true);
}

void PageController::setSelectedIndex(int index)
{
    // Before the view exists only the index is stored; reloadData clamps it later.
    if (!m_menu) {
        m_selected = index;
        return;
    }
    select(index, false);
}

void PageController::select(int index, bool fromScroll)
{
    if (index < 0 || index >= m_controllers.size())
        return;
    // A tap moves the pages itself, animated if set; a settled swipe is already in place.
    if (!fromScroll)
        m_pages->setContentOffset(QPointF(qreal(m_pages->width()) * index, 0), m_pageAnimatable);
    // Re-selecting the current page only re-marks its button; this also catches the settle that
    // follows an animated tap.
    if (index == m_selected) {
        m_menu->setSelectedIndex(index);
        return;
    }
    const bool visible = isVisible();
    ViewController *from = currentViewController();
    if (visible && from)
        from->beginAppearanceTransition(false, false);
    m_selected = index;
    ViewController *to = ensurePage(index);
    if (visible && to)
        to->beginAppearanceTransition(true, false);
    m_menu->setSelectedIndex(index);
    // While the offset animates, pagesDidScroll moves the mark as the pages go.
    if (!m_pageAnimatable || fromScroll)
        m_menu->setProgress(index);
    if (visible && from)
        from->endAppearanceTransition();
    if (visible && to)
        to->endAppearanceTransition();
    emit didEnterPage(index);
    // The title is empty when there are fewer titles than pages.
    if (m_postNotification)
        NotificationCenter::defaultCenter().post(QString::fromLatin1(didEnterPageNotification), this,
                                                 {{QStringLiteral("index"), index},
                                                  {QStringLiteral("title"), m_titles.value(index)}});
}

ViewController *PageController::currentViewController() const
{
    return viewControllerAt(m_selected);
}

// An index outside the slots, or a page never shown, gives null.
ViewController *PageController::viewControllerAt(int index) const
{
    return m_controllers.value(index);
}

// Only the selected page follows the container's own appearance calls.
QList<ViewController *> PageController::appearanceChildren() const
{
    if (ViewController *c = currentViewController())
        return {c};
    return {};
}
