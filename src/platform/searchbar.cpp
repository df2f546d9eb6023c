/*
 * Builds the search bar from a TextField and a flat cancel button and keeps three things in step:
 * whether a search is active, whether the cancel button shows, and where the field sits. The event
 * filter watches the field for focus, which starts a search. The cancel button or setActive(false)
 * ends it by clearing the field and giving up the keyboard. layoutParts runs on every resize and
 * whenever the cancel button changes. paintEvent then draws the bar and a white rounded shape
 * behind the field's current geometry.
 */
#include "platform/searchbar.h"

#include "platform/fonts.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
// Horizontal margin on both ends, the field's fixed height, and the space between the field and
// the cancel button, all in pixels.
constexpr int kMargin = 8;
constexpr int kFieldHeight = 28;
constexpr int kCancelGap = 8;
} // namespace

SearchBar::SearchBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("searchBar"));
    m_field = new TextField(this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setFont(Fonts::system(14));
    m_field->setLeftInset(8);
    m_field->setClearButtonShown(true);
    // A search begins only when the person taps the field (or the screen asks for it): the window handing the
    // keyboard to its first control, or on from a control that went away, must not start one.
    m_field->setFocusPolicy(Qt::ClickFocus);
    // Lets eventFilter see the field's focus-in, which is what starts a search.
    m_field->installEventFilter(this);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("searchCancelButton"));
    m_cancel->setFlat(true);
    m_cancel->setFont(Fonts::system(15));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->hide();
    // The button is still hidden here, so the layout this triggers gives the field the whole
    // width.
    setCancelButtonTitle(QStringLiteral("Cancel"));
    // The bar is made inactive before the signal, so receivers already find the field empty and
    // the button hidden.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        setActive(false);
        emit cancelButtonClicked();
    });
    connect(m_field, &QLineEdit::textChanged, this, &SearchBar::textChanged);
    applyTint();
    // Same size as sizeHint: 375 wide at the bar's own height of 44.
    resize(375, barHeight);
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString &text)
{
    m_field->setText(text);
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    m_field->setPlaceholder(placeholder);
    setAccessibleName(placeholder);
}

void SearchBar::setTintColor(const QColor &color)
{
    m_tint = color;
    applyTint();
}

void SearchBar::setBarColor(const QColor &color)
{
    m_barColor = color;
    update();
}

void SearchBar::applyTint()
{
    m_field->setTintColor(m_tint);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                .arg(m_tint.name()));
}

void SearchBar::setShowsCancelButton(bool shows, bool)
{
    // An unchanged value returns early, so the layout is not redone for nothing.
    if (m_showsCancel == shows)
        return;
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
    layoutParts();
}

void SearchBar::setCancelButtonTitle(const QString &title)
{
    m_cancel->setText(title);
    m_cancel->setAccessibleName(title);
    layoutParts();
}

void SearchBar::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // Activating shows nothing by itself; the owner decides whether the cancel button appears.
    if (!active) {
        // Ending the search takes its text and the keyboard with it.
        m_field->clear();
        m_field->resignFirstResponder();
        setShowsCancelButton(false);
    }
    emit activeChanged(active);
}

void SearchBar::sizeToFit()
{
    // Keeps a width the bar already has; a zero width falls back to 375.
    resize(width() > 0 ? width() : 375, barHeight);
}

QSize SearchBar::sizeHint() const
{
    return {375, barHeight};
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn) {
        // Focus may come back while the search runs; only the first one starts it.
        const bool starting = !m_active;
        emit textDidBeginEditing();
        if (starting)
            setActive(true);
    }
    return QWidget::eventFilter(watched, event);
}

void SearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void SearchBar::layoutParts()
{
    int right = width() - kMargin;
    if (m_showsCancel) {
        // The title's text width plus 8. For example, a 50-pixel title on a 375-wide bar gives a
        // 58-wide button at x 309, and the field ends at 301.
        const int cancelWidth = m_cancel->fontMetrics().horizontalAdvance(m_cancel->text()) + 8;
        m_cancel->setGeometry(width() - kMargin - cancelWidth, 0, cancelWidth, height());
        right = m_cancel->x() - kCancelGap;
    }
    // Vertically centred: (44 - 28) / 2 = 8. Without the cancel button, a 375-wide bar gives the
    // field 359 pixels.
    m_field->setGeometry(kMargin, (height() - kFieldHeight) / 2, qMax(0, right - kMargin), kFieldHeight);
    update();
}

void SearchBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_barColor);
    QPainterPath field;
    // Half a pixel larger on each side than the field, with corner radius 5, so the white shape
    // covers the field's whole area.
    field.addRoundedRect(QRectF(m_field->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5), 5, 5);
    p.fillPath(field, Qt::white);
}
