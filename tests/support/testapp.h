#pragma once

#include "platform/alert.h"
#include "platform/window.h"
#include "standinserver.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

// Boots the application's platform in-process for one test: a fresh config folder, a stand-in server on a free port
// with the configuration pointed at it, the manual clock, instant animations, and a phone-sized window. Finds
// controls as a person would see them, taps and types, waits for conditions and saves screenshots to the gallery.
class TestApp
{
public:
    explicit TestApp(const QSize &screen = QSize(375, 667));
    ~TestApp();
    TestApp(const TestApp &) = delete;
    TestApp &operator=(const TestApp &) = delete;

    StandinServer &server() { return *m_server; }
    AppWindow *window() { return m_window; }
    QString configDir() const { return m_config.path(); }

    // Shows a controller as the window's root.
    void setRoot(ViewController *controller);

    // Finding controls. Text matches a button's or label's text, a field's placeholder, or the accessible name.
    QWidget *find(const QString &textOrName) const;
    template<typename T>
    T *find(const QString &textOrName) const
    {
        return qobject_cast<T *>(find(textOrName));
    }
    QWidget *findByObjectName(const QString &name) const;
    QWidget *findByTag(int tag) const;
    QList<QWidget *> visibleWidgets() const;

    // Acting as a person does. tap() refuses (and fails the check) a hidden or disabled control.
    // tap() waits, as a person would, for a screen, alert or sheet that is changing to hold still.
    bool tap(QWidget *widget);
    bool tap(const QString &textOrName);
    void type(QWidget *field, const QString &text);   // key presses; non-Latin text arrives as input-method commits
    // A key pressed and released on the keyboard: it goes through the window to whatever has the focus there, as a
    // real key does (shortcuts first). The window is made active first, so that it has a focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Latin text typed on the keyboard, a key every msPerKey (in real time, see useRealTime): each key goes through the
    // window to whatever has the focus when it comes, as a real key does.
    void typeKeys(const QString &latin, int msPerKey = 0);
    // Keeps the screen change under way going, as on a machine too busy to end a slide on time, until the hold returned
    // is dropped: what a test types or clicks "as the screen slides in" comes during the change however loaded the
    // machine is.
    [[nodiscard]] static std::unique_ptr<QObject> holdTheScreenChange();
    // Calls back once as the widget's slide (the animation it owns) ends, right after the screen's own handling of that
    // end and before anything that handling queued: a key typed then is one the window system hands over in the same
    // pass of the event loop as the slide's last step.
    static bool asItsSlideEnds(QWidget *widget, std::function<void()> then);
    // Text dragged from another program and dropped on the field's right end, as the system delivers a drop.
    void dropText(QWidget *field, const QString &text);
    void swipeBackFromLeftEdge();
    // A finger on the window, in window coordinates, as the system delivers it (hit-tested, grabbed by the pressed
    // widget). drag() presses at from, moves in steps (the manual clock moving msPerStep between them) and lifts
    // at to; a drag of a widget's points maps them to the window first.
    void press(QPoint windowPos);
    void moveTo(QPoint windowPos);
    void release(QPoint windowPos);
    // restMs: the finger rests that long before lifting, so the drag ends without a flick.
    void drag(QPoint from, QPoint to, int steps = 10, int msPerStep = 16, int restMs = 0);
    void drag(QWidget *widget, QPoint from, QPoint to, int steps = 10, int msPerStep = 16, int restMs = 0);

    // A tap at a point of the window as the system delivers it: it lands on whatever is there at that moment.
    void tapAt(QPoint windowPos);
    // A tap that the window system stamps with the time it was made (pressClockMs() then), as X11 does, but that
    // reaches the application only now: on a busy machine the screens may have moved on meanwhile. Only while
    // ScreenChanges::setPressTimesAreMadeTimes(true) does the application read the stamp.
    // displayAheadMs: how far the display's clock, on which the window system stamps its events, runs ahead of the
    // machine's (negative: behind); a remote display, or one in another time namespace, has a clock of its own.
    void tapMadeAt(QPoint windowPos, qint64 madeAtMs, qint64 displayAheadMs = 0);
    // A move of the pointer without a button, stamped as tapMadeAt() stamps.
    void moveMadeAt(QPoint windowPos, qint64 madeAtMs, qint64 displayAheadMs = 0);
    static qint64 pressClockMs();
    // A screen reader's press: the control's accessibility action, whatever lies over it. A button clicks a tenth of
    // a second later on the machine's clock, so this waits that long in real time; false when the control offers no
    // action.
    bool readerPress(QWidget *widget);
    // What the screen reader offers by that name (its accessible name, exactly) with a press action, walking the
    // accessibility tree from the window as the reader does (nothing hidden or off screen); none when nothing is.
    QWidget *readerFind(const QString &name) const;
    // Mouse wheel notches at a point of the window as the system delivers them, one event per notch: to the widget
    // under the pointer and on to its parents while each lets it pass. Positive notches read further down (the
    // content moves up), negative ones go back. A horizontal wheel (a tilted wheel, a sideways swipe on a trackpad)
    // reads further to the right for positive notches.
    void wheel(QPoint windowPos, int notches, Qt::Orientation orientation = Qt::Vertical);
    void wheel(QWidget *widget, int notches, Qt::Orientation orientation = Qt::Vertical);
    // Two taps at the widget's centre, gapMs apart in real time (see useRealTime), as a quick double tap.
    void doubleTap(QWidget *widget, int gapMs);

    // Time and waiting.
    // From here on time runs as on the phone: the application clock follows the machine's and animations play. Call
    // it before the screens are made (the manual clock's pending timers are dropped).
    void useRealTime();
    void advance(qint64 ms);                                       // the manual clock, then pending events
    // Runs the event loop until the condition holds, and answers whether it did. The limit only ends a wait for
    // something that never comes: a sanitizer build on a loaded machine may take many seconds to load and draw a
    // screen (this thread also serves the stand-in's replies), so a wait for what is bound to come leaves it that
    // room. A wait that expects nothing to come names its own, shorter limit.
    static constexpr int waitLimitMs = 20000;
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = waitLimitMs);
    void processEvents();

    // What the screen shows.
    QString toast() const;                 // the HUD's text while it shows
    AlertController *alert() const;
    ViewController *topViewController() const;   // the screen on top (presented, then tab, then navigation)

    // Saves a PNG of the window to the gallery as <name>.png and answers its path.
    QString screenshot(const QString &name);

    // Every request the stand-in got at this path (leading "/" or not).
    QList<StandinRequest> requestsTo(const QString &path) const { return m_server->requestsTo(path); }

    static QString galleryDir();

private:
    static void mouseClockOnTheMachine();

    QTemporaryDir m_config;
    QByteArray m_oldXdg;
    std::unique_ptr<StandinServer> m_server;
    AppWindow *m_window = nullptr;
    bool m_realTime = false;
};
