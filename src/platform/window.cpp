#include "platform/window.h"

#include "platform/viewcontroller.h"

#include <QResizeEvent>

namespace {
QSize g_screenSize(375, 667);
QPointer<AppWindow> g_keyWindow;
} // namespace

QSize Screen::size()
{
    return g_screenSize;
}

namespace {
qreal g_screenScale = 2.0;
}

qreal Screen::scale()
{
    return g_screenScale;
}

void Screen::setScale(qreal scale)
{
    if (scale > 0)
        g_screenScale = scale;
}

void Screen::setSize(const QSize &size)
{
    g_screenSize = size;
    if (g_keyWindow)
        g_keyWindow->setScreenSize(size);
}

AppWindow::AppWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Lumvane"));
    setFixedSize(Screen::size());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    if (!g_keyWindow)
        g_keyWindow = this;
}

AppWindow::~AppWindow()
{
    if (m_root)
        m_root->setParent(nullptr), delete m_root.data();
}

AppWindow *AppWindow::keyWindow()
{
    return g_keyWindow;
}

void AppWindow::makeKeyAndVisible()
{
    g_keyWindow = this;
    show();
    raise();
    activateWindow();
}

void AppWindow::setRootViewController(ViewController *controller)
{
    if (m_root == controller)
        return;
    ViewController *old = m_root;
    if (old) {
        // The old root and everything it presented leave the window.
        old->_dismissAllPresented();
        if (old->isViewLoaded()) {
            old->beginAppearanceTransition(false, false);
            old->view()->hide();
            old->view()->setParent(nullptr);
            old->endAppearanceTransition();
        }
        old->deleteLater();
    }
    m_root = controller;
    if (!controller)
        return;
    controller->setParent(this);
    QWidget *v = controller->view();
    v->setParent(this);
    v->setGeometry(rect());
    controller->beginAppearanceTransition(true, false);
    v->show();
    v->lower();
    controller->endAppearanceTransition();
    raiseOverlays();
}

ViewController *AppWindow::topPresentedViewController() const
{
    ViewController *top = m_root;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void AppWindow::setScreenSize(const QSize &size)
{
    setFixedSize(size);
}

void AppWindow::addOverlay(QWidget *overlay)
{
    if (!overlay)
        return;
    overlay->setParent(this);
    m_overlays.append(overlay);
    overlay->show();
    overlay->raise();
}

void AppWindow::raiseOverlays()
{
    m_overlays.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    for (const auto &w : std::as_const(m_overlays))
        w->raise();
}

QList<QWidget *> AppWindow::overlays() const
{
    QList<QWidget *> list;
    for (const auto &w : m_overlays)
        if (w)
            list.append(w);
    return list;
}

void AppWindow::addPresentationLayer(QWidget *layer)
{
    layer->setParent(this);
    layer->setGeometry(rect());
    m_layers.append(layer);
    layer->show();
    layer->raise();
    raiseOverlays();
}

void AppWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
    m_layers.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    for (const auto &w : std::as_const(m_layers))
        w->setGeometry(rect());
}
