#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class NavigationController;
class TabBarController;
class ViewController;
struct StoryboardSegue;

// A button of a navigation bar: a title with an action, or a custom widget of the screen's own. The item owns its
// custom view.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);
    BarButtonItem(const QString &title, std::function<void()> action, QObject *parent = nullptr);
    ~BarButtonItem() override;

    QString title() const { return m_title; }
    QWidget *customView() const { return m_customView; }
    // The widget the bar shows: the custom view, or a flat text button made on first use.
    QWidget *view();
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void trigger();

private:
    QString m_title;
    QPointer<QWidget> m_customView;
    std::function<void()> m_action;
    bool m_enabled = true;
};

// What a screen shows in the navigation bar while it is on top.
class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(ViewController *owner);

    QString title() const;   // the item's own title, else the controller's title
    void setTitle(const QString &title);
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);
    BarButtonItem *leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(BarButtonItem *item);   // takes ownership; the previous item is deleted
    QList<BarButtonItem *> rightBarButtonItems() const;
    BarButtonItem *rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem *item);
    void setRightBarButtonItems(const QList<BarButtonItem *> &items);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    ViewController *m_owner;
    QString m_title;
    QPointer<QWidget> m_titleView;
    QPointer<BarButtonItem> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    bool m_hidesBackButton = false;
};

// What the tab bar shows for a child of a tab-bar controller.
class TabBarItem : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);
    QString badgeValue() const { return m_badge; }
    void setBadgeValue(const QString &badge);

signals:
    void changed();

private:
    QString m_title;
    QIcon m_image;
    QString m_badge;
};

// A screen controller: owns a lazily made view and gets the lifecycle calls as it appears and disappears, is pushed
// by navigation controllers, held by tab-bar controllers, and presents other controllers over itself. Subclasses
// declare Q_OBJECT so that className() names them.
class ViewController : public QObject
{
    Q_OBJECT
public:
    enum class PresentationStyle { FullScreen, OverFullScreen };
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    QWidget *view();                 // loads the view on first use: loadView(), then viewDidLoad()
    bool isViewLoaded() const { return !m_view.isNull(); }
    // Whether the widget is the view of a screen.
    static bool isScreenView(const QWidget *widget);
    void loadViewIfNeeded() { view(); }
    QWidget *viewWithTag(int tag);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    NavigationItem *navigationItem();
    TabBarItem *tabBarItem();

    ViewController *parentViewController() const { return m_parentViewController; }
    QList<ViewController *> childViewControllers() const;
    void addChildViewController(ViewController *child);
    void removeFromParentViewController();
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Presentation. A controller inside a container presents from the container's root ancestor, as on the phone.
    PresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(PresentationStyle style) { m_presentationStyle = style; }
    // How a full-screen presentation comes and goes: sliding up from the bottom, or fading in over the screen below
    // (and out again when dismissed).
    enum class TransitionStyle { CoverVertical, CrossDissolve };
    TransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(TransitionStyle style) { m_transitionStyle = style; }
    // A screen that would rather show without the phone's status bar. The window draws no status bar, so nothing
    // follows from the answer; screens give it for the look they were made for.
    virtual bool prefersStatusBarHidden() const { return false; }
    void presentViewController(ViewController *controller, bool animated, std::function<void()> completion = {});
    // Dismisses what this controller presented (and everything above it), or this controller when it presents
    // nothing and was itself presented.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const;
    ViewController *presentingViewController() const;

    // Storyboard origin and segues.
    QString storyboardName() const { return m_storyboardName; }
    QString storyboardIdentifier() const { return m_storyboardIdentifier; }
    void performSegue(const QString &identifier, QObject *sender = nullptr);

    QString className() const { return QString::fromLatin1(metaObject()->className()); }
    bool isKindOfClass(const char *className) const;
    bool isMemberOfClass(const char *className) const;

    // An overlay this screen puts over a view it does not own (its navigation controller's view, the window): it goes
    // once the screen has disappeared, or with the screen, whatever took the screen away (a pop, the end of the
    // session, a screen reader's action on a control under the overlay), so that nothing of a screen that has gone
    // lies over the screens after it.
    void keepOverlayWhileShown(QWidget *overlay);
    // keepOverlayWhileShown() for an overlay that covers the screens under it as a dialog does (a card, a sheet, a
    // full-screen popup): while it shows, nothing under it takes a press (ModalCovers).
    void coverWhileShown(QWidget *cover);

    // The field the screen gives the keyboard as it comes (a text field or a text view of its own). It takes the
    // focus as the screen starts to come, as the phone's keyboard rises with the screen, so that what a quick typist
    // types as the screen slides in goes straight into it, through the input method and in the order typed. Once the
    // screen has come it takes the focus again unless another field of the screen has it: a field the person chose
    // meanwhile keeps it. Each time the screen comes, as the phone's screens make it first responder on appearing.
    void setFieldFocusedAsItComes(QWidget *field);
    QWidget *fieldFocusedAsItComes() const { return m_fieldAsItComes; }

    // The screen that a view belongs to, and whether the widget lies in a screen that is going: no key reaches one.
    static ViewController *screenOf(const QWidget *widget);
    static bool isInLeavingScreen(const QWidget *widget);
    // The keyboard goes to the screen that is coming, if one is (the innermost that has begun to come and not yet
    // come): its field, or its view. A layer that ends as a screen comes hands the focus on so, never back to the screen
    // it covered. False when no screen is coming.
    static bool focusComingScreen();
    // The field of the screen that is coming that will lie at the point (global) once the screen has come, or null:
    // a click during the change where a field will be chooses it, as it would a moment later.
    static QWidget *fieldWhereItWillBe(const QPoint &globalPos);
    // The person chose a field of the screen that is going (a click on it as the screens change): what they type next
    // was meant for that field, and lands in no field until they choose one of the coming screen, by a click or a Tab.
    // The coming screen holds the keyboard itself meanwhile and does not give it to its field, neither during the
    // change nor once it has come. With no screen coming, nothing has the keyboard.
    static void leaveTypingNowhere();
    // The views of the screens that are changing now (have begun to come or to go and not yet ended), each with
    // whether it comes.
    static QList<QPair<QWidget *, bool>> changingScreenViews();
    // Whether the widget lies in a screen that came with the person's typing meant elsewhere (leaveTypingNowhere, or a
    // change by itself) and on which the person has chosen nothing since: a field of it takes no keyboard of its own
    // accord, also not one the screen asks for as it appears.
    static bool isTypingHeldAway(const QWidget *widget);
    // Every screen that has begun to come and not yet come takes its typing as if leaveTypingNowhere() had been
    // called, but the focus moves only off a field of such a screen (to its view).
    static void keepTypingFromComingScreens();
    // The person pressed on the widget, or moved the focus by Tab to it: its screen gives the keyboard as usual again.
    static void personChoseOn(const QWidget *widget);

    Appearance appearance() const { return m_appearance; }
    bool isVisible() const { return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing; }

    // Appearance transitions, as containers drive them; they also reach the children that are on screen.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Implementation details shared with the window and the containers.
    void _setParentViewController(ViewController *parent) { m_parentViewController = parent; }
    void _setStoryboard(const QString &name, const QString &identifier);
    void _dismissAllPresented();
    ViewController *_presentationOwner() const;

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    virtual bool shouldPerformSegue(const QString &identifier, QObject *sender);
    virtual void prepareForSegue(StoryboardSegue &segue, QObject *sender);
    // The children that share this controller's appearance (containers narrow it to the one on screen).
    virtual QList<ViewController *> appearanceChildren() const;
    void setView(QWidget *view);

private:
    void _finishDismiss(ViewController *presented, bool animated, std::function<void()> completion);
    void _removeOverlays();
    void _dismissWhatThisPresentedOver();
    void _focusFieldAsItComes();
    void _keepFieldAsItComes();
    void _watchViewShowing();

    QPointer<QWidget> m_view;
    QString m_title;
    NavigationItem *m_navigationItem = nullptr;
    TabBarItem *m_tabBarItem = nullptr;
    QPointer<ViewController> m_parentViewController;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    // The controller whose presentViewController() call put this one up (the owner presents it on its behalf).
    QPointer<ViewController> m_presentedFrom;
    QList<QPointer<QWidget>> m_overlays;
    QPointer<QWidget> m_fieldAsItComes;
    QPointer<QObject> m_fieldShowWatch;
    QPointer<QObject> m_viewShowWatch;
    PresentationStyle m_presentationStyle = PresentationStyle::FullScreen;
    TransitionStyle m_transitionStyle = TransitionStyle::CoverVertical;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_lastAnimated = false;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_loadingView = false;
    bool m_typingElsewhere = false;   // as it comes, the person's typing was meant for the screen going
    QString m_storyboardName;
    QString m_storyboardIdentifier;
};

// Finds a widget by its tag (the phone's view tags): the widget itself or any descendant.
namespace ViewTags {
void setTag(QWidget *widget, int tag);
int tag(const QWidget *widget);
QWidget *viewWithTag(QWidget *root, int tag);
} // namespace ViewTags
