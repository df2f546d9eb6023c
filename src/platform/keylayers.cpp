#include "platform/keylayers.h"

#include "platform/textfield.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

struct Layer
{
    QPointer<QWidget> widget;
    KeyLayers::Keys keys;
    QList<QPointer<QWidget>> alsoInside;
    QPointer<QWidget> focus;         // the control named to take the focus when the layer opens
    QPointer<QWidget> focusBefore;   // where the focus was when the layer took it
};
using LayerRef = std::shared_ptr<Layer>;

// Sees every key of the application while a layer is held, and each layer's showing and hiding.
class KeyKeeper : public QObject
{
public:
    static KeyKeeper &shared()
    {
        static KeyKeeper *keeper = [] {
            auto *k = new KeyKeeper;
            qApp->installEventFilter(k);
            // The keys come through the screen-change gate, which hands them on once it lets them pass.
            ScreenChanges::isChanging();
            return k;
        }();
        return *keeper;
    }

    void add(QWidget *widget, KeyLayers::Keys keys)
    {
        if (!widget)
            return;
        prune();
        LayerRef layer = find(widget);
        const bool fresh = !layer;
        if (!layer) {
            layer = std::make_shared<Layer>();
            layer->widget = widget;
            m_layers.append(layer);
            // A widget says it is destroyed while it is still whole, so it is taken off the list by its address.
            // Nothing of the window is touched while the widget goes (a widget asked about then, the dying one
            // among them, would be known to the screen reader by an address about to be reused): the focus is
            // given back once it has gone.
            connect(widget, &QObject::destroyed, this, [this](QObject *gone) {
                for (qsizetype i = 0; i < m_layers.size(); ++i) {
                    if (m_layers.at(i)->widget.isNull() || m_layers.at(i)->widget.data() == gone) {
                        QPointer<QWidget> before = m_layers.takeAt(i--)->focusBefore;
                        QTimer::singleShot(0, this, [this, before] { giveBackAfterGone(before); });
                    }
                }
            });
        }
        const bool keysGiven = keys.confirm || keys.cancel || !keys.alsoInside.isEmpty() || keys.focus;
        if (!keysGiven && !fresh) {
            // Held again without keys (a cover also named as a layer): what it had stays.
            if (showing(*layer))
                takeFocus(*layer);
            return;
        }
        layer->alsoInside.clear();
        for (QWidget *inside : std::as_const(keys.alsoInside))
            layer->alsoInside.append(inside);
        layer->focus = keys.focus;
        layer->keys = std::move(keys);
        // Only the guarded copies above are read from now on.
        layer->keys.alsoInside.clear();
        layer->keys.focus = nullptr;
        if (showing(*layer))
            takeFocus(*layer);
    }

    bool isHeldAway(const QWidget *widget) const { return holderOver(widget) != nullptr; }

    // The layer holds nothing from now on, as if it had gone.
    void release(QWidget *widget)
    {
        prune();
        for (qsizetype i = 0; i < m_layers.size(); ++i) {
            if (m_layers.at(i)->widget != widget)
                continue;
            LayerRef layer = m_layers.takeAt(i);
            giveBackFocus(*layer);
            return;
        }
    }

    QWidget *layerOf(const QWidget *widget) const
    {
        const LayerRef owner = ownerOf(widget);
        return owner ? owner->widget.data() : nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (!m_layers.isEmpty() && reachesWidget(watched)) {
                if (LayerRef layer = find(static_cast<QWidget *>(watched))) {
                    if (event->type() == QEvent::Show)
                        takeFocus(*layer);
                    else
                        giveBackFocus(*layer);
                }
            }
            return false;
        default:
            return false;
        }
    }

public:
    bool filterKey(QWidget *widget, QEvent *event)
    {
        if (m_delivering || m_layers.isEmpty())
            return false;
        prune();
        if (const Layer *over = holderOver(widget)) {
            // Meant for what lies under a layer: it reaches nothing, and the focus goes back into the layer.
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();
            if (event->type() == QEvent::KeyPress)
                focusInto(*over);
            return true;
        }
        const LayerRef owner = ownerOf(widget);
        if (!owner || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (modifiers != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            moveFocus(*owner, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        case Qt::Key_Escape:
            if (owner->keys.cancel) {
                owner->keys.cancel();
                return true;
            }
            if (QAbstractButton *close = closeButtonOf(*owner)) {
                close->click();
                return true;
            }
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return confirm(*owner, widget, key);
        default:
            return false;
        }
    }

private:
    // Return: a focused button is pressed, a text keeps its own Return, anything else has its say first (a row is
    // chosen by it); what takes no Return itself leaves it to the layer.
    bool confirm(const Layer &layer, QWidget *widget, QKeyEvent *key)
    {
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button != layer.widget) {
            if (button->isEnabled())
                button->animateClick();
            return true;
        }
        if (isTextInput(widget) || !layer.keys.confirm)
            return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count(), key->device());
        copy.setAccepted(false);
        const std::function<void()> done = layer.keys.confirm;
        QPointer<QWidget> alive(widget);
        m_delivering = true;
        QCoreApplication::sendEvent(widget, &copy);
        m_delivering = false;
        if (!copy.isAccepted() && alive)
            done();
        return true;
    }

    // A layer that names no cancel closes with its own 关闭 or 取消 button, as the popups and sheets of the
    // application name them: the one shown and enabled, if there is exactly one.
    static QAbstractButton *closeButtonOf(const Layer &layer)
    {
        QAbstractButton *found = nullptr;
        for (QAbstractButton *button : layer.widget->findChildren<QAbstractButton *>()) {
            const QString name = button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
            if (name != QStringLiteral("关闭") && name != QStringLiteral("取消"))
                continue;
            if (!button->isVisible() || !button->isEnabled())
                continue;
            if (found)
                return nullptr;
            found = button;
        }
        return found;
    }

    static bool showing(const Layer &layer)
    {
        return layer.widget && !layer.widget->isWindow() && layer.widget->isVisible();
    }

    static bool contains(const Layer &layer, const QWidget *widget)
    {
        if (!widget || !layer.widget)
            return false;
        if (widget == layer.widget || layer.widget->isAncestorOf(widget))
            return true;
        for (const QPointer<QWidget> &inside : layer.alsoInside)
            if (inside && (inside == widget || inside->isAncestorOf(widget)))
                return true;
        return false;
    }

    // The showing layer the widget belongs to: the innermost, else the one held last.
    LayerRef ownerOf(const QWidget *widget) const
    {
        LayerRef found;
        for (auto it = m_layers.crbegin(); it != m_layers.crend(); ++it) {
            const LayerRef &layer = *it;
            if (!showing(*layer) || !contains(*layer, widget))
                continue;
            if (!found || found->widget->isAncestorOf(layer->widget))
                found = layer;
        }
        return found;
    }

    // The topmost showing layer that the widget lies under and does not belong to, unless its own layer lies over
    // that one; null when the keys meant for the widget may reach it.
    const Layer *holderOver(const QWidget *widget) const
    {
        if (!widget)
            return nullptr;
        const LayerRef owner = ownerOf(widget);
        const Layer *holder = nullptr;
        for (const LayerRef &layer : m_layers) {
            if (!showing(*layer) || contains(*layer, widget) || !WindowStacking::liesUnder(widget, layer->widget))
                continue;
            if (owner && WindowStacking::liesUnder(layer->widget, owner->widget))
                continue;
            if (!holder || WindowStacking::liesUnder(holder->widget, layer->widget))
                holder = layer.get();
        }
        return holder;
    }

    // The controls inside the layer that Tab goes to, in the window's order of focus.
    static QList<QWidget *> tabStops(const Layer &layer)
    {
        QList<QWidget *> stops;
        QWidget *window = layer.widget->window();
        QWidget *w = window;
        do {
            w = w->nextInFocusChain();
            if (w != window && contains(layer, w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
                && w->isEnabled() && !w->focusProxy())
                stops.append(w);
        } while (w && w != window && stops.size() < 10000);
        return stops;
    }

    void moveFocus(const Layer &layer, bool forward)
    {
        const QList<QWidget *> stops = tabStops(layer);
        if (stops.isEmpty()) {
            layer.widget->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (QWidget *from = KeyLayers::nextFromPlace(QApplication::focusWidget(), forward); from && contains(layer, from)) {
            from->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
        const qsizetype at = stops.indexOf(QApplication::focusWidget());
        qsizetype next;
        if (at < 0)
            next = forward ? 0 : stops.size() - 1;
        else
            next = (at + (forward ? 1 : stops.size() - 1)) % stops.size();
        stops.at(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }

    static bool mayTakeFocus(const QWidget *widget)
    {
        return widget && widget->isVisible() && widget->isEnabled();
    }

    // The focus goes to the control named for the layer (its first stop for Tab, when it takes none itself), else to
    // the layer itself.
    void focusInto(const Layer &layer, bool evenInside = false)
    {
        if (!evenInside && contains(layer, QApplication::focusWidget()))
            return;
        QWidget *target = layer.widget;
        if (mayTakeFocus(layer.focus)) {
            target = layer.focus;
            if (!(target->focusPolicy() & Qt::TabFocus)) {
                for (QWidget *stop : tabStops(layer)) {
                    if (layer.focus->isAncestorOf(stop)) {
                        target = stop;
                        break;
                    }
                }
            }
        }
        target->setFocus(Qt::OtherFocusReason);
    }

    void takeFocus(Layer &layer)
    {
        QWidget *focus = QApplication::focusWidget();
        if (contains(layer, focus)) {
            // The layer itself had it until its control was named (a wheel placed on a dimming that was held first).
            if (focus == layer.widget && mayTakeFocus(layer.focus))
                focusInto(layer, true);
            return;
        }
        if (focus && focus->window() == layer.widget->window())
            layer.focusBefore = focus;
        focusInto(layer);
    }

    // Once the layer goes, the control that had the focus before it gets it back; with none to give it to, the focus
    // goes nowhere rather than on to whatever control follows the layer (a delete button, a sign-out row). It is given
    // back once the events of the layer's going are done: a cover going at the same time enables that control again.
    void giveBackFocus(Layer &layer)
    {
        QPointer<QWidget> before = std::exchange(layer.focusBefore, nullptr);
        QWidget *focus = QApplication::focusWidget();
        // Only what the layer had: a focus the person or the screen has put elsewhere meanwhile stays there.
        if (focus && !contains(layer, focus) && focus->isVisible())
            return;
        if (focus)
            focus->clearFocus();
        // A layer that ends as a screen comes (its answer opened it) hands the keyboard to that screen, never back to
        // the one it covered: what the person types on goes to the coming screen's field.
        if (ViewController::focusComingScreen() || !before)
            return;
        QTimer::singleShot(0, before.data(), [this, before] { giveBackAfterGone(before); });
    }

    void giveBackAfterGone(const QPointer<QWidget> &before)
    {
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->isVisible())
            return;
        if (ViewController::focusComingScreen())
            return;
        prune();
        if (before && mayTakeFocus(before) && !ViewController::isInLeavingScreen(before)) {
            // A layer that still lies over the control (a guide under a help that closed) holds the keyboard now.
            if (const Layer *over = holderOver(before))
                focusInto(*over);
            else
                before->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (const Layer *top = topLayer())
            focusInto(*top);
    }

    // The showing layer that no other showing layer lies over, or null.
    const Layer *topLayer() const
    {
        const Layer *top = nullptr;
        for (const LayerRef &layer : m_layers) {
            if (!showing(*layer))
                continue;
            if (!top || WindowStacking::liesUnder(top->widget, layer->widget))
                top = layer.get();
        }
        return top;
    }

    LayerRef find(const QWidget *widget) const
    {
        for (const LayerRef &layer : m_layers)
            if (layer->widget == widget)
                return layer;
        return nullptr;
    }

    void prune()
    {
        m_layers.removeIf([](const LayerRef &layer) { return layer->widget.isNull(); });
    }

    static bool reachesWidget(QObject *watched) { return widgetReceiving(watched) != nullptr; }

    QList<LayerRef> m_layers;
    bool m_delivering = false;   // a Return handed to the focused control before the layer's confirmation
};

} // namespace

void KeyLayers::holdWhileShown(QWidget *layer, Keys keys)
{
    KeyKeeper::shared().add(layer, std::move(keys));
}

void KeyLayers::holdWhileShown(QWidget *layer)
{
    KeyKeeper::shared().add(layer, Keys());
}

QWidget *KeyLayers::layerOf(const QWidget *widget)
{
    return KeyKeeper::shared().layerOf(widget);
}

bool KeyLayers::filterKey(QWidget *widget, QEvent *event)
{
    return KeyKeeper::shared().filterKey(widget, event);
}

bool KeyLayers::isHeldAway(const QWidget *widget)
{
    return KeyKeeper::shared().isHeldAway(widget);
}

void KeyLayers::settleFocusOn(QWidget *view)
{
    if (!view || !view->isVisible())
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->isVisible() && focus->window() == view->window() && !focus->isAncestorOf(view)
        && !ViewController::isInLeavingScreen(focus))
        return;
    if (isHeldAway(view))
        return;
    view->setFocus(Qt::OtherFocusReason);
}

namespace {
QPointer<QWidget> g_placeHolder;    // the screen or layer that took the focus of a control turning off
QPointer<QWidget> g_placeControl;   // that control
} // namespace

void KeyLayers::notePlace(QWidget *holder, QWidget *control)
{
    static const bool watching = [] {
        // The place holds only while the holder keeps the focus: a click or a key that moves it forgets it.
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
            if (now != g_placeHolder.data()) {
                g_placeHolder = nullptr;
                g_placeControl = nullptr;
            }
        });
        return true;
    }();
    Q_UNUSED(watching);
    g_placeHolder = holder;
    g_placeControl = control;
}

QWidget *KeyLayers::nextFromPlace(const QWidget *holder, bool forward)
{
    if (!holder || holder != g_placeHolder.data() || !g_placeControl || QApplication::focusWidget() != holder)
        return nullptr;
    QWidget *place = g_placeControl;
    QWidget *window = holder->window();
    int steps = 0;
    for (QWidget *w = forward ? place->nextInFocusChain() : place->previousInFocusChain(); w && w != place;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (++steps > 10000)
            break;
        if (w == window || !holder->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisible() && w->isEnabled()
            && !isHeldAway(w))
            return w;
    }
    return nullptr;
}

void KeyLayers::release(QWidget *layer)
{
    KeyKeeper::shared().release(layer);
}
