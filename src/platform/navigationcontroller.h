#pragma once

#include "platform/viewcontroller.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <optional>

class GestureRecognizer;
class ScrollView;

class GestureRecognizerDelegate
{
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer *recognizer)
    {
        Q_UNUSED(recognizer);
        return true;
    }
};

// A gesture that can be switched off and vetoed by its delegate before it begins (held weakly; it must be a QObject
// that implements GestureRecognizerDelegate).
class GestureRecognizer : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Possible,   // waiting for a finger
        Began,      // a finger is making the gesture
    };

    using QObject::QObject;
    State state() const { return m_state; }
    void setState(State state) { m_state = state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    // Asks whether the gesture may begin now: enabled, and the delegate (when there is one) agrees.
    bool shouldBegin();
    // Plays the gesture as though a finger did it; answers whether it began.
    bool simulate();

signals:
    void recognized();

private:
    State m_state = State::Possible;
    bool m_enabled = true;
    QPointer<QObject> m_delegate;
};

// The bar at the top of a navigation stack: status-bar strip, then the top screen's title and bar items.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);
    void showItem(NavigationItem *item, bool showBackButton);
    QLabel *titleLabel() const { return m_title; }
    QWidget *backButton() const { return m_back; }

    static void setDefaultTitleFont(const QFont &font);
    static QFont defaultTitleFont();

    // The bar's own look in place of the default fill and bottom hairline: a background picture stretched over the
    // bar, and a shadow picture stretched along its bottom edge. An empty picture draws nothing; an empty or partly
    // transparent background makes the bar see-through, and the stack's content then runs under it. nullopt gives
    // the default look back.
    void setBackgroundImage(const std::optional<QImage> &image);
    std::optional<QImage> backgroundImage() const { return m_backgroundImage; }
    void setShadowImage(const std::optional<QImage> &image);
    std::optional<QImage> shadowImage() const { return m_shadowImage; }
    bool isSeeThrough() const;

signals:
    void backTapped();
    void lookChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutItems();
    QLabel *m_title;
    QWidget *m_back;
    QPointer<NavigationItem> m_item;
    QList<QPointer<QWidget>> m_shown;
    QMetaObject::Connection m_itemConnection;
    bool m_showBack = false;
    std::optional<QImage> m_backgroundImage;
    std::optional<QImage> m_shadowImage;
};

// A stack of screens with a navigation bar and the interactive back swipe from the left edge. The swipe begins when
// the finger first moves right; a scroll view under it that can move sideways is asked then whether both may go on
// (ScrollView::shouldRecognizeSimultaneouslyWith), and a plain one keeps the swipe for itself.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);

    virtual void pushViewController(ViewController *controller, bool animated);
    ViewController *popViewController(bool animated);
    QList<ViewController *> popToViewController(ViewController *controller, bool animated);
    QList<ViewController *> popToRootViewController(bool animated);
    void setViewControllers(const QList<ViewController *> &controllers, bool animated = false);
    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    ViewController *visibleViewController() const;

    NavigationBar *navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    GestureRecognizer *interactivePopGestureRecognizer() const { return m_popGesture; }

signals:
    void stackChanged();

protected:
    void loadView() override;
    QList<ViewController *> appearanceChildren() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutContent();
    void showTop();
    void transition(ViewController *from, ViewController *to, bool animated, bool forward,
                    QList<ViewController *> removed);
    QRect contentRect() const;

    QList<QPointer<ViewController>> m_stack;
    NavigationBar *m_bar = nullptr;
    QWidget *m_content = nullptr;
    GestureRecognizer *m_popGesture;
    bool m_barHidden = false;
    bool m_tracking = false;
    bool m_swipeBegan = false;
    QPoint m_trackStart;
    QList<QPointer<ScrollView>> m_swipeScrollViews;
};
