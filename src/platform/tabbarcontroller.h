#pragma once

#include "platform/viewcontroller.h"

#include <QPushButton>

// The default tab bar: one button per child, showing its tab item's title and badge.
class TabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TabBar(QWidget *parent = nullptr);
    void setItems(const QList<TabBarItem *> &items);
    void setSelectedIndex(int index);
    QList<QPushButton *> buttons() const { return m_buttons; }

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QList<QPointer<TabBarItem>> m_items;
    QList<QPushButton *> m_buttons;
    int m_selected = 0;
};

// Holds one child per tab, shows the selected one above the tab bar, and hides the bar while the selected navigation
// stack shows a screen that asked for it. The bar can be replaced by a widget of the application's own.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject *parent = nullptr);

    void setViewControllers(const QList<ViewController *> &controllers);
    QList<ViewController *> viewControllers() const;
    int selectedIndex() const { return m_selected; }
    virtual void setSelectedIndex(int index);
    ViewController *selectedViewController() const;

    // The bar at the bottom: the default TabBar until replaced. The controller owns it.
    QWidget *tabBar();
    void setTabBar(QWidget *bar);
    bool isTabBarHidden() const;
    void setTabBarHidden(bool hidden);   // hides it whatever the navigation stack asks
    void updateTabBarVisibility();
    // How far controls of the bar stand above its top edge (a raised button). A tab's root screen is laid out with
    // the bar in mind; a screen pushed over it, while the bar shows, ends above them, so that none of its rows lies
    // under the bar and no tap meant for a row reaches it.
    int tabBarOverhang() const { return m_overhang; }
    void setTabBarOverhang(int points);

signals:
    void selectedIndexChanged(int index);

protected:
    void loadView() override;
    QList<ViewController *> appearanceChildren() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The tap on a tab of the default bar; the default selects it, or pops its stack to the root when selected.
    virtual void tabBarTapped(int index);

private:
    void layout();
    QList<QPointer<ViewController>> m_children;
    int m_selected = 0;
    QPointer<QWidget> m_bar;
    QWidget *m_content = nullptr;
    bool m_hiddenExplicitly = false;
    bool m_hiddenByStack = false;
    bool m_pushedOnStack = false;
    int m_overhang = 0;
};
