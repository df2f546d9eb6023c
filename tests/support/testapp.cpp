#include "testapp.h"

#include "api/QORHTTPSessionManager.h"
#include "platform/accessibility.h"
#include "platform/appconfig.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/navigationcontroller.h"
#include "platform/notificationcenter.h"
#include "platform/tabbarcontroller.h"
#include "platform/userdefaults.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QAbstractAnimation>
#include <algorithm>
#include <QTextEdit>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>

TestApp::TestApp(const QSize &screen)
{
    m_oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    UserDefaults::resetStandard();
    Clock::setManual(true);
    Animations::setInstant(true);
    Application::shared()->setRecordsOpenedURLs(true);
    Application::shared()->clearOpenedURLs();
    Fonts::install();
    Accessibility::install();
    WindowActivation::install();
    HUD::clear();
    // QTest stamps its mouse and key events on clocks of its own, not the display's: a test's presses are judged as the
    // screens stand when they come, on X11 too, unless the test has the stamps read (tapMadeAt and the like).
    ScreenChanges::setPressTimesAreMadeTimes(false);

    m_server = std::make_unique<StandinServer>();
    if (!m_server->start())
        qFatal("the stand-in server could not listen on 127.0.0.1");
    AppConfig config = AppConfig::defaults();
    const QUrl base = m_server->baseUrl();
    config.apiBaseUrl = config.imageHost = config.webHost = config.customerHost = config.photographerHost =
        config.wechatOAuthHost = config.uploadHost = config.feedbackHost = config.weiboApiHost = base;
    config.weiboHost = base.resolved(QUrl(QStringLiteral("weibosite/")));
    AppConfig::override(config);
    QORHTTPSessionManager::_resetDefaultManager();
    // Remote images are cached in this test's own folder, and nothing an earlier test loaded is remembered.
    ImageLoader::shared().setCacheDirectory(m_config.path() + QStringLiteral("/imagecache"));
    ImageLoader::shared().clearMemory();

    Screen::setSize(screen);
    m_window = new AppWindow;
    m_window->setScreenSize(screen);
    m_window->makeKeyAndVisible();
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("the test window was not exposed");
}

TestApp::~TestApp()
{
    HUD::clear();
    delete m_window;
    m_server.reset();
    Clock::setManual(false);
    if (m_realTime)
        Animations::setInstant(true);
    UserDefaults::resetStandard();
    if (m_oldXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldXdg);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestApp::setRoot(ViewController *controller)
{
    m_window->setRootViewController(controller);
    processEvents();
}

static bool matches(QWidget *w, const QString &needle)
{
    if (w->accessibleName() == needle || w->objectName() == needle)
        return true;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text() == needle;
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text() == needle;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->placeholderText() == needle;
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->placeholderText() == needle;
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->placeholderText() == needle;
    return false;
}

QList<QWidget *> TestApp::visibleWidgets() const
{
    QList<QWidget *> list;
    for (auto *w : m_window->findChildren<QWidget *>())
        if (w->isVisible())
            list.append(w);
    return list;
}

QWidget *TestApp::find(const QString &textOrName) const
{
    // The widget on top wins: search the window's children from the last (top-most) layer down.
    const auto widgets = visibleWidgets();
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
        if (matches(*it, textOrName))
            return *it;
    return nullptr;
}

QWidget *TestApp::findByObjectName(const QString &name) const
{
    return m_window->findChild<QWidget *>(name);
}

QWidget *TestApp::findByTag(int tag) const
{
    for (auto *w : visibleWidgets())
        if (ViewTags::tag(w) == tag)
            return w;
    return nullptr;
}

bool TestApp::tap(QWidget *widget)
{
    // A person taps a control once the screen holds still: while a screen, alert or sheet changes, the window takes
    // no taps (tapAt() is the finger that does not wait).
    if (ScreenChanges::isChanging())
        waitFor([] { return !ScreenChanges::isChanging(); });
    // Where the press is judged by the time it is made, a person taps once the screen is drawn still.
    if (ScreenChanges::pressTimesAreMadeTimes() && ScreenChanges::isShowingChange())
        waitFor([] { return !ScreenChanges::isShowingChange(); });
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    // A tap lands on whatever is on top at the widget's centre, as it would on the phone.
    const QPoint centre = widget->rect().center();
    QWidget *target = widget;
    if (QWidget *top = m_window->childAt(widget->mapTo(m_window, centre)); top && top != widget
        && !widget->isAncestorOf(top))
        target = top;
    mouseClockOnTheMachine();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(widget->mapToGlobal(centre)));
    processEvents();
    return target == widget || widget->isAncestorOf(target);
}

bool TestApp::tap(const QString &textOrName)
{
    return tap(find(textOrName));
}

void TestApp::dropText(QWidget *field, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at(field->width() - 2, field->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &drop);
}

bool TestApp::readerPress(QWidget *widget)
{
    QAccessibleInterface *reader = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!reader || !reader->actionInterface())
        return false;
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(250);
    processEvents();
    return true;
}

namespace {

QWidget *pressableNamed(QAccessibleInterface *iface, const QString &name, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 64)
        return nullptr;
    const QAccessible::State state = iface->state();
    if (state.invisible || state.offscreen)
        return nullptr;
    if (iface->text(QAccessible::Name) == name && iface->actionInterface()
        && iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return qobject_cast<QWidget *>(iface->object());
    for (int i = 0; i < iface->childCount(); ++i)
        if (QWidget *found = pressableNamed(iface->child(i), name, depth + 1))
            return found;
    return nullptr;
}

} // namespace

QWidget *TestApp::readerFind(const QString &name) const
{
    return pressableNamed(QAccessible::queryAccessibleInterface(m_window), name);
}

void TestApp::type(QWidget *field, const QString &text)
{
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    QString latin;
    auto flushLatin = [&] {
        if (!latin.isEmpty())
            QTest::keyClicks(field, latin);
        latin.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            latin.append(c);
        } else {
            flushLatin();
            // Chinese arrives from the input method: a preedit, then the committed character.
            QInputMethodEvent preedit(QString(c), {});
            QCoreApplication::sendEvent(field, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(field, &commit);
        }
    }
    flushLatin();
    processEvents();
}

void TestApp::press(QPoint windowPos)
{
    mouseClockOnTheMachine();
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, windowPos);
    processEvents();
}

void TestApp::moveTo(QPoint windowPos)
{
    mouseClockOnTheMachine();
    QTest::mouseMove(m_window->windowHandle(), windowPos);
    processEvents();
}

void TestApp::release(QPoint windowPos)
{
    mouseClockOnTheMachine();
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, windowPos);
    processEvents();
}

void TestApp::drag(QPoint from, QPoint to, int steps, int msPerStep, int restMs)
{
    press(from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        advance(msPerStep);
        moveTo(from + (to - from) * i / steps);
    }
    if (restMs > 0)
        advance(restMs);
    release(to);
}

void TestApp::drag(QWidget *widget, QPoint from, QPoint to, int steps, int msPerStep, int restMs)
{
    drag(widget->mapTo(m_window, from), widget->mapTo(m_window, to), steps, msPerStep, restMs);
}

void TestApp::swipeBackFromLeftEdge()
{
    const QPoint start(5, m_window->height() / 2);
    mouseClockOnTheMachine();
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, start);
    mouseClockOnTheMachine();
    QTest::mouseMove(m_window->windowHandle(), start + QPoint(40, 0));
    mouseClockOnTheMachine();
    QTest::mouseMove(m_window->windowHandle(), start + QPoint(120, 0));
    mouseClockOnTheMachine();
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, start + QPoint(120, 0));
    processEvents();
}

void TestApp::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!m_window->isActiveWindow()) {
        m_window->activateWindow();
        QTest::qWaitForWindowActive(m_window, 1000);
    }
    QTest::keyClick(m_window->windowHandle(), key, modifiers);
    processEvents();
}

void TestApp::typeKeys(const QString &latin, int msPerKey)
{
    if (!m_window->isActiveWindow()) {
        m_window->activateWindow();
        QTest::qWaitForWindowActive(m_window, 1000);
    }
    for (const QChar c : latin) {
        QTest::keyClick(m_window->windowHandle(), c.toLatin1());
        if (msPerKey > 0)
            QTest::qWait(msPerKey);
        else
            processEvents();
    }
}

std::unique_ptr<QObject> TestApp::holdTheScreenChange()
{
    auto owner = std::make_unique<QObject>();
    auto *hold = new QVariantAnimation(owner.get());
    hold->setStartValue(0);
    hold->setEndValue(1);
    hold->setDuration(10 * 60 * 1000);
    hold->start();
    ScreenChanges::holdDuring(hold);
    return owner;
}

bool TestApp::asItsSlideEnds(QWidget *widget, std::function<void()> then)
{
    auto *slide = widget ? widget->findChild<QAbstractAnimation *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!slide)
        return false;
    QObject::connect(slide, &QAbstractAnimation::finished, slide, std::move(then), Qt::SingleShotConnection);
    return true;
}

void TestApp::tapAt(QPoint windowPos)
{
    mouseClockOnTheMachine();
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, windowPos);
    processEvents();
}

void TestApp::tapMadeAt(QPoint windowPos, qint64 madeAtMs, qint64 displayAheadMs)
{
    const QPointF global = m_window->mapToGlobal(QPointF(windowPos));
    // The finger lifts a moment after it touched, but no event is stamped later than it reaches the application.
    const qint64 liftedAt = std::max(madeAtMs, std::min(madeAtMs + 60, pressClockMs()));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool down = type == QEvent::MouseButtonPress;
        QMouseEvent event(type, QPointF(windowPos), QPointF(windowPos), global, Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // The window system's clock counts milliseconds in 32 bits.
        event.setTimestamp(quint32(quint64((down ? madeAtMs : liftedAt) + displayAheadMs)));
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(m_window->windowHandle(), &event);
    }
    processEvents();
}

void TestApp::moveMadeAt(QPoint windowPos, qint64 madeAtMs, qint64 displayAheadMs)
{
    const QPointF global = m_window->mapToGlobal(QPointF(windowPos));
    QMouseEvent event(QEvent::MouseMove, QPointF(windowPos), QPointF(windowPos), global, Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    event.setTimestamp(quint32(quint64(madeAtMs + displayAheadMs)));
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(m_window->windowHandle(), &event);
    processEvents();
}

void TestApp::mouseClockOnTheMachine()
{
    // QTest stamps its mouse events on a clock of its own, which jumps half a second after each click so that no two
    // make a double click. While the application reads the stamps as the times the events were made, they are made
    // now, on the machine's clock, as X11 stamps them.
    // QTest adds a millisecond or two before each event it sends.
    if (ScreenChanges::pressTimesAreMadeTimes())
        QTest::lastMouseTimestamp = int(qint32(quint32(quint64(pressClockMs())))) - 1;
}

qint64 TestApp::pressClockMs()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

void TestApp::wheel(QPoint windowPos, int notches, Qt::Orientation orientation)
{
    const int step = notches > 0 ? -120 : 120;
    const QPoint angle = orientation == Qt::Vertical ? QPoint(0, step) : QPoint(step, 0);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent notch(windowPos, m_window->mapToGlobal(windowPos), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the system (sendEvent would make it a synthetic one): Qt then hands it on to the parents of the
        // widget under the pointer and gives the wheel focus as it does for a real wheel.
        QSpontaneKeyEvent::setSpontaneous(&notch);
        qApp->notify(m_window->windowHandle(), &notch);
        processEvents();
    }
}

void TestApp::wheel(QWidget *widget, int notches, Qt::Orientation orientation)
{
    if (widget)
        wheel(widget->mapTo(m_window, widget->rect().center()), notches, orientation);
}

void TestApp::doubleTap(QWidget *widget, int gapMs)
{
    if (!widget)
        return;
    // As the system delivers a quick pair: the event times are as far apart as the taps, so the second press comes
    // within the double-click interval of the first and the widgets get it as a double click. Nothing before or after
    // the pair joins it.
    QWindow *handle = m_window->windowHandle();
    const QPointF at = widget->mapTo(m_window, QPointF(widget->rect().center()));
    const QPointF global = handle->mapToGlobal(at);
    int &time = QTest::lastMouseTimestamp;
    auto click = [&] {
        time += 1;
        QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, true);
        qt_handleMouseEvent(handle, at, global, QTestPrivate::qtestMouseButtons, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, time);
        time += 1;
        QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false);
        qt_handleMouseEvent(handle, at, global, QTestPrivate::qtestMouseButtons, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, time);
        processEvents();
    };
    time += QTest::mouseDoubleClickInterval;
    click();
    QTest::qWait(gapMs);
    time += gapMs;
    click();
    time += QTest::mouseDoubleClickInterval;
}

void TestApp::useRealTime()
{
    m_realTime = true;
    Clock::setManual(false);
    Animations::setInstant(false);
}

void TestApp::advance(qint64 ms)
{
    processEvents();
    Clock::advance(ms);
    processEvents();
}

bool TestApp::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void TestApp::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

QString TestApp::toast() const
{
    return HUD::isVisible() ? HUD::text() : QString();
}

AlertController *TestApp::alert() const
{
    return AlertController::visibleAlert();
}

ViewController *TestApp::topViewController() const
{
    ViewController *top = m_window->topPresentedViewController();
    for (;;) {
        if (auto *tab = qobject_cast<TabBarController *>(top); tab && tab->selectedViewController())
            top = tab->selectedViewController();
        else if (auto *nav = qobject_cast<NavigationController *>(top); nav && nav->topViewController())
            top = nav->topViewController();
        else
            return top;
    }
}

QString TestApp::galleryDir()
{
    QString dir = qEnvironmentVariable("LUMVANE_GALLERY_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(LUMVANE_GALLERY_DIR);
    QDir().mkpath(dir);
    return dir;
}

QString TestApp::screenshot(const QString &name)
{
    processEvents();
    const QString path = galleryDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!m_window->grab().save(path, "PNG"))
        qWarning("could not save the screenshot %s", qPrintable(path));
    return path;
}
