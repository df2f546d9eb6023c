/*
 * Presents an alert or action sheet as a dimmed view over the whole window. loadView builds the
 * box from the title, the message and the actions added beforehand, so addAction and the escape
 * setters must come before the view loads. Every button and Escape go through tapAction, which
 * finds the action by title, marks the alert answered and closes it with the handler to run
 * afterwards. _close fades a snapshot of the view over the window while the controller is
 * dismissed at once. m_tapped is shared by every path, so only the first answer counts.
 */
#include "platform/alert.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/keylayers.h"
#include "platform/scrollview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class DimView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Covers the view with black at alpha 102 of 255 (40%), darkening the screens behind the
        // box.
        p.fillRect(rect(), QColor(0, 0, 0, 102));
    }
};

} // namespace

AlertController::AlertController(const QString &title, const QString &message, Style style, QObject *parent)
    : ViewController(parent)
    , m_title(title)
    , m_message(message)
    , m_style(style)
{
    setModalPresentationStyle(PresentationStyle::OverFullScreen);
}

void AlertController::addAction(const AlertAction &action)
{
    m_actions.append(action);
}

void AlertController::loadView()
{
    auto *dim = new DimView;
    dim->setObjectName(QStringLiteral("alert"));
    setView(dim);
    // Sized to the key window before the box is laid out, because the widths and heights below
    // come from it. With no key window it keeps its default size.
    if (auto *window = AppWindow::keyWindow())
        dim->resize(window->size());

    // Alerts are a fixed 270 wide. Action sheets span the view less 10 at each side, e.g. 355 in a
    // 375-wide window.
    const int width = m_style == Style::Alert ? 270 : dim->width() - 20;
    auto *box = new QFrame(dim);
    box->setObjectName(QStringLiteral("alertBox"));
    box->setStyleSheet(QStringLiteral("#alertBox{background:rgba(250,250,250,245);border-radius:12px;}"));
    box->setFixedWidth(width);

    // The title and the message: as tall as their text needs at the box's width, whatever the number of lines.
    auto *texts = new QWidget;
    texts->setObjectName(QStringLiteral("alertTexts"));
    texts->setAttribute(Qt::WA_TranslucentBackground);
    auto *textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 18, 0, 18);
    textLayout->setSpacing(0);
    auto addText = [&](const QString &text, const char *name, const QFont &font, const QMargins &margins) {
        auto *label = new QLabel(text, texts);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QLatin1String(name));
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setContentsMargins(margins);
        textLayout->addWidget(label);
    };
    if (!m_title.isEmpty())
        addText(m_title, "alertTitle", Fonts::system(17, QFont::DemiBold), QMargins(16, 0, 16, 4));
    if (!m_message.isEmpty())
        addText(m_message, "alertMessage", Fonts::system(13), QMargins(16, 0, 16, 0));
    // Measures the wrapped labels at the box width, including the 18-point layout margins above
    // and below.
    const int textHeight = texts->heightForWidth(width);

    // Only an alert with exactly two actions puts them in a row. One, three or more actions stack,
    // and action sheets always stack.
    const bool sideBySide = m_style == Style::Alert && m_actions.size() == 2;
    auto *buttons = new QWidget(box);
    QBoxLayout *buttonLayout = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout(buttons))
                                          : static_cast<QBoxLayout *>(new QVBoxLayout(buttons));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(0);
    for (const auto &action : std::as_const(m_actions)) {
        auto *button = new QPushButton(action.title, buttons);
        button->setAccessibleName(action.title);
        button->setMinimumHeight(44);
        button->setFlat(true);
        const char *color = action.style == AlertAction::Style::Destructive ? "rgb(255,59,48)" : "rgb(0,122,255)";
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-top:1px solid rgb(219,219,223);color:%1;%2}")
                                  .arg(QLatin1String(color),
                                       action.style == AlertAction::Style::Cancel ? QStringLiteral("font-weight:bold;")
                                                                                  : QString()));
        button->setFont(Fonts::system(17));
        const QString title = action.title;
        // The title is captured by value and looked up again on tap. If two actions share a title,
        // both answer as the first.
        connect(button, &QPushButton::clicked, this, [this, title] { tapAction(title); });
        buttonLayout->addWidget(button);
    }
    // With stacked buttons of 44 points each, two actions give 88.
    const int buttonsHeight = buttons->sizeHint().height();

    // The box stays inside the window; texts taller than the room left beside the buttons scroll.
    const int margin = m_style == Style::Alert ? 20 : 10;
    // The room for the texts is the view height less both margins and the buttons: 667 - 40 - 88 =
    // 539 for an alert with two stacked buttons. It never goes below 0.
    const int room = qMax(0, dim->height() - 2 * margin - buttonsHeight);
    const int shownTextHeight = ScrollView::showWhole(texts, box, QPoint(0, 0), width, textHeight, room,
                                                      QStringLiteral("alertTextScroller"))->height();
    // The buttons sit directly under whatever height the texts end up shown at, whole or
    // scrolling.
    buttons->setGeometry(0, shownTextHeight, width, buttonsHeight);

    const int height = shownTextHeight + buttonsHeight;
    // An alert is centred. An action sheet is pinned 10 above the bottom edge.
    if (m_style == Style::Alert)
        box->setGeometry((dim->width() - width) / 2, (dim->height() - height) / 2, width, height);
    else
        box->setGeometry(10, dim->height() - height - 10, width, height);

    // Escape answers as the cancel button does, unless the alert names another answer; Tab goes round the buttons,
    // Return or Space presses the focused one.
    KeyLayers::Keys keys;
    // OnlyCloses closes without running any handler. It is guarded by m_tapped just as a button
    // tap is.
    if (m_escape == Escape::OnlyCloses) {
        keys.cancel = [this] {
            if (!m_tapped) {
                m_tapped = true;
                _close({});
            }
        };
    } else {
        // Takes the first match. If no action has the named title, or none has the cancel style,
        // keys.cancel stays empty and Escape does nothing.
        const auto escape = std::find_if(m_actions.cbegin(), m_actions.cend(), [this](const AlertAction &a) {
            return m_escape == Escape::NamedAction ? a.title == m_escapeTitle : a.style == AlertAction::Style::Cancel;
        });
        if (escape != m_actions.cend())
            keys.cancel = [this, title = escape->title] { tapAction(title); };
    }
    KeyLayers::holdWhileShown(dim, std::move(keys));
}

void AlertController::setEscapeAction(const QString &title)
{
    m_escape = Escape::NamedAction;
    m_escapeTitle = title;
}

void AlertController::setEscapeOnlyCloses()
{
    m_escape = Escape::OnlyCloses;
    m_escapeTitle.clear();
}

bool AlertController::tapAction(const QString &title)
{
    // Once answered, any later tap, key or call does nothing and returns false.
    if (m_tapped)
        return false;
    const auto it = std::find_if(m_actions.cbegin(), m_actions.cend(),
                                 [&](const AlertAction &a) { return a.title == title; });
    if (it == m_actions.cend())
        return false;
    m_tapped = true;
    // The action is copied because the closure runs after dismissal, apart from the list.
    const AlertAction action = *it;
    _close([action] {
        if (action.handler)
            action.handler(action);
    });
    return true;
}

void AlertController::_close(std::function<void()> after)
{
    // The answer acts at once, as the person chose it: a screen it opens begins to come now and takes the keyboard,
    // so that what is typed straight after the choice reaches its field. The alert leaves the screens at once too and
    // only its picture fades out over them; the window takes no taps meanwhile, so a second tap on the button reaches
    // nothing.
    QWidget *shown = isViewLoaded() && view()->isVisible() ? view() : nullptr;
    AppWindow *window = shown ? qobject_cast<AppWindow *>(shown->window()) : nullptr;
    // The fade runs only when the view is shown inside an AppWindow and animations are not
    // instant. Otherwise the dismissal alone removes the alert.
    if (window && !Animations::isInstant()) {
        auto *ghost = new QLabel;
        // Its own painting only, on nothing: the screens under the dimming show through it as it fades.
        const qreal ratio = shown->devicePixelRatioF();
        QPixmap picture(shown->size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        // The snapshot is rendered before dismissVieController removes the view, so the picture
        // matches what was on screen.
        shown->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        ghost->setPixmap(picture);
        ghost->setFocusPolicy(Qt::NoFocus);
        ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        ghost->setAccessibleName(QString());
        window->addOverlay(ghost);
        ghost->setGeometry(QRect(shown->mapTo(window, QPoint(0, 0)), shown->size()));
        // The QPointer lets the finishing callback skip a ghost that is already deleted.
        QPointer<QLabel> guard(ghost);
        ScreenChanges::holdDuring(Animations::animate(ViewTransform::of(ghost), "opacity", 0.0, closeMs, [guard] {
            if (guard) {
                guard->hide();
                guard->deleteLater();
            }
        }));
    }
    // Always dismissed without animation, because the ghost provides the fade. The handler closure
    // runs afterwards.
    dismissViewController(false, std::move(after));
}

AlertController *AlertController::visibleAlert()
{
    AppWindow *window = AppWindow::keyWindow();
    if (!window)
        return nullptr;
    // Returns null when the top presented controller is not an alert.
    return qobject_cast<AlertController *>(window->topPresentedViewController());
}
