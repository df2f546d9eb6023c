/*
 * Builds the tab interface: TabBar shows one checkable button per TabBarItem and reports taps, and
 * TabBarController owns the child controllers and their views. The controller passes taps to
 * setSelectedIndex, swaps the selected child's view into a content widget and sends appearance
 * transitions. It hides the bar when a pushed controller in the selected navigation stack asks for
 * it. layout keeps the content above the bar, reserving the bar height plus an overhang while a
 * controller is pushed.
 */
#include "platform/tabbarcontroller.h"

#include "platform/fonts.h"
#include "platform/navigationcontroller.h"
#include "platform/window.h"

#include <QEvent>
#include <QPainter>

// --- TabBar --------------------------------------------------------------------------------------------------------

TabBar::TabBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tabBar"));
}

void TabBar::setItems(const QList<TabBarItem *> &items)
{
    // Rebuilds every button, so a call replaces all earlier items.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items.clear();
    for (int i = 0; i < items.size(); ++i) {
        m_items.append(items[i]);
        auto *button = new QPushButton(this);
        button->setFlat(true);
        button->setCheckable(true);
        // A click toggles a checkable button itself. The handler restores the checked state to
        // match the selection, so only setSelectedIndex changes which tab looks selected.
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_buttons[i]->setChecked(i == m_selected);
            emit tapped(i);
        });
        connect(items[i], &TabBarItem::changed, this, &TabBar::refresh);
        m_buttons.append(button);
        button->show();
    }
    refresh();
}

void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    refresh();
}

void TabBar::refresh()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        TabBarItem *item = m_items.value(i);
        const QString title = item ? item->title() : QString();
        const QString badge = item ? item->badgeValue() : QString();
        // A title "消息" with badge "3" reads "消息 (3)"; the accessible name stays the bare title.
        m_buttons[i]->setText(badge.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, badge));
        m_buttons[i]->setAccessibleName(title);
        m_buttons[i]->setChecked(i == m_selected);
        m_buttons[i]->setStyleSheet(i == m_selected ? QStringLiteral("QPushButton{border:none;color:rgb(246,98,72);}")
                                                    : QStringLiteral("QPushButton{border:none;color:rgb(146,146,146);}"));
    }
    // Called directly to re-place the buttons after a change of count.
    resizeEvent(nullptr);
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(248, 248, 248));
    p.setPen(QColor(200, 199, 204));
    p.drawLine(0, 0, width(), 0);
}

void TabBar::resizeEvent(QResizeEvent *)
{
    if (m_buttons.isEmpty())
        return;
    // Equal widths, with the remainder going to the last button. At 375 wide with 4 buttons each
    // is 93 and the last is 96. The buttons start at y 1 to leave the top line drawn in
    // paintEvent.
    const int w = width() / int(m_buttons.size());
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(i * w, 1, i == m_buttons.size() - 1 ? width() - i * w : w, height() - 1);
}

// --- TabBarController ----------------------------------------------------------------------------------------------

TabBarController::TabBarController(QObject *parent)
    : ViewController(parent)
{
}

void TabBarController::loadView()
{
    auto *v = new QWidget;
    setView(v);
    m_content = new QWidget(v);
    m_content->setObjectName(QStringLiteral("tabContent"));
    // The filter re-runs layout whenever the root view is resized.
    v->installEventFilter(this);
    // A bar given earlier through setTabBar is kept. Otherwise the default TabBar is made here.
    if (!m_bar) {
        auto *bar = new TabBar;
        connect(bar, &TabBar::tapped, this, &TabBarController::tabBarTapped);
        m_bar = bar;
    }
    m_bar->setParent(v);
    m_bar->show();
    // A custom bar that is not a TabBar gets no items or selection.
    if (auto *bar = qobject_cast<TabBar *>(m_bar.data())) {
        QList<TabBarItem *> items;
        for (auto *c : viewControllers())
            items.append(c->tabBarItem());
        bar->setItems(items);
        bar->setSelectedIndex(m_selected);
    }
    if (auto *selected = selectedViewController())
        selected->view()->setParent(m_content), selected->view()->show();
    layout();
}

bool TabBarController::eventFilter(QObject *watched, QEvent *event)
{
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        layout();
    // Returns false so the resize still reaches the view.
    return false;
}

void TabBarController::layout()
{
    if (!m_content)
        return;
    QWidget *v = view();
    const bool hidden = isTabBarHidden();
    const int barHeight = Screen::tabBarHeight;
    if (m_bar) {
        m_bar->setGeometry(0, v->height() - barHeight, v->width(), barHeight);
        m_bar->setVisible(!hidden);
        // Raised so the content widget never covers the bar.
        m_bar->raise();
    }
    // With a view 600 high, a bar 50 high and an overhang of 20, the content is 530 while a
    // controller is pushed, 550 at the root and 600 with the bar hidden.
    const int reserved = hidden ? 0 : barHeight + (m_pushedOnStack ? m_overhang : 0);
    m_content->setGeometry(0, 0, v->width(), v->height() - reserved);
    if (auto *selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setGeometry(m_content->rect());
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    // Children missing from the new list are detached and deleted later. Children kept are reused.
    for (auto *old : viewControllers()) {
        if (!controllers.contains(old)) {
            old->removeFromParentViewController();
            old->deleteLater();
        }
    }
    m_children.clear();
    for (auto *c : controllers) {
        addChildViewController(c);
        m_children.append(c);
        // UniqueConnection keeps a kept navigation controller from being connected twice.
        if (auto *nav = qobject_cast<NavigationController *>(c))
            connect(nav, &NavigationController::stackChanged, this, &TabBarController::updateTabBarVisibility,
                    Qt::UniqueConnection);
    }
    // The selection is clamped to the new list: index 3 with two controllers becomes 1.
    m_selected = controllers.isEmpty() ? 0 : qBound(0, m_selected, int(controllers.size()) - 1);
    if (auto *bar = qobject_cast<TabBar *>(m_bar.data())) {
        QList<TabBarItem *> items;
        for (auto *c : controllers)
            items.append(c->tabBarItem());
        bar->setItems(items);
        bar->setSelectedIndex(m_selected);
    }
    if (m_content) {
        if (auto *selected = selectedViewController()) {
            selected->view()->setParent(m_content);
            selected->view()->show();
        }
    }
    updateTabBarVisibility();
}

QList<ViewController *> TabBarController::viewControllers() const
{
    QList<ViewController *> list;
    // Null entries are skipped, so indices count only live children.
    for (const auto &c : m_children)
        if (c)
            list.append(c);
    return list;
}

ViewController *TabBarController::selectedViewController() const
{
    return viewControllers().value(m_selected);
}

QList<ViewController *> TabBarController::appearanceChildren() const
{
    if (auto *selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::setSelectedIndex(int index)
{
    const auto children = viewControllers();
    // Out-of-range indices and the current index do nothing, and selectedIndexChanged is not
    // emitted for them.
    if (index < 0 || index >= children.size() || index == m_selected)
        return;
    ViewController *from = selectedViewController();
    ViewController *to = children[index];
    // Appearance transitions are sent only while the controller is visible and its view is loaded.
    const bool visible = isVisible() && m_content;
    // Both transitions begin before either ends, with the view swap in between, so each child sees
    // will-appear or will-disappear before its view changes.
    if (visible && from)
        from->beginAppearanceTransition(false, false);
    m_selected = index;
    if (m_content) {
        QWidget *v = to->view();
        v->setParent(m_content);
        v->setGeometry(m_content->rect());
        v->show();
        if (from && from->isViewLoaded())
            from->view()->hide();
    }
    if (visible)
        to->beginAppearanceTransition(true, false);
    if (auto *bar = qobject_cast<TabBar *>(m_bar.data()))
        bar->setSelectedIndex(index);
    updateTabBarVisibility();
    if (visible && from)
        from->endAppearanceTransition();
    if (visible)
        to->endAppearanceTransition();
    emit selectedIndexChanged(index);
}

void TabBarController::tabBarTapped(int index)
{
    // Tapping the selected tab pops its navigation stack back to the root, if it is one.
    if (index == m_selected) {
        if (auto *nav = qobject_cast<NavigationController *>(selectedViewController()))
            nav->popToRootViewController(true);
        return;
    }
    setSelectedIndex(index);
}

QWidget *TabBarController::tabBar()
{
    // Loads the view, so the default bar exists before it is returned.
    view();
    return m_bar;
}

void TabBarController::setTabBar(QWidget *bar)
{
    if (m_bar == bar)
        return;
    // The old bar is deleted later. A new bar set before the view loads is parented in loadView.
    if (m_bar)
        m_bar->deleteLater();
    m_bar = bar;
    if (bar && isViewLoaded()) {
        bar->setParent(view());
        bar->show();
    }
    layout();
}

bool TabBarController::isTabBarHidden() const
{
    return m_hiddenExplicitly || m_hiddenByStack;
}

void TabBarController::setTabBarHidden(bool hidden)
{
    m_hiddenExplicitly = hidden;
    layout();
}

void TabBarController::updateTabBarVisibility()
{
    bool hide = false;
    bool pushed = false;
    if (auto *nav = qobject_cast<NavigationController *>(selectedViewController())) {
        const auto stack = nav->viewControllers();
        pushed = stack.size() > 1;
        // Only pushed controllers count (the root's flag is ignored): the bar hides if any one of
        // them asks to hide it.
        for (int i = 1; i < stack.size(); ++i)
            hide = hide || stack[i]->hidesBottomBarWhenPushed();
    }
    m_hiddenByStack = hide;
    m_pushedOnStack = pushed;
    layout();
}

void TabBarController::setTabBarOverhang(int points)
{
    // Negative values become 0.
    m_overhang = qMax(0, points);
    layout();
}
