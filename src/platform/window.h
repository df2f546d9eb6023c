#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <memory>

#include "platform/viewcontroller.h"

class QAbstractAnimation;

// Screen metrics of the phone being played (logical points = the window's logical pixels).
class Screen
{
public:
    static QSize size();
    static int width() { return size().width(); }
    static int height() { return size().height(); }
    static qreal scale();
    static void setSize(const QSize &size);   // 375x667 by default; tests use 320x568 and 414x736 too
    static void setScale(qreal scale);        // pixels per point, 2 by default; benchmarks of full-size stages use 1
    static constexpr int statusBarHeight = 20;
    static constexpr int navigationBarHeight = 44;
    static constexpr int tabBarHeight = 49;
};

// The application's one window: a phone-sized surface that shows the root view controller, the controllers presented
// over it, and an overlay layer for popups, the HUD and anything else added "to the window".
class AppWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AppWindow(QWidget *parent = nullptr);
    ~AppWindow() override;

    static AppWindow *keyWindow();   // the window of the application (the last one made key)
    void makeKeyAndVisible();

    void setRootViewController(ViewController *controller);
    ViewController *rootViewController() const { return m_root; }
    // The controller on top: the last one presented over the root, or the root.
    ViewController *topPresentedViewController() const;

    void setScreenSize(const QSize &size);

    // Overlays cover the whole window above every controller; they go away when their widget is deleted. The newest
    // lies on top, and so does a presentation over the overlays put up before it, except a floating one (the HUD's
    // message), which stays over everything.
    void addOverlay(QWidget *overlay);
    void raiseOverlays();
    static void setFloating(QWidget *overlay, bool floats);
    QList<QWidget *> overlays() const;

    // Layers used by view controllers for presentations.
    void addPresentationLayer(QWidget *layer);

    // Qt's own move of the focus along the Tab order, as the keys of a screen that changes use it.
    bool _moveFocus(bool next);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<ViewController> m_root;
    QList<QPointer<QWidget>> m_overlays;
    QList<QPointer<QWidget>> m_layers;
};

// The widget that an event seen by a filter of the whole application is for; null for any other object (a window, an
// item of the browser engine). The engine's items are built without type information, so nothing of an object is read
// here but through Qt's own meta-object code.
QWidget *widgetReceiving(QObject *watched);

// How the widgets of one window lie over each other.
namespace WindowStacking {
// Whether the widget lies under `over` in their window: at the level where their branches part, the widget's comes
// first (is stacked lower); the views that hold `over` count as under it too (their keys would reach the controls it
// covers). A widget inside `over`, `over` itself and a widget of another window lie under nothing.
bool liesUnder(const QWidget *widget, const QWidget *over);
} // namespace WindowStacking

// Things that cover the screens below them as a modal dialog does: an alert or an action sheet, a card over the root
// screen, a full-screen help popup. While a cover shows, the controls stacked under it in the window take no press,
// whether from the mouse, the keyboard or a screen reader's action. Controllers presented over the full screen
// cover what lies under them by themselves; other covers are named here. A cover stops covering once it is hidden
// or deleted.
class ModalCovers
{
public:
    static void coverWhileShown(QWidget *cover);
    // A cover whose answer was chosen and that plays its exit: from now on it covers nothing and holds no key, as if
    // it had gone (KeyLayers::release).
    static void release(QWidget *cover);
    // Whether the widget lies under a cover now, so that no press reaches it.
    static bool isCovered(const QWidget *widget);
    // Whether the widget is enabled as its screen set it, whatever covers it for now: what a screen asks when it
    // draws a control as available or not.
    static bool isEnabledOfItsOwn(const QWidget *widget);
};

// While a screen is pushed, popped, presented or dismissed, and while an alert or a sheet closes, the window takes no
// taps, as the phone does: the second tap of a double tap on a save or confirm button would otherwise land on the
// screen going away, or on the one coming back underneath it. Each change is held by its animation, and taps come
// back once every animation holding them has ended or is gone, so no change can leave the window deaf. A press that
// began before a change goes on to its release as usual; a press that comes during one is swallowed, with everything
// up to its release. Where the window system says when a press was made, "during" means as the person saw it: a
// press made while the screens still moved on the window reaches nothing however late the application gets to it, and
// is for what the window showed under the pointer then, not for what has slid there since.
class ScreenChanges
{
public:
    // Holds taps off until the animation has stopped or is destroyed; a null animation holds nothing.
    static void holdDuring(QAbstractAnimation *animation);
    static bool isChanging();
    // Whether the window may still show a change: one is under way, or the frame that shows its screens where they came
    // to rest has not yet been drawn. A press made meanwhile is judged as made during the change.
    static bool isShowingChange();
    // A click changed the screen under the pointer at once, with no animation to hold taps (a save whose button turns
    // into an add): when the next press is the second of a double click, it and its release reach nothing. A press of
    // its own goes on as usual.
    static void holdSecondClick();

    // A choice whose screen comes only after a preparation (its photos made ready, a timer, a reply) starts the change
    // at the choice: while the preparation lasts no press reaches a screen, and no key acts on the screen the choice
    // leaves (the view given). What is typed meanwhile is kept for the coming screen and reaches it once it is there,
    // in order, as keys typed during its change would (a press or Escape among them does nothing); a click on the
    // leaving screen meanwhile is for what lay under the pointer, as during a change. A preparation that ends with no
    // screen coming hands the kept text to the screen that stayed. It ends with end() or when its last handle goes,
    // and on its own after longestPreparationMs, so that nothing can leave the window deaf. A preparation that is no
    // choice of the person's (begun by a reply: see Cause) takes no press either, but keeps no key: the screen still
    // shows, and what is typed goes on into its field.
    class Preparation
    {
    public:
        ~Preparation() { end(); }
        void end();

    private:
        friend class ScreenChanges;
        explicit Preparation(quint64 id) : m_id(id) {}
        quint64 m_id = 0;
    };
    static std::shared_ptr<Preparation> prepare(QWidget *leaving);
    static bool isPreparing();
    static constexpr int longestPreparationMs = 10000;

    // What set off the code that runs now: the person (a press, a key, a screen reader's action, and what these set to
    // run later, on a timer or the main queue), or nothing the person did (a reply of the server, a notification, and
    // what these set to run later). A screen that changes by itself takes nothing of the person's typing: keys typed
    // into a field of the screen it leaves stay in that field while it shows, then reach no field until the person
    // chooses one of the coming screen. A preparation begun by itself keeps no keys for the coming screen: they go on
    // into the field the person types in while its screen shows.
    enum class Cause { Person, Itself };
    static Cause cause();
    // The cause of what runs within the scope (the main thread only; elsewhere nothing the person did is running).
    class CauseScope
    {
    public:
        explicit CauseScope(Cause cause);
        ~CauseScope();
        CauseScope(const CauseScope &) = delete;
        CauseScope &operator=(const CauseScope &) = delete;

    private:
        Cause m_previous;
    };
    // Whether the change under way began by itself while the person typed into a field of a screen it took away: the
    // screens coming with it give their fields no keyboard (ViewController::leaveTypingNowhere).
    static bool isTypingLeftBehind();

    // When the window system stamps its input events with the time they were made (as X11 and Wayland do), a press is
    // judged by the screen as it was drawn then, however late the application gets to it. The stamps are read on the
    // machine's monotonic clock (that of QElapsedTimer), or on the display's own clock as its earlier events show it
    // to stand to the machine's. A press whose time cannot be told (other platforms, a clock not yet seen) is judged
    // as the screen stands when it is handled. The default follows the platform.
    static void setPressTimesAreMadeTimes(bool made);
    static bool pressTimesAreMadeTimes();
    // Whether the display is reached over the network (its clock is never the machine's); the default follows DISPLAY.
    static void setDisplayIsRemote(bool remote);
};

// A window that the window system builds anew keeps the keyboard. Qt builds a shown window's native window again when
// the first widget that draws through OpenGL goes into it (the browser engine's view does), and with no window manager
// nothing gives the new native window the keyboard: the application has no active window and every key is lost until
// a click. A window that was active up to its rebuild is made active again once it shows.
class WindowActivation
{
public:
    // Any number of calls install it once; the application does it before it makes its window.
    static void install();
};
