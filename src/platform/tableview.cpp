/*
 * Shows sections of rows that scroll: each TableViewCell draws its stock labels, image, accessory
 * and separator lines, fades its highlight, and slides sideways for swipe-to-delete and the
 * editing controls. The TableView asks its data source for section and row counts, titles and
 * cells, and asks its delegate for heights, section views and editing choices. Row heights live in
 * parallel arrays indexed by a global row number (m_heights, m_rowTop, m_rowEstimated,
 * m_rowAutomatic), with a dirty mark from which _ensureLayout recomputes the tops. _tile finds the
 * rows in view by binary search, recycles cells through per-identifier pools and measures
 * estimated rows, repeating while heights change. Inserts, deletes, reloads and moves remap the
 * visible cells through a path map and may animate rows from their old places; touches arrive
 * through contentPressed, mouseMoveEvent and contentReleased.
 */
#include "platform/tableview.h"

#include "platform/background.h"
#include "platform/imageview.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/readerpress.h"
#include "platform/textfield.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// The grey that a cell's background is mixed towards while highlighted or selected; at highlight
// level 1 the row shows exactly this colour.
const QColor kHighlightColor(217, 217, 217);
// The default background of a Grouped table, chosen in the TableView constructor; a Plain table
// starts white.
const QColor kGroupedBackground(239, 239, 244);
// Shared by the round editing control and the swipe's delete button; the button paints it darker
// by 115 while pressed.
const QColor kDeleteRed(255, 59, 48);
constexpr int kMargin = 15;             // the stock widgets' distance from the row's edges
constexpr int kEditingShift = 38;       // the delete control's width
constexpr int kReorderWidth = 44;       // the move handle's width
constexpr qreal kSwipeSlop = 10;        // points a finger moves sideways before a row follows it
// Swipe slides, editing shifts and row displacement after inserts or deletes run for kTweenMs;
// highlight fades use the slightly longer kDeselectMs.
constexpr int kTweenMs = 250;
constexpr int kDeselectMs = 300;
// cleanHeight caps every height from a delegate or property at this value, and _measureRow caps
// heights measured from a cell the same way.
constexpr qreal kMaxHeight = 1e6;       // a height beyond this is a data source's mistake

// Starts fast and slows towards the end: 1 - (1 - u)^3. For u = 0.5, r = 0.5, r^3 = 0.125, so the
// result is 0.875.
qreal easeOutCubic(qreal u)
{
    const qreal r = 1 - u;
    return 1 - r * r * r;
}

// Runs step with the eased progress 0..1 on the application clock (once with 1 when animations are instant) and
// answers a handle for Clock::cancel.
int startTween(QObject *context, int ms, std::function<void(qreal)> step)
{
    // With animations off or no duration, the end state is applied at once and 0 is answered, the
    // same value the tween fields are reset to when nothing runs.
    if (Animations::isInstant() || ms <= 0) {
        step(1);
        return 0;
    }
    const qint64 start = Clock::nowMs();
    // The id of the repeating job is known only after scheduleRepeating returns, but the job
    // itself must cancel it; the shared int lets the lambda, copied before the id exists, read the
    // id later.
    auto handle = std::make_shared<int>(0);
    *handle = Clock::scheduleRepeating(16, context, [=] {
        // Progress comes from elapsed time, not from the number of ticks, so a late tick jumps
        // ahead instead of slowing the animation. With ms = 250 and 125 ms gone, u = 0.5 and step
        // receives 0.875.
        const qreal u = std::clamp(qreal(Clock::nowMs() - start) / ms, 0.0, 1.0);
        // The last tick cancels the job but still calls step, so every animation lands on its
        // exact target value 1.
        if (u >= 1)
            Clock::cancel(*handle);
        step(easeOutCubic(u));
    });
    return *handle;
}

// A sane height: finite, not negative, not absurd; AutomaticDimension and other negatives are left to the caller.
qreal cleanHeight(qreal h)
{
    // NaN or infinity from a delegate becomes AutomaticDimension, so it is treated as a request to
    // size automatically. Negative values pass through for callers, which treat them as automatic
    // or default; 2e6 becomes 1e6.
    if (!std::isfinite(h))
        return TableView::AutomaticDimension;
    return std::min(h, kMaxHeight);
}

// Per-channel linear blend, rounded: t = 0 gives a, t = 1 gives b. Example: white (255) towards
// the highlight grey (217) at t = 0.5 gives 236 in each channel.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    // A transparent colour fades towards the other one's hue, not towards black.
    const QColor from = a.alpha() == 0 ? QColor(b.red(), b.green(), b.blue(), 0) : a;
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(from.red(), b.red()), lerp(from.green(), b.green()), lerp(from.blue(), b.blue()),
                  lerp(from.alpha(), b.alpha()));
}

// A widget with equal minimum and maximum size answers that fixed size. Otherwise it answers its
// size hint, or its current size when the hint is invalid, such as a widget without a layout.
QSize preferredSize(const QWidget *w)
{
    if (w->minimumSize() == w->maximumSize())
        return w->minimumSize();
    const QSize hint = w->sizeHint();
    return hint.isValid() ? hint : w->size();
}

// The stock accessory: the grey chevron of a row that leads on, or the tick of a chosen row.
class AccessoryGlyph : public QWidget
{
public:
    // The glyph ignores the mouse, so a tap on the chevron or tick reaches the row. The fixed
    // sizes, 14 x 11 for the tick and 8 x 13 for the chevron, are what _layoutParts and
    // _contentRightInset read through preferredSize and width().
    AccessoryGlyph(TableViewCell::AccessoryType type, QWidget *parent) : QWidget(parent), m_type(type)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (type == TableViewCell::AccessoryType::Checkmark)
            setFixedSize(14, 11);
        else
            setFixedSize(8, 13);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The path points stay at least 1 inside the fixed size, so the 2-wide round-capped pen is
        // not clipped at the edges.
        if (m_type == TableViewCell::AccessoryType::Checkmark) {
            p.setPen(QPen(QColor(0, 122, 255), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            path.moveTo(1, 5.5);
            path.lineTo(5, 9.5);
            path.lineTo(13, 1);
        } else {
            p.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            path.moveTo(1.5, 1.5);
            path.lineTo(6.5, 6.5);
            path.lineTo(1.5, 11.5);
        }
        p.drawPath(path);
    }

private:
    TableViewCell::AccessoryType m_type;
};

// A hairline between rows.
class SeparatorLine : public QWidget
{
public:
    // Lines start hidden; _layoutParts shows them from m_topLineVisible and m_bottomLineVisible,
    // which _placeCell sets.
    explicit SeparatorLine(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void setColor(const QColor &color)
    {
        // _placeCell sets the colour on every layout pass, so an unchanged colour must not
        // schedule a repaint each time.
        if (color == m_color)
            return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// The red round control at the left of an editable row in editing mode: a tap reveals the delete button.
class DeleteControl : public QAbstractButton
{
public:
    // The control can be reached with Tab; its clicked signal is connected by
    // TableView::_updateEditingParts to reveal the delete button.
    explicit DeleteControl(QWidget *parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The control is kEditingShift (38) wide, so the 22-point circle begins 8 points from its
        // left edge and is centred vertically; the 12 x 2 white bar centred on it forms a minus
        // sign.
        const QRectF circle(width() - 30, (height() - 22) / 2.0, 22, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(kDeleteRed);
        p.drawEllipse(circle);
        p.setBrush(Qt::white);
        // Corner radius 1 rounds the 2-point-high bar into a pill.
        p.drawRoundedRect(QRectF(circle.center().x() - 6, circle.center().y() - 1, 12, 2), 1, 1);
    }
};

// The red button a swipe reveals.
class DeleteButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // Painted by hand so the button is the same red on every style; only the text and the pressed
    // shade vary.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), isDown() ? kDeleteRed.darker(115) : kDeleteRed);
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The three-line handle at the right of a movable row in editing mode; dragging it moves the row.
class ReorderControl : public QWidget
{
public:
    ReorderControl(TableViewCell *cell, QWidget *parent) : QWidget(parent), m_cell(cell) {}

protected:
    // Three bars 18 wide and 1.5 high, 5 points apart, centred in the handle.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const qreal cx = width() / 2.0, cy = height() / 2.0;
        for (int i = -1; i <= 1; ++i)
            p.fillRect(QRectF(cx - 9, cy + i * 5 - 0.5, 18, 1.5), QColor(170, 170, 175));
    }
    // Only the left button starts a drag; other buttons are ignored so they propagate to the row.
    // Move and release are always forwarded, and the table's reorder methods do nothing unless a
    // reorder is running.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        if (TableView *table = tableOf())
            table->_beginReorder(m_cell, event->globalPosition());
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (TableView *table = tableOf())
            table->_reorderTo(event->globalPosition());
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (TableView *table = tableOf())
            table->_endReorder();
        event->accept();
    }

private:
    // A cell's parent is the table's content view, whose parent is the TableView, the same chain
    // TableViewCell::_table follows. The QPointer yields null once the cell is gone, so a late
    // event reaches no table.
    TableView *tableOf() const
    {
        QWidget *content = m_cell ? m_cell->parentWidget() : nullptr;
        return content ? qobject_cast<TableView *>(content->parentWidget()) : nullptr;
    }
    QPointer<TableViewCell> m_cell;
};

} // namespace

// --- TableViewCell ------------------------------------------------------------------------------------------------

TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_style(style), m_reuseIdentifier(reuseIdentifier)
{
    // All stock parts live in the content view, which _layoutParts moves by the editing shift and
    // the swipe offset, so labels and image slide together.
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("cellContent"));
    // A stock label whose text changes asks its parent to lay out again.
    m_contentView->installEventFilter(this);
    // The separator lines are children of the cell, not of the content view, so they stay put
    // while the row's content swipes.
    m_topLine = new SeparatorLine(this);
    m_bottomLine = new SeparatorLine(this);
    // 44 points is the standard row height used throughout this file, and 320 a starting width
    // until the table places the cell.
    resize(320, 44);
    // The screen reader presses a row as a finger taps it; a table whose rows cannot be selected offers no press.
    Accessibility::addPressAction(this, {[this](QPointF) {
                                             if (TableView *table = _table())
                                                 table->_pressCell(this);
                                         },
                                         [this] {
                                             // The press is offered only while the cell sits in a
                                             // table that allows selection and is not in editing
                                             // mode, the same conditions _activateCell checks
                                             // before selecting.
                                             const TableView *table = _table();
                                             return table && table->allowsSelection() && !table->isEditing();
                                         }});
}

// The highlight tween's lambda captures this without a guard, so every running tween is cancelled
// before the cell dies.
TableViewCell::~TableViewCell()
{
    Clock::cancel(m_highlightTween);
    Clock::cancel(m_swipeTween);
    Clock::cancel(m_editTween);
}

// Made on first use, so a row that never asks for a label carries none; laying out the parts at
// once gives the new label its frame before the caller sets its text.
QLabel *TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        m_textLabel->setTextFormat(Qt::PlainText);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        m_textLabel->setFont(Fonts::system(17));
        Labels::setTextColour(m_textLabel, Qt::black);
        m_textLabel->show();
        _layoutParts();
    }
    return m_textLabel;
}

// Subtitle rows put a small darker line under the text; the other styles use a 17-point lighter
// grey. Value1 right-aligns it, and layoutSubviews places it against the right edge.
QLabel *TableViewCell::detailTextLabel()
{
    if (!m_detailTextLabel) {
        m_detailTextLabel = new QLabel(m_contentView);
        m_detailTextLabel->setTextFormat(Qt::PlainText);
        m_detailTextLabel->setObjectName(QStringLiteral("detailTextLabel"));
        const bool subtitle = m_style == Style::Subtitle;
        m_detailTextLabel->setFont(Fonts::system(subtitle ? 12 : 17));
        Labels::setTextColour(m_detailTextLabel, subtitle ? QColor(110, 110, 115) : QColor(142, 142, 147));
        if (m_style == Style::Value1)
            m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_detailTextLabel->show();
        _layoutParts();
    }
    return m_detailTextLabel;
}

// Made on first use and shown; layoutSubviews hides it again while it has no image.
ImageView *TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView(m_contentView);
        m_imageView->setObjectName(QStringLiteral("imageView"));
        m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
        m_imageView->show();
        _layoutParts();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    // Nothing changes when the type is the same and its glyph exists, or both are None. Every
    // other case deletes the old glyph and, unless the type is None, builds a new one, since each
    // glyph draws only the type it was made with.
    if (type == m_accessoryType && (m_accessory || type == AccessoryType::None))
        return;
    m_accessoryType = type;
    delete m_accessory;
    m_accessory = nullptr;
    if (type != AccessoryType::None) {
        m_accessory = new AccessoryGlyph(type, this);
        m_accessory->show();
    }
    _layoutParts();
}

// The old view is deleted later rather than at once, so it may finish handling an event it is in.
// The new view is reparented to the cell and, in _layoutParts, takes precedence over the stock
// glyph.
void TableViewCell::setAccessoryView(QWidget *view)
{
    if (view == m_accessoryView)
        return;
    if (m_accessoryView)
        m_accessoryView->deleteLater();
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    _layoutParts();
}

// Reapplied without animation, so switching to None clears a highlight that is showing at once.
void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    _updateHighlight(false);
}

void TableViewCell::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    m_highlighted = highlighted;
    _updateHighlight(animated);
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    m_selected = selected;
    _updateHighlight(animated);
}

void TableViewCell::_updateHighlight(bool animated)
{
    // Either flag lights the row, unless the selection style is None. Target is 1 for lit and 0
    // for unlit.
    const qreal target = m_selectionStyle != SelectionStyle::None && (m_highlighted || m_selected) ? 1 : 0;
    // Cancelling first keeps two fades from writing the level in turns.
    Clock::cancel(m_highlightTween);
    m_highlightTween = 0;
    if (!animated || target == m_highlightLevel) {
        _setHighlightLevel(target);
        return;
    }
    // Starting from the current level lets a fade that is interrupted half way reverse smoothly.
    // Example: level 0.4 heading to 0, at u = 0.5 the level is 0.2.
    const qreal from = m_highlightLevel;
    m_highlightTween = startTween(this, kDeselectMs, [this, from, target](qreal u) {
        _setHighlightLevel(from + (target - from) * u);
    });
}

void TableViewCell::_setHighlightLevel(qreal level)
{
    // Tween ticks at the same value cause no repaint.
    if (level == m_highlightLevel)
        return;
    m_highlightLevel = level;
    update();
}

// A reused cell starts unlit and unselected; the table then sets selection again from
// m_selectedPath in _configureCell.
void TableViewCell::prepareForReuse()
{
    setHighlighted(false);
    setSelected(false);
}

TableView *TableViewCell::_table() const
{
    QWidget *content = parentWidget();
    return content ? qobject_cast<TableView *>(content->parentWidget()) : nullptr;
}

// While editing with a delete control, the content starts 38 points in, leaving room for the round
// control.
int TableViewCell::_contentLeft() const
{
    return m_editing && m_showsDeleteControl ? kEditingShift : 0;
}

// In editing mode accessories are hidden, so only the reorder handle takes space at the right.
// Otherwise the accessory's width plus 25 is kept clear: a chevron 8 wide reserves 33 points.
int TableViewCell::_contentRightInset() const
{
    if (m_editing)
        return m_showsReorderControl ? kReorderWidth : 0;
    if (m_accessoryView)
        return preferredSize(m_accessoryView).width() + kMargin + 10;
    if (m_accessory)
        return m_accessory->width() + kMargin + 10;
    return 0;
}

// Used for automatic row heights. Example for a Default row whose font line is 21 high: content
// 21, padding max(8, 44 - 21) = 23, total 44. If the text wraps to 63 high, the row becomes 63 +
// 23 = 86.
int TableViewCell::heightForWidth(int width) const
{
    // Measured at the width the content view actually gets, after the delete control and the right
    // inset.
    const int contentWidth = std::max(0, width - _contentLeft() - _contentRightInset());
    // A custom layout in the content view decides the height alone; the stock-label rules below do
    // not apply.
    if (QLayout *layout = m_contentView->layout()) {
        return layout->hasHeightForWidth() ? layout->totalHeightForWidth(contentWidth)
                                           : layout->totalSizeHint().height();
    }
    // The stock labels: a row of single lines is the standard 44 points; each line a wrapped text adds grows it.
    int x = kMargin;
    if (m_imageView && m_imageView->hasImage())
        x += preferredSize(m_imageView).width() + kMargin;
    // When something sits at the right, its inset already includes a margin, so the text gets no
    // second 15-point pad.
    const int rightPad = _contentRightInset() > 0 ? 0 : kMargin;
    int textWidth = std::max(1, contentWidth - x - rightPad);
    // A Value1 detail shares the line with the text, so its width plus a 10-point gap is taken
    // from the text's width before wrapping is measured.
    if (m_style == Style::Value1 && m_detailTextLabel && !m_detailTextLabel->text().isEmpty())
        textWidth = std::max(1, textWidth - m_detailTextLabel->sizeHint().width() - 10);
    int content = 0, singleLines = 0;
    auto add = [&](const QLabel *label) {
        if (!label || label->text().isEmpty())
            return;
        // The 2-point gap between labels is added to both sums, so it never counts as growth
        // beyond the standard height.
        if (content > 0) {
            content += 2;
            singleLines += 2;
        }
        const int line = label->fontMetrics().height();
        content += label->wordWrap() ? std::max(line, label->heightForWidth(textWidth)) : line;
        singleLines += line;
    };
    add(m_textLabel);
    if (m_style == Style::Subtitle)
        add(m_detailTextLabel);
    // The padding is whatever slack a 44-point row of single lines would have, but never less than
    // 8 in total, so a tall font still gets room above and below.
    int h = content + std::max(8, 44 - singleLines);
    // An image taller than the text grows the row, leaving 4 points above and below it.
    if (m_imageView && m_imageView->hasImage())
        h = std::max(h, preferredSize(m_imageView).height() + 8);
    return std::max(44, h);
}

bool TableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    // Only without a custom layout: a stock label that changes its text posts a LayoutRequest to
    // the content view, and the parts are placed again for the new text.
    if (watched == m_contentView && event->type() == QEvent::LayoutRequest && !m_contentView->layout()) {
        layoutSubviews();
        // A text that changed, or a label shown or hidden since: the row reads as it now shows.
        _updateAutoAccessibleName();
    }
    return QWidget::eventFilter(watched, event);
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutParts();
}

void TableViewCell::_layoutParts()
{
    // Places every part from the cell's size, the animated editing shift and the swipe offset; it
    // runs on resize, on part changes and on every tween tick.
    const int w = width(), h = height();
    const int shift = qRound(m_editShift);
    const int swipe = qRound(m_swipeOffset);
    const int right = _contentRightInset();
    // The content starts at the animated shift plus the swipe, but its width uses the final
    // editing inset, so labels do not rewrap on every frame of the slide.
    m_contentView->setGeometry(shift + swipe, 0, std::max(0, w - _contentLeft() - right), h);
    if (m_deleteControl) {
        m_deleteControl->setVisible(m_editing && m_showsDeleteControl);
        // The control sits just left of the content: at shift 0 it lies at -38, outside the cell,
        // and slides in as the shift grows to 38.
        m_deleteControl->setGeometry(shift - kEditingShift + swipe, 0, kEditingShift, h);
    }
    if (m_reorderControl) {
        m_reorderControl->setVisible(m_editing && m_showsReorderControl);
        // The reorder handle is pinned to the right edge and ignores the swipe, since swiping is
        // not possible while editing.
        m_reorderControl->setGeometry(w - kReorderWidth, 0, kReorderWidth, h);
    }
    // A custom accessory view wins over the stock glyph; when both exist the glyph is hidden.
    QWidget *accessory = m_accessoryView ? m_accessoryView.data() : m_accessory;
    if (m_accessory && m_accessoryView)
        m_accessory->hide();
    if (accessory) {
        const QSize s = preferredSize(accessory);
        // Centred vertically, 15 points from the right edge, moving with the swipe; accessories
        // are hidden while editing.
        accessory->setGeometry(w - kMargin - s.width() + swipe, (h - s.height()) / 2, s.width(), s.height());
        accessory->setVisible(!m_editing);
    }
    if (m_deleteButton) {
        // The delete button fills the gap the swipe opens at the right: at swipe -74 it is 74 wide
        // at x = w - 74, and at 0 it is hidden with no width.
        m_deleteButton->setVisible(swipe < 0);
        m_deleteButton->setGeometry(w + swipe, 0, -swipe, h);
        m_deleteButton->raise();
    }
    m_topLine->setVisible(m_topLineVisible);
    m_topLine->setGeometry(0, 0, w, 1);
    // Runs after the content view has its new geometry, so layoutSubviews sees the final width and
    // height.
    layoutSubviews();
    // An inset line starts under the text, past an icon.
    int lineLeft = m_lineInsetLeft;
    if (lineLeft > 0 && m_imageView && m_imageView->isVisibleTo(this) && m_textLabel)
        lineLeft = std::max(lineLeft, m_contentView->x() + m_textLabel->x());
    m_bottomLine->setVisible(m_bottomLineVisible);
    // The bottom line is 1 point high on the last row of pixels, running from the left inset to
    // the right inset.
    m_bottomLine->setGeometry(lineLeft, h - 1, std::max(0, w - lineLeft - m_lineInsetRight), 1);
    // Raised last, so the lines draw over the content and any custom children added to the cell.
    m_topLine->raise();
    m_bottomLine->raise();
}

void TableViewCell::layoutSubviews()
{
    // Positions are in the content view's coordinates, so the swipe and editing shift need no
    // handling here.
    const int cw = m_contentView->width(), ch = m_contentView->height();
    int x = kMargin;
    if (m_imageView) {
        const bool has = m_imageView->hasImage();
        // The image view is visible only while it has an image; its height is capped to the
        // content height and it is centred vertically.
        m_imageView->setVisible(has);
        if (has) {
            QSize s = preferredSize(m_imageView);
            s = s.boundedTo(QSize(s.width(), ch));
            m_imageView->setGeometry(kMargin, (ch - s.height()) / 2, s.width(), s.height());
            x += s.width() + kMargin;
        }
    }
    // When an accessory or reorder handle sits at the right, the inset already leaves space, so no
    // extra right margin is kept.
    const int rightPad = _contentRightInset() > 0 ? 0 : kMargin;
    const int available = std::max(0, cw - x - rightPad);
    const bool hasDetail = m_detailTextLabel && !m_detailTextLabel->text().isEmpty();
    switch (m_style) {
    // Default style: the text fills the line and the detail label is never shown.
    case Style::Default:
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, available, ch);
        if (m_detailTextLabel)
            m_detailTextLabel->hide();
        break;
    // Value1: the detail takes its natural width at the right, up to the space available. Example:
    // cw 300, x 15, pad 15 give 270 available; a 60-wide detail sits at 225, and the text gets 270
    // - 60 - 10 = 200.
    case Style::Value1: {
        int dw = 0;
        if (m_detailTextLabel) {
            dw = hasDetail ? std::min(m_detailTextLabel->sizeHint().width(), available) : 0;
            m_detailTextLabel->setGeometry(cw - rightPad - dw, 0, dw, ch);
        }
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, std::max(0, available - dw - (dw ? 10 : 0)), ch);
        break;
    }
    // Subtitle: text and detail are stacked and centred as one block. Example: ch 60, th 20, dh 15
    // make a 37-high block at y 11, with the detail at y 33.
    case Style::Subtitle: {
        const int th = m_textLabel ? (m_textLabel->wordWrap() ? m_textLabel->heightForWidth(available)
                                                              : m_textLabel->sizeHint().height())
                                   : 0;
        const int dh = hasDetail ? (m_detailTextLabel->wordWrap() ? m_detailTextLabel->heightForWidth(available)
                                                                  : m_detailTextLabel->sizeHint().height())
                                 : 0;
        const int block = th + (dh ? 2 + dh : 0);
        const int y = (ch - block) / 2;
        if (m_textLabel)
            m_textLabel->setGeometry(x, y, available, th);
        if (m_detailTextLabel)
            m_detailTextLabel->setGeometry(x, y + th + 2, available, dh);
        break;
    }
    }
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    // A highlighted row blends its background towards grey by the highlight level. A row that ends
    // up fully transparent paints nothing, so the table's background shows through.
    const QColor colour = m_highlightLevel > 0 ? mix(m_background, kHighlightColor, m_highlightLevel) : m_background;
    if (colour.alpha() == 0)
        return;
    QPainter(this).fillRect(rect(), colour);
}

void TableViewCell::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Return, Enter and Space act like a tap when the cell is in a table; any other key, or a cell
    // outside a table, goes to the default handling.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (TableView *table = _table()) {
            table->_activateCell(this);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QString TableViewCell::_rowAccessibleName() const
{
    // Each label as the screen reader reads it (glyphs of the icon font, a row's arrow or icon, are pictures and are
    // not read out). A label hidden in the row is not read: a mark the row does not draw, a detail its style leaves
    // out. Asked of the row itself, not of the window: a row is named before the table shows it.
    const auto spoken = [this](const QLabel *label) {
        return label && label->isVisibleTo(m_contentView) ? Labels::spokenText(label).trimmed() : QString();
    };
    QStringList parts;
    // The stock labels come first; custom labels are read only when both stock labels are silent
    // or hidden.
    for (const QLabel *stock : {m_textLabel, m_detailTextLabel})
        if (const QString shown = spoken(stock); !shown.isEmpty())
            parts << shown;
    if (parts.isEmpty()) {
        // A custom row: the texts it shows, in the order they were made. A label that draws its own rich text is
        // read only by the name its screen gave it.
        const auto labels = m_contentView->findChildren<QLabel *>();
        for (const QLabel *label : labels) {
            // A label showing rich text is skipped unless its screen gave it an accessible name.
            const bool rich = label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text());
            if (rich && label->accessibleName().isEmpty())
                continue;
            if (const QString shown = spoken(label); !shown.isEmpty())
                parts << shown;
        }
    }
    return parts.join(QLatin1Char(' '));
}

void TableViewCell::_updateAutoAccessibleName()
{
    // Only a name the table gave: a row that names itself keeps its own.
    if (!m_autoAccessibleName || accessibleName() != m_autoAccessibleNameText)
        return;
    // The name is recomputed and set only when it differs, so repeated layouts do not resend the
    // same name.
    const QString name = _rowAccessibleName();
    if (name == m_autoAccessibleNameText)
        return;
    m_autoAccessibleNameText = name;
    setAccessibleName(name);
}

// Called on each tick of the editing slide; every step lays the parts out again.
void TableViewCell::_setEditShift(qreal shift)
{
    m_editShift = shift;
    _layoutParts();
}

// --- TableViewDelegate --------------------------------------------------------------------------------------------

qreal TableViewDelegate::heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    Q_UNUSED(indexPath);
    // Without a table the standard 44 is used.
    return tableView ? tableView->rowHeight() : 44;
}

qreal TableViewDelegate::estimatedHeightForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    Q_UNUSED(indexPath);
    // An estimate of 0 means no estimate, so _loadRowHeight asks for the real height at once.
    return tableView ? tableView->estimatedRowHeight() : 0;
}

qreal TableViewDelegate::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(section);
    // Without a table the answer is AutomaticDimension, which _loadSectionInfo turns into the
    // style's default height.
    return tableView ? tableView->sectionHeaderHeight() : TableView::AutomaticDimension;
}

qreal TableViewDelegate::heightForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(section);
    return tableView ? tableView->sectionFooterHeight() : TableView::AutomaticDimension;
}

QString TableViewDelegate::titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *tableView,
                                                                             IndexPath indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    // The default delete-button title; _setSwipeOffset falls back on the same text when a delegate
    // answers with an empty title.
    return QStringLiteral("删除");
}

// --- TableView: set-up --------------------------------------------------------------------------------------------

TableView::TableView(Style style, QWidget *parent)
    : ScrollView(parent), m_style(style),
      m_backgroundColor(style == Style::Grouped ? kGroupedBackground : QColor(Qt::white))
{
    // The list bounces even when its rows fit on screen; there is never horizontal scrolling.
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
    // A dirty mark at section 0 makes the first _ensureLayout compute every section and row top.
    m_dirtySection = 0;
    // Starting to drag the list closes a row that shows its delete button.
    connect(this, &ScrollView::willBeginDragging, this, [this] { _closeSwipe(true); });
    // The table hears of its own showing (eventFilter).
    installEventFilter(this);
}

TableView::~TableView()
{
    // Both timers run lambdas that use this table, so they are stopped before it is destroyed.
    Clock::cancel(m_displacementTween);
    Clock::cancel(m_touchDelayHandle);
    // What goes on while the children are deleted reaches neither the screen nor this half-gone table.
    m_dataSource = nullptr;
    m_tableDelegate = nullptr;
    for (QWidget *view : {m_tableHeaderView.data(), m_tableFooterView.data()})
        if (view)
            view->removeEventFilter(this);
}

// With no reload pending, the rows are laid out now; only a pending reload is deferred.
void TableView::_setNeedsLayout()
{
    if (!m_needsReload) {
        layoutContent();
        return;
    }
    // The data source is asked on the next turn of the event loop (or when something needs the rows sooner), so
    // that a screen setting its table up is done before the first question.
    if (m_layoutPosted)
        return;
    // The flag collapses several setters called in one turn into a single queued layout.
    m_layoutPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutPosted = false;
            layoutContent();
        },
        Qt::QueuedConnection);
}

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    m_needsReload = true;
    _setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
    m_needsReload = true;
    _setNeedsLayout();
}

void TableView::setRowHeight(qreal height)
{
    // The row height applies to every row, so all heights are loaded again through a full reload;
    // separator settings below only need another layout and a repaint.
    m_rowHeight = height;
    m_needsReload = true;
    _setNeedsLayout();
}

void TableView::setEstimatedRowHeight(qreal height)
{
    m_estimatedRowHeight = height;
    m_needsReload = true;
    _setNeedsLayout();
}

void TableView::setSectionHeaderHeight(qreal height)
{
    m_sectionHeaderHeight = height;
    m_needsReload = true;
    _setNeedsLayout();
}

void TableView::setSectionFooterHeight(qreal height)
{
    m_sectionFooterHeight = height;
    m_needsReload = true;
    _setNeedsLayout();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    _setNeedsLayout();
    update();
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    _setNeedsLayout();
    update();
}

void TableView::setSeparatorInset(const EdgeInsets &inset)
{
    m_separatorInset = inset;
    _setNeedsLayout();
    update();
}

void TableView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

// Turning selection off clears the selected row without telling the delegate, and rows stop taking
// the keyboard focus.
void TableView::setAllowsSelection(bool allows)
{
    m_allowsSelection = allows;
    // Deselected without animation, because the row must stop looking selected at once.
    if (!allows && m_selectedPath.isValid())
        deselectRowAtIndexPath(m_selectedPath, false);
    for (const auto &cell : std::as_const(m_visible))
        if (cell)
            cell->setFocusPolicy(allows ? Qt::TabFocus : Qt::NoFocus);
    // Rows that take the focus now take their places in the Tab order.
    m_tabOrder.clear();
    // During a layout _tile orders the tab stops itself at its end.
    if (!m_inLayout)
        _orderTabStops();
}

// Replaces the table's own header or footer: the old view stops being watched and is deleted
// later; the new one is parented to the content view and watched for Resize, so the table learns
// when its height changes.
void TableView::_adoptTableView(QWidget *view, QPointer<QWidget> &slot)
{
    if (view == slot)
        return;
    if (slot) {
        slot->removeEventFilter(this);
        slot->hide();
        slot->deleteLater();
    }
    slot = view;
    if (view) {
        view->setParent(contentView());
        view->installEventFilter(this);
        view->show();
    }
}

namespace {

// The height a table header or footer counts with. A widget that nobody gave a size has only the one Qt starts it
// with (640 x 480 for one made without a parent, an empty footer that hides the separators below the last row), which
// would let the list scroll far past its end: such a view counts with the height it asks for (its layout's, or a fixed
// height), or none, as a new view on the phone has no size; and it takes that height.
int tableViewHeight(QWidget *view)
{
    if (!view)
        return 0;
    // WA_Resized means someone set a size, which is taken as it is.
    if (view->testAttribute(Qt::WA_Resized))
        return std::max(0, view->height());
    // The hint is kept within the view's minimum and maximum; an invalid hint of -1 becomes 0.
    // Example: a hint of 56 resizes the view to 56 high at its current width.
    const int wanted = std::clamp(std::max(0, view->sizeHint().height()), view->minimumHeight(), view->maximumHeight());
    view->resize(view->width(), wanted);
    return wanted;
}

} // namespace

// Measured before adoption, because placing the view at the table's width happens later, in
// _placeTableViews.
void TableView::setTableHeaderView(QWidget *view)
{
    // Measured before the table lays it out at its width.
    const int height = tableViewHeight(view);
    _adoptTableView(view, m_tableHeaderView);
    m_tableHeaderHeight = height;
    // Every section's top lies below the table header, so everything is marked dirty from the
    // first section.
    _invalidateFrom(0, -1);
    _setNeedsLayout();
}

void TableView::setTableFooterView(QWidget *view)
{
    const int height = tableViewHeight(view);
    _adoptTableView(view, m_tableFooterView);
    m_tableFooterHeight = height;
    // Marking past the last section recomputes only the content height, since nothing but the
    // footer moved.
    _invalidateFrom(int(m_sections.size()), -1);
    _setNeedsLayout();
    update();
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    // Shown at a size no one gave it: the rows come now.
    if (watched == this && event->type() == QEvent::Show && !testAttribute(Qt::WA_Resized) && !m_inLayout)
        layoutContent();
    // A table header or footer that resizes itself, for example when its content grows, moves what
    // lies below it without the screen having to set it again.
    if (event->type() == QEvent::Resize && watched && (watched == m_tableHeaderView || watched == m_tableFooterView)) {
        // A table header or footer that changes its height moves what is below it.
        const bool header = watched == m_tableHeaderView;
        const qreal h = std::max(0, static_cast<QWidget *>(watched)->height());
        qreal &stored = header ? m_tableHeaderHeight : m_tableFooterHeight;
        if (h != stored) {
            stored = h;
            _invalidateFrom(header ? 0 : int(m_sections.size()), -1);
            if (!m_inLayout)
                layoutContent();
        }
    }
    return ScrollView::eventFilter(watched, event);
}

// --- TableView: the model -----------------------------------------------------------------------------------------

void TableView::_ensureData()
{
    // A reload asked for in the middle of a layout waits until _tile ends and then runs as
    // reloadData.
    if (m_needsReload && !m_inLayout)
        _loadAll();
    else if (m_needsReload && m_inLayout)
        m_reloadPending = true;
}

// The full reload: every visible cell is returned, transient state is cleared, counts, titles and
// heights are read again, and all layout is marked dirty.
void TableView::_loadAll()
{
    m_needsReload = false;
    // A carried row cannot survive a reload; the carry stops and scrolling is restored.
    _cancelReorder();
    // The row holding the keyboard is noted before its view goes back to the pool, so focus can
    // return to the same item afterwards.
    _noteFocus();
    const QVector<int> before = _rowCounts();
    // Given back from the last row up, so that rows asked for again in order each get their own view back: where the
    // rows stay, a reload leaves every view on its row, with what it shows.
    for (auto it = m_visible.cend(); it != m_visible.cbegin();) {
        --it;
        _enqueueCell(it.value());
    }
    m_visible.clear();
    m_pressedPath = IndexPath(-1, -1);
    m_openSwipePath = IndexPath(-1, -1);
    m_swipePath = IndexPath(-1, -1);
    m_swiping = false;
    m_selectedPath = IndexPath(-1, -1);
    m_displacement.clear();

    m_sections.clear();
    m_heights.clear();
    m_rowEstimated.clear();
    m_rowAutomatic.clear();
    m_rowTop.clear();
    if (m_dataSource) {
        // Negative counts from the data source are treated as 0, both for sections and for rows.
        const int count = std::max(0, m_dataSource->numberOfSectionsInTableView(this));
        m_sections.resize(count);
        for (int s = 0; s < count; ++s)
            m_sections[s].rows = std::max(0, m_dataSource->numberOfRowsInSection(this, s));
    }
    // First rows are needed before the total, which is the last section's first row plus its row
    // count.
    _rebuildFirstRows();
    const int total = m_sections.isEmpty() ? 0 : m_sections.last().firstRow + m_sections.last().rows;
    // The four arrays always have one entry per row of the whole table; every index below is such
    // a global row.
    m_heights.assign(total, 0);
    m_rowEstimated.assign(total, 0);
    m_rowAutomatic.assign(total, 0);
    m_rowTop.assign(total, 0);
    // Titles come before heights, because a section's default heights depend on whether it has a
    // title.
    for (int s = 0; s < m_sections.size(); ++s) {
        _loadSectionInfo(s);
        for (int r = 0; r < m_sections[s].rows; ++r)
            _loadRowHeight(m_sections[s].firstRow + r, IndexPath(s, r));
    }
    // Views of sections that no longer exist are deleted; the others are asked for again when they
    // next show.
    _dropSectionViews(int(m_sections.size()), false);
    // Dirty from the start: all section tops and row tops are recomputed on the next
    // _ensureLayout.
    m_dirtySection = 0;
    m_dirtyRow = -1;
    // Focus moves to the row whose key matches the noted one, now that the counts may have
    // changed.
    if (m_rowFocus.isNoted())
        m_rowFocus.moveTo(RowFocus::placeAfterReload(m_rowFocus.path(), m_rowFocus.key(), before, _rowCounts(),
                                                     [this](IndexPath p) { return _keyOfRow(p); }));
}

QVector<int> TableView::_rowCounts() const
{
    QVector<int> counts;
    counts.reserve(m_sections.size());
    for (const Section &section : m_sections)
        counts << section.rows;
    return counts;
}

QVariant TableView::_keyOfRow(IndexPath path)
{
    return m_dataSource && _isValidPath(path) ? m_dataSource->keyForRowAtIndexPath(this, path) : QVariant();
}

// Running sum of row counts. Rows 3, 0, 2 give first rows 0, 3, 3: an empty section shares its
// first row with the next one.
void TableView::_rebuildFirstRows()
{
    int first = 0;
    for (auto &section : m_sections) {
        section.firstRow = first;
        first += section.rows;
    }
}

// Grouped tables keep an 18-point gap even between untitled sections; plain tables show no header
// without a title.
qreal TableView::_defaultHeaderHeight(int section) const
{
    const bool titled = !m_sections[section].headerTitle.isEmpty();
    if (m_style == Style::Grouped)
        return titled ? 38 : 18;
    return titled ? 28 : 0;
}

qreal TableView::_defaultFooterHeight(int section) const
{
    const bool titled = !m_sections[section].footerTitle.isEmpty();
    if (m_style == Style::Grouped)
        return titled ? 38 : 18;
    return titled ? 28 : 0;
}

// A delegate's answer wins over the table's property; a negative answer, or a non-finite one
// through cleanHeight, gives the style's default height.
void TableView::_loadSectionInfo(int s)
{
    Section &section = m_sections[s];
    section.headerTitle = m_dataSource ? m_dataSource->titleForHeaderInSection(this, s) : QString();
    section.footerTitle = m_dataSource ? m_dataSource->titleForFooterInSection(this, s) : QString();
    qreal header = cleanHeight(m_tableDelegate ? m_tableDelegate->heightForHeaderInSection(this, s)
                                               : m_sectionHeaderHeight);
    qreal footer = cleanHeight(m_tableDelegate ? m_tableDelegate->heightForFooterInSection(this, s)
                                               : m_sectionFooterHeight);
    // Default heights depend on the titles loaded just above.
    section.header = header < 0 ? _defaultHeaderHeight(s) : header;
    section.footer = footer < 0 ? _defaultFooterHeight(s) : footer;
}

// Three cases: a positive estimate is kept until the row shows; a negative real height means
// automatic, with 44 standing in until the row is measured from its cell; any other height is
// exact and final.
void TableView::_loadRowHeight(int g, IndexPath path)
{
    const qreal estimate = cleanHeight(m_tableDelegate ? m_tableDelegate->estimatedHeightForRowAtIndexPath(this, path)
                                                       : m_estimatedRowHeight);
    // An estimated row is measured by _measureRow when _tile first shows it or
    // scrollToRowAtIndexPath needs it.
    if (estimate > 0) {
        // The real height is asked when the row first shows.
        m_heights[g] = estimate;
        m_rowEstimated[g] = 1;
        m_rowAutomatic[g] = 0;
        return;
    }
    const qreal h = cleanHeight(m_tableDelegate ? m_tableDelegate->heightForRowAtIndexPath(this, path) : m_rowHeight);
    // Marked both estimated and automatic: estimated so the row is measured once it shows,
    // automatic so it is measured again whenever the table's width changes.
    if (h < 0) {
        m_heights[g] = 44;
        m_rowEstimated[g] = 1;
        m_rowAutomatic[g] = 1;
    } else {
        m_heights[g] = h;
        m_rowEstimated[g] = 0;
        m_rowAutomatic[g] = 0;
    }
}

// Keeps the earliest dirty place only. Row -1 includes the section's own top. Example: dirty at
// (2, 5), then (2, 3) moves the mark to (2, 3), and (3, 0) afterwards leaves it there. INT_MAX
// means nothing is dirty.
void TableView::_invalidateFrom(int section, int row)
{
    if (section < m_dirtySection || (section == m_dirtySection && row < m_dirtyRow)) {
        m_dirtySection = section;
        m_dirtyRow = row;
    }
}

// A section without rows has its footer straight below its header; otherwise the footer starts at
// the bottom of the last row.
qreal TableView::_footerTop(int s) const
{
    const Section &section = m_sections[s];
    if (section.rows == 0)
        return section.top + section.header;
    const int last = section.firstRow + section.rows - 1;
    return m_rowTop[last] + m_heights[last];
}

qreal TableView::_sectionBottom(int s) const
{
    return _footerTop(s) + m_sections[s].footer;
}

// With no sections the rows end where the table header ends.
qreal TableView::_rowsBottom() const
{
    return m_sections.isEmpty() ? m_tableHeaderHeight : _sectionBottom(int(m_sections.size()) - 1);
}

// Recomputes section tops and row tops from the dirty mark onwards; sections before it keep their
// values.
void TableView::_ensureLayout()
{
    _ensureData();
    // Nothing is dirty, so the stored tops are current.
    if (m_dirtySection == INT_MAX)
        return;
    const int n = int(m_sections.size());
    for (int s = m_dirtySection; s < n; ++s) {
        Section &section = m_sections[s];
        int start = 0;
        qreal y;
        // Resumes inside a section, just below the previous row, so a change deep in a long
        // section does not recompute its earlier rows.
        if (s == m_dirtySection && m_dirtyRow > 0) {
            start = std::min(m_dirtyRow, section.rows);
            const int prev = section.firstRow + start - 1;
            y = m_rowTop[prev] + m_heights[prev];
        } else {
            // A section starts where the previous one ends, footer included; the first one starts
            // below the table header.
            section.top = s == 0 ? m_tableHeaderHeight : _sectionBottom(s - 1);
            y = section.top + section.header;
        }
        for (int r = start; r < section.rows; ++r) {
            const int g = section.firstRow + r;
            m_rowTop[g] = y;
            y += m_heights[g];
        }
    }
    // The content height also includes the table footer below the last section.
    m_contentHeight = _rowsBottom() + m_tableFooterHeight;
    m_dirtySection = INT_MAX;
    m_dirtyRow = -1;
}

int TableView::_globalRow(IndexPath path) const
{
    return m_sections[path.section].firstRow + path.row;
}

// upper_bound finds the first section that starts after g; the one before it starts at or before
// g.
int TableView::_sectionOfGlobalRow(int g) const
{
    auto it = std::upper_bound(m_sections.cbegin(), m_sections.cend(), g,
                               [](int row, const Section &s) { return row < s.firstRow; });
    // Sections without rows share their first row with the next one: take the last section starting at or before g
    // that has rows.
    int s = int(it - m_sections.cbegin()) - 1;
    // Steps back over empty sections. Example: rows 2, 2, 0 give first rows 0, 2, 4; for g = 3 the
    // search lands on section 2, which has no rows, so section 1 is answered.
    while (s > 0 && m_sections[s].rows == 0)
        --s;
    return s;
}

IndexPath TableView::_pathOfGlobalRow(int g) const
{
    const int s = _sectionOfGlobalRow(g);
    // Answers (-1, -1) when no section starts at or before g, which happens when the table has no
    // sections.
    return s < 0 ? IndexPath(-1, -1) : IndexPath(s, g - m_sections[s].firstRow);
}

bool TableView::_isValidPath(IndexPath path) const
{
    return path.section >= 0 && path.section < m_sections.size() && path.row >= 0
           && path.row < m_sections[path.section].rows;
}

int TableView::numberOfSections()
{
    _ensureData();
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    _ensureData();
    // A section out of range counts as empty rather than failing.
    return section >= 0 && section < m_sections.size() ? m_sections[section].rows : 0;
}

// --- TableView: geometry ------------------------------------------------------------------------------------------

QRectF TableView::rectForRowAtIndexPath(IndexPath path)
{
    // Every rectangle is in content coordinates, as wide as the table, and empty for an invalid
    // path or section.
    _ensureLayout();
    if (!_isValidPath(path))
        return {};
    const int g = _globalRow(path);
    return QRectF(0, m_rowTop[g], width(), m_heights[g]);
}

QRectF TableView::rectForSection(int s)
{
    _ensureLayout();
    if (s < 0 || s >= m_sections.size())
        return {};
    return QRectF(0, m_sections[s].top, width(), _sectionBottom(s) - m_sections[s].top);
}

QRectF TableView::rectForHeaderInSection(int s)
{
    _ensureLayout();
    if (s < 0 || s >= m_sections.size())
        return {};
    return QRectF(0, m_sections[s].top, width(), m_sections[s].header);
}

QRectF TableView::rectForFooterInSection(int s)
{
    _ensureLayout();
    if (s < 0 || s >= m_sections.size())
        return {};
    return QRectF(0, _footerTop(s), width(), m_sections[s].footer);
}

// Binary search for the first row whose bottom lies below y.
IndexPath TableView::indexPathForRowAtPoint(QPointF point)
{
    _ensureLayout();
    const int total = _totalRows();
    const qreal y = point.y();
    int lo = 0, hi = total;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // Example: rows of 44 at tops 0, 44 and 88, with y = 50. Row 0 ends at 44, which is at or
        // above 50, so the search settles on row 1.
        if (m_rowTop[mid] + m_heights[mid] <= y)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The row must also start at or above y, so a point in a section header or footer gap hits no
    // row; points left or right of the table hit none either.
    if (lo < total && m_rowTop[lo] <= y && point.x() >= 0 && point.x() < width())
        return _pathOfGlobalRow(lo);
    return IndexPath(-1, -1);
}

// A linear search through the visible rows; a cell that is not on a visible row gives (-1, -1).
IndexPath TableView::indexPathForCell(const TableViewCell *cell) const
{
    if (!cell)
        return IndexPath(-1, -1);
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value() == cell)
            return it.key();
    return IndexPath(-1, -1);
}

// Only rows that have a view right now answer a cell; any other path gives null.
TableViewCell *TableView::cellForRowAtIndexPath(IndexPath path) const
{
    return m_visible.value(path);
}

QList<TableViewCell *> TableView::visibleCells() const
{
    QList<TableViewCell *> cells;
    for (const auto &cell : m_visible)
        if (cell)
            cells.append(cell);
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    return m_visible.keys();
}

// A section view is answered only after it has been asked for since the data last changed; until
// then null.
QWidget *TableView::headerViewForSection(int section) const
{
    auto it = m_sectionViews.constFind(section);
    return it == m_sectionViews.cend() || !it->headerAsked ? nullptr : it->header.data();
}

QWidget *TableView::footerViewForSection(int section) const
{
    auto it = m_sectionViews.constFind(section);
    return it == m_sectionViews.cend() || !it->footerAsked ? nullptr : it->footer.data();
}

// Scrolls the content so that the row lands at the requested place within the area the content
// inset leaves visible.
void TableView::scrollToRowAtIndexPath(IndexPath path, ScrollPosition position, bool animated)
{
    _ensureLayout();
    if (!_isValidPath(path))
        return;
    const int g = _globalRow(path);
    // An estimated row is measured first. A row with no view borrows one just for measuring and
    // returns it to the pool at once.
    if (m_rowEstimated[g] && width() > 0) {
        // Measure the row first, so that it ends where it was asked to.
        TableViewCell *cell = m_visible.value(path);
        const bool temporary = !cell;
        if (temporary)
            cell = _makeCell(path);
        _measureRow(g, cell);
        if (temporary)
            _enqueueCell(cell);
    }
    // Laying out applies the new height, and every row's top shifted by it, before the rectangle
    // is read.
    layoutContent();
    const QRectF r = rectForRowAtIndexPath(path);
    // Places are taken inside the content inset: a row scrolled to the top stands below a refreshing header or a
    // bar the inset makes room for, one scrolled to the bottom above a bottom inset.
    const EdgeInsets inset = contentInset();
    // Example: height 600 with a top inset of 64 leaves h = 536. Top for a row at 400 gives y =
    // 336; Middle for a row centred at 1000 gives 1000 - 268 - 64 = 668.
    const qreal h = height() - inset.top - inset.bottom;
    qreal y = contentOffset().y();
    switch (position) {
    case ScrollPosition::Top:
        y = r.top() - inset.top;
        break;
    case ScrollPosition::Middle:
        y = r.center().y() - h / 2 - inset.top;
        break;
    case ScrollPosition::Bottom:
        y = r.bottom() - h - inset.top;
        break;
    case ScrollPosition::None:
        // None scrolls only when the row is partly out of view, by the smallest distance that
        // brings it in.
        if (r.top() < y + inset.top)
            y = r.top() - inset.top;
        else if (r.bottom() > y + inset.top + h)
            y = r.bottom() - h - inset.top;
        break;
    }
    // The offset stays within the scrollable range, so a row near the end cannot be pulled past
    // the last row.
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    if (y != contentOffset().y())
        setContentOffset(QPointF(contentOffset().x(), y), animated);
}

// --- TableView: cells ---------------------------------------------------------------------------------------------

void TableView::registerCellFactory(const QString &identifier, std::function<TableViewCell *()> factory)
{
    // Registering a null factory removes the identifier's factory.
    if (factory)
        m_factories.insert(identifier, std::move(factory));
    else
        m_factories.remove(identifier);
}

// Reuses the last cell returned under this identifier, after prepareForReuse; otherwise builds one
// with the registered factory. Answers null when the pool is empty and no factory is registered.
TableViewCell *TableView::dequeueReusableCell(const QString &identifier)
{
    auto pool = m_pool.find(identifier);
    if (pool != m_pool.end()) {
        while (!pool->isEmpty()) {
            // The pool holds QPointers, so cells that were deleted meanwhile are skipped.
            QPointer<TableViewCell> cell = pool->takeLast();
            if (cell) {
                cell->prepareForReuse();
                return cell;
            }
        }
    }
    auto factory = m_factories.constFind(identifier);
    if (factory == m_factories.cend())
        return nullptr;
    TableViewCell *cell = (*factory)();
    if (!cell)
        return nullptr;
    // The identifier is set by the table, so the cell returns to the right pool even if its
    // factory gave it another.
    cell->m_reuseIdentifier = identifier;
    cell->hide();
    cell->setParent(contentView());
    return cell;
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier, IndexPath indexPath)
{
    TableViewCell *cell = dequeueReusableCell(identifier);
    // This overload never answers null: without a pool or a factory it builds a plain Default
    // cell.
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, identifier, contentView());
        cell->hide();
    }
    // The row's size, for cells that lay themselves out from their frame.
    qreal h = m_rowHeight > 0 ? m_rowHeight : 44;
    // A known row's stored height wins; otherwise the table's row height, or 44 when that is not
    // positive.
    if (_isValidPath(indexPath))
        h = m_heights[_globalRow(indexPath)];
    // At least 1 wide, so a cell that lays itself out from its frame never sees zero width.
    cell->resize(std::max(1, width()), std::max(0, int(std::lround(h))));
    return cell;
}

TableViewCell *TableView::_makeCell(IndexPath path)
{
    TableViewCell *cell = m_dataSource ? m_dataSource->cellForRowAtIndexPath(this, path) : nullptr;
    // A cell being carried by a reorder, or one already shown on another row, cannot take this row
    // too.
    bool unusable = !cell || cell == m_reorderCell;
    if (!unusable)
        for (const auto &shown : std::as_const(m_visible))
            if (shown == cell)
                unusable = true;
    if (unusable) {
        // A data source that gave no cell, or one already on another row: an empty row rather than a broken table.
        cell = dequeueReusableCell(QStringLiteral("_emptyRow"), path);
    }
    // A cell handed back without dequeuing leaves the pool.
    if (auto pool = m_pool.find(cell->reuseIdentifier()); pool != m_pool.end())
        pool->removeAll(cell);
    // A cell the data source made elsewhere is moved into the content view, where the table places
    // its rows.
    if (cell->parentWidget() != contentView())
        cell->setParent(contentView());
    _configureCell(cell, path);
    return cell;
}

// Brings a view into its row's state: selection as recorded, no highlight, no swipe, the editing
// controls, focus policy and the row's key.
void TableView::_configureCell(TableViewCell *cell, IndexPath path)
{
    // Without animation, so a reused view shows the right selection at once.
    cell->setSelected(path == m_selectedPath, false);
    cell->setHighlighted(false, false);
    cell->m_swipeOffset = 0;
    _updateEditingParts(cell, path, false);
    cell->setFocusPolicy(m_allowsSelection ? Qt::TabFocus : Qt::NoFocus);
    // The key lets keyboard focus follow the item when rows move or reload.
    cell->m_rowKey = _keyOfRow(path);
    // Forces _placeCell to lay out the parts even if the frame did not change.
    cell->m_partsDirty = true;
    // A view that shows another row (or controls added for this one) takes its place in the Tab order again.
    m_tabOrder.clear();
    // Rows are reached by what they show.
    if (cell->accessibleName().isEmpty()
        || (cell->m_autoAccessibleName && cell->accessibleName() == cell->m_autoAccessibleNameText)) {
        cell->m_autoAccessibleNameText = cell->_rowAccessibleName();
        cell->setAccessibleName(cell->m_autoAccessibleNameText);
        cell->m_autoAccessibleName = true;
    }
}

// Notes the first visible row, optionally among those the filter accepts, for which RowFocus's
// note answers true.
void TableView::_noteFocus(const std::function<bool(IndexPath)> &among)
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value() && (!among || among(it.key())) && m_rowFocus.note(it.value(), it.key(), it.value()->m_rowKey))
            return;
}

// A noted row comes first; otherwise the first visible row holding the focus, or (-1, -1) when
// none does.
IndexPath TableView::_keyboardRow() const
{
    if (m_rowFocus.isNoted())
        return m_rowFocus.path();
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value() && RowFocus::holdsFocus(it.value()))
            return it.key();
    return IndexPath(-1, -1);
}

// Tab stops are put in the order the views appear on screen, top to bottom.
void TableView::_orderTabStops()
{
    // The order shown: the table's header, each section's header, rows and footer, the table's footer.
    QList<QWidget *> views;
    if (m_tableHeaderView)
        views << m_tableHeaderView;
    QList<int> sections;
    // Sections that show rows come first, then sections that only show views; the sort below puts
    // them in order.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (sections.isEmpty() || sections.last() != it.key().section)
            sections << it.key().section;
    for (auto it = m_sectionViews.cbegin(); it != m_sectionViews.cend(); ++it)
        if (!sections.contains(it.key()))
            sections << it.key();
    // Sorted, so each section's header, rows and footer follow one another in section order.
    std::sort(sections.begin(), sections.end());
    for (int s : std::as_const(sections)) {
        const SectionViews around = m_sectionViews.value(s);
        if (around.headerAsked && around.header)
            views << around.header;
        for (auto it = m_visible.lowerBound(IndexPath(s, 0)); it != m_visible.cend() && it.key().section == s; ++it)
            if (it.value())
                views << it.value();
        if (around.footerAsked && around.footer)
            views << around.footer;
    }
    if (m_tableFooterView)
        views << m_tableFooterView;
    // Called with the last order in m_tabOrder; clearing m_tabOrder, as other methods do, makes
    // the next call apply the order again.
    RowFocus::orderTabStopsIfChanged(contentView(), views, m_tabOrder);
}

// Returns a view to its identifier's pool: animations stop, swipe and highlight are cleared, the
// keyboard is let go and the view is hidden.
void TableView::_enqueueCell(TableViewCell *cell)
{
    if (!cell)
        return;
    // Tween lambdas compare this counter and stop when it changed, so a view reused for another
    // row ignores the old row's animations.
    ++cell->m_generation;
    Clock::cancel(cell->m_swipeTween);
    Clock::cancel(cell->m_editTween);
    cell->m_swipeTween = cell->m_editTween = 0;
    cell->m_swipeOffset = 0;
    cell->setHighlighted(false, false);
    // A row that leaves with the keyboard lets it go: hiding it would hand the keyboard on to the next control of
    // the window (another row, the search field in the table's header), which nobody chose.
    endEditing(cell);
    cell->hide();
    const QString identifier = cell->reuseIdentifier();
    if (identifier.isEmpty())
        return;   // kept as it is: a static table hands the same cell out again
    auto &pool = m_pool[identifier];
    // Never pooled twice, so a view cannot be handed out to two rows.
    if (!pool.contains(cell))
        pool.append(cell);
}

// Reads the real height: the delegate's or the table's, or, when that is negative, the cell's
// heightForWidth, then its size hint, then 44. Answers true only when the stored height changed.
bool TableView::_measureRow(int g, TableViewCell *cell)
{
    const IndexPath path = _pathOfGlobalRow(g);
    qreal h = cleanHeight(m_tableDelegate ? m_tableDelegate->heightForRowAtIndexPath(this, path) : m_rowHeight);
    const bool automatic = h < 0;
    if (automatic) {
        // Measured at the table's full width; the cell itself subtracts its own insets.
        h = cell ? cell->heightForWidth(width()) : -1;
        if (h < 0 && cell)
            h = cell->sizeHint().height();
        if (h < 0)
            h = 44;
        h = std::min<qreal>(h, kMaxHeight);
    }
    m_rowAutomatic[g] = automatic;
    m_rowEstimated[g] = 0;
    // An unchanged height leaves the layout clean, which lets _tile stop repeating.
    if (h == m_heights[g])
        return false;
    m_heights[g] = h;
    // Only rows below this one move. Example: row 3 growing from 44 to 88 shifts row 4 onward and
    // every later section by 44.
    _invalidateFrom(path.section, path.row + 1);
    return true;
}

// Gives a visible view its frame, separator settings and display; parts are laid out again only
// when something they depend on changed.
void TableView::_placeCell(TableViewCell *cell, IndexPath path)
{
    const int g = _globalRow(path);
    qreal top = m_rowTop[g];
    // While an update animates, each row is drawn offset from its new top by its recorded move
    // times the factor. Example: a row moved from 132 to 88 has d = 44; at factor 0.5 it is drawn
    // at 110.
    if (m_displacementFactor > 0)
        top += m_displacement.value(path) * m_displacementFactor;
    // Rounding the top and the bottom separately makes neighbouring rows share exact edges,
    // leaving no gaps or overlaps.
    const int y0 = int(std::lround(top)), y1 = int(std::lround(top + m_heights[g]));
    const bool lines = m_separatorStyle != SeparatorStyle::None;
    const bool grouped = m_style == Style::Grouped;
    const bool last = path.row == m_sections[path.section].rows - 1;
    // In a grouped section the last row's line runs the full width and the first row also gets a
    // line on top, closing the group.
    const bool fullWidth = grouped && last;
    const bool topLine = lines && grouped && path.row == 0;
    // The left inset grows with the delete control's room, so the line starts under the shifted
    // content.
    const int insetLeft = fullWidth ? 0 : int(m_separatorInset.left) + cell->_contentLeft();
    const int insetRight = fullWidth ? 0 : int(m_separatorInset.right);
    // True when anything the parts depend on changed since the last placement.
    bool partsChanged = cell->m_partsDirty || cell->m_topLineVisible != topLine || cell->m_bottomLineVisible != lines
                        || cell->m_lineInsetLeft != insetLeft || cell->m_lineInsetRight != insetRight;
    cell->m_partsDirty = false;
    cell->m_topLineVisible = topLine;
    cell->m_bottomLineVisible = lines;
    cell->m_lineInsetLeft = insetLeft;
    cell->m_lineInsetRight = insetRight;
    static_cast<SeparatorLine *>(cell->m_topLine)->setColor(m_separatorColor);
    static_cast<SeparatorLine *>(cell->m_bottomLine)->setColor(m_separatorColor);
    // Scrolling moves the content, not the cells: a cell on screen is touched only when its row changed.
    const QRect frame(0, y0, width(), std::max(0, y1 - y0));
    if (cell->geometry() != frame) {
        // Only a size change needs the parts laid out again; a pure move does not.
        if (cell->size() != frame.size())
            partsChanged = true;
        cell->setGeometry(frame);
    }
    if (partsChanged) {
        cell->_layoutParts();
        // The row's own layout may show or hide its labels.
        cell->_updateAutoAccessibleName();
    }
    if (!cell->isVisible())
        cell->show();
}

// The public way to lay out the rows; all the work is in _tile.
void TableView::layoutContent()
{
    _tile();
}

// Brings the visible views in line with the offset and the data: returns rows that left, makes
// rows that entered, measures estimated rows, then places rows, section views and the table's
// header and footer.
void TableView::_tile()
{
    // A re-entrant call, for example from a measuring cell or a delegate, is ignored.
    if (m_inLayout)
        return;
    _ensureData();
    m_inLayout = true;
    const int w = width();
    // Skipped while m_laidOutWidth is negative; after that, any width change sends every automatic
    // row back to being measured.
    if (w != m_laidOutWidth) {
        // Rows that fit their content are measured again at the new width.
        if (m_laidOutWidth >= 0)
            for (size_t g = 0; g < m_rowAutomatic.size(); ++g)
                if (m_rowAutomatic[g])
                    m_rowEstimated[g] = 1;
        m_laidOutWidth = w;
    }
    // A table that nothing has given a size yet (a widget keeps Qt's default 100 x 30 until its screen's layout
    // places it) makes no rows: a row made at that size would keep what it placed by the table's width.
    const bool canShow = w > 0 && height() > 0 && (testAttribute(Qt::WA_Resized) || isVisible());
    const int total = _totalRows();
    // The row that holds the keyboard keeps its view while the wheel takes it out of sight (a key that would press it
    // shows it first), and so do the rows on either side, where Tab and Shift+Tab go from it. A field being typed into
    // lets the keyboard go with its row instead.
    int keyboardRow = -1;
    if (const IndexPath path = _keyboardRow(); _isValidPath(path))
        keyboardRow = _globalRow(path);
    // The keyboard row and its neighbours keep their views even when out of sight.
    const auto kept = [&keyboardRow](int g) { return keyboardRow >= 0 && g >= keyboardRow - 1 && g <= keyboardRow + 1; };
    // Measuring can change heights and so which rows are in view, so the pass repeats until no
    // height changes, bounded by the row count plus two passes.
    for (int pass = 0; pass <= total + 1; ++pass) {
        _ensureLayout();
        if (!canShow)
            break;
        const qreal top = contentOffset().y(), bottom = top + height();
        // Binary search for the first row whose bottom lies below the top of the view.
        int first = 0, hi = total;
        while (first < hi) {
            const int mid = (first + hi) / 2;
            if (m_rowTop[mid] + m_heights[mid] <= top)
                first = mid + 1;
            else
                hi = mid;
        }
        // Rows are added while they start above the bottom of the view.
        int end = first;
        while (end < total && m_rowTop[end] < bottom)
            ++end;
        // A row being typed into does not keep its view once out of sight; the keyboard goes with
        // it.
        if (keyboardRow >= 0 && (keyboardRow < first || keyboardRow >= end)) {
            TableViewCell *held = m_visible.value(_pathOfGlobalRow(keyboardRow));
            if (held && RowFocus::holdsTyping(held))
                keyboardRow = -1;
        }
        // Rows that left give their cells back before new rows ask for cells.
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            const IndexPath path = it.key();
            const int g = _isValidPath(path) ? _globalRow(path) : -1;
            // A view on an invalid path, or on a row that left and is not kept, returns to the
            // pool; the carried row is never returned while it is carried.
            if (!it.value() || ((g < first || g >= end) && !kept(g) && it.value() != m_reorderCell)) {
                _enqueueCell(it.value());
                it = m_visible.erase(it);
            } else {
                ++it;
            }
        }
        bool changed = false;
        for (int g = first; g < end; ++g) {
            const IndexPath path = _pathOfGlobalRow(g);
            TableViewCell *cell = m_visible.value(path);
            if (!cell) {
                cell = _makeCell(path);
                m_visible.insert(path, cell);
            }
            // Each estimated row in view is measured once; any change triggers another pass.
            if (m_rowEstimated[g])
                changed = _measureRow(g, cell) || changed;
        }
        // Kept out of sight, at the height they count with until they show.
        for (int g = std::max(0, keyboardRow - 1); keyboardRow >= 0 && g <= std::min(total - 1, keyboardRow + 1); ++g) {
            if (g >= first && g < end)
                continue;
            const IndexPath path = _pathOfGlobalRow(g);
            if (!m_visible.value(path))
                m_visible.insert(path, _makeCell(path));
        }
        // No height changed, so the visible range found in this pass is final.
        if (!changed)
            break;
    }
    // The content size is set after the passes, from the final content height.
    setContentSize(QSizeF(w, m_contentHeight));
    if (canShow) {
        for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
            if (it.value() && it.value() != m_reorderCell)
                _placeCell(it.value(), it.key());
        // While a row is carried, the rows placed above are moved again to open a gap at the
        // target.
        if (m_reordering)
            _applyReorderPositions();
        _placeSectionViews(contentOffset().y(), contentOffset().y() + height());
    }
    // The table's header and footer are placed even while the table cannot show rows, so their
    // frames follow the content height.
    _placeTableViews();
    if (canShow)
        _orderTabStops();
    // Cleared before restoring focus and before a pending reload, because reloadData refuses to
    // run while a layout is in progress.
    m_inLayout = false;
    if (m_rowFocus.isNoted() && canShow)
        m_rowFocus.restore(m_visible.value(m_rowFocus.path()), this);
    // A reload asked for during this layout runs now, replacing what was just laid out.
    if (m_reloadPending) {
        m_reloadPending = false;
        reloadData();
        return;
    }
    // A plain table draws empty rows' lines under its last row in paintEvent, and their place
    // depends on this layout, so it is repainted.
    if (m_style == Style::Plain && m_separatorStyle != SeparatorStyle::None && !m_tableFooterView)
        update();
}

// The table header sits at the top of the content; the footer starts right below the last
// section's footer.
void TableView::_placeTableViews()
{
    const int w = width();
    if (m_tableHeaderView) {
        const QRect frame(0, 0, w, int(m_tableHeaderHeight));
        if (m_tableHeaderView->geometry() != frame)
            m_tableHeaderView->setGeometry(frame);
    }
    if (m_tableFooterView) {
        // The footer's top is rounded to whole points like every row edge.
        const QRect frame(0, int(std::lround(_rowsBottom())), w, int(m_tableFooterHeight));
        if (m_tableFooterView->geometry() != frame)
            m_tableFooterView->setGeometry(frame);
    }
}

// Builds the view for a section title when the delegate gives none. It has no parent; _sectionView
// puts it in the content view.
QWidget *TableView::_makeTitleView(const QString &title, bool header)
{
    auto *view = new QWidget;
    auto *label = new QLabel(title, view);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto *layout = new QHBoxLayout(view);
    layout->addWidget(label);
    QPalette palette = label->palette();
    // Plain: a light grey bar with bold 15-point text, vertically centred.
    if (m_style == Style::Plain) {
        fillBackground(view, QColor(247, 247, 247));
        label->setFont(Fonts::bold(15));
        palette.setColor(QPalette::WindowText, Qt::black);
        layout->setContentsMargins(kMargin, 0, kMargin, 0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        label->setFont(Fonts::system(13));
        palette.setColor(QPalette::WindowText, QColor(109, 109, 114));
        // Grouped: a header's text sits 7 points above the rows it names, a footer's 7 points
        // below the rows.
        if (header) {
            layout->setContentsMargins(kMargin, 0, kMargin, 7);
            label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        } else {
            layout->setContentsMargins(kMargin, 7, kMargin, 0);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
    }
    label->setPalette(palette);
    // Taps pass through to whatever lies below the title.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Asked at most once per section and side after each data change: a delegate's view, else a title
// view, else nothing. The answer is remembered even when it is null.
QWidget *TableView::_sectionView(int s, bool header)
{
    SectionViews &views = m_sectionViews[s];
    bool &asked = header ? views.headerAsked : views.footerAsked;
    QPointer<QWidget> &slot = header ? views.header : views.footer;
    // Already asked: the stored view, or null, is answered without asking the delegate again.
    if (asked)
        return slot;
    asked = true;
    QWidget *view = nullptr;
    if (m_tableDelegate)
        view = header ? m_tableDelegate->viewForHeaderInSection(this, s) : m_tableDelegate->viewForFooterInSection(this, s);
    const QString title = header ? m_sections[s].headerTitle : m_sections[s].footerTitle;
    if (!view && !title.isEmpty())
        view = _makeTitleView(title, header);
    // A view the delegate no longer hands out is deleted later; the same view handed out again
    // stays.
    if (slot && slot != view) {
        slot->hide();
        slot->deleteLater();
    }
    slot = view;
    if (view && view->parentWidget() != contentView())
        view->setParent(contentView());
    return view;
}

// Deletes the views of sections at or after fromSection, or of all sections; the others stay but
// are asked for again next time they show.
void TableView::_dropSectionViews(int fromSection, bool all)
{
    for (auto it = m_sectionViews.begin(); it != m_sectionViews.end();) {
        if (all || it.key() >= fromSection) {
            for (QWidget *view : {it->header.data(), it->footer.data()}) {
                if (view) {
                    view->hide();
                    view->deleteLater();
                }
            }
            it = m_sectionViews.erase(it);
        } else {
            // Asked again when the section shows; a view handed out again stays.
            it->headerAsked = it->footerAsked = false;
            ++it;
        }
    }
}

// Places the header and footer views of the sections that overlap the visible area and hides all
// others.
void TableView::_placeSectionViews(qreal top, qreal bottom)
{
    const int n = int(m_sections.size());
    // Binary search for the first section that ends below the top of the view.
    int first = 0, hi = n;
    while (first < hi) {
        const int mid = (first + hi) / 2;
        if (_sectionBottom(mid) <= top)
            first = mid + 1;
        else
            hi = mid;
    }
    int end = first;
    while (end < n && m_sections[end].top < bottom)
        ++end;
    const int w = width();
    // Views of sections out of sight are hidden but kept, so scrolling back needs no new view.
    for (auto it = m_sectionViews.begin(); it != m_sectionViews.end(); ++it) {
        if (it.key() >= first && it.key() < end)
            continue;
        if (it->header)
            it->header->hide();
        if (it->footer)
            it->footer->hide();
    }
    // A header or footer of height 0 gets no view; an earlier one is hidden.
    for (int s = first; s < end; ++s) {
        const Section &section = m_sections[s];
        if (section.header > 0) {
            if (QWidget *view = _sectionView(s, true)) {
                // Sticky header example: a section from 100 to 500 with a 28-point header,
                // scrolled to 300, puts the header at 300; scrolled to 480, at 472, where it is
                // pushed up by the next section.
                qreal y = section.top;
                // A plain table's header stays at the top while its section scrolls under it.
                if (m_style == Style::Plain)
                    y = std::max(section.top, std::min(top, _sectionBottom(s) - section.header));
                const int y0 = int(std::lround(y));
                view->setGeometry(0, y0, w, int(std::lround(y + section.header)) - y0);
                view->show();
                view->raise();
            }
        } else if (QWidget *view = m_sectionViews.value(s).header) {
            view->hide();
        }
        // Footers never stick; each sits below its section's last row.
        if (section.footer > 0) {
            if (QWidget *view = _sectionView(s, false)) {
                const qreal y = _footerTop(s);
                const int y0 = int(std::lround(y));
                view->setGeometry(0, y0, w, int(std::lround(y + section.footer)) - y0);
                view->show();
            }
        } else if (QWidget *view = m_sectionViews.value(s).footer) {
            view->hide();
        }
    }
}

// Fills the table's background colour; a plain table with separators and no footer view also draws
// lines for empty rows down to its bottom edge.
void TableView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_backgroundColor);
    if (m_style != Style::Plain || m_separatorStyle == SeparatorStyle::None || m_tableFooterView)
        return;
    // A plain table goes on with empty rows' lines under its last row.
    _ensureLayout();
    // Empty rows are as high as the table's row height, or 44 when that is not positive.
    const qreal step = m_rowHeight > 0 ? m_rowHeight : 44;
    const int left = int(m_separatorInset.left), right = width() - int(m_separatorInset.right);
    // The first line falls at the bottom of the first empty row, in view coordinates, one point up
    // so it takes that row's last pixel row.
    qreal y = _rowsBottom() - contentOffset().y() + step - 1;
    // Lines above the view are skipped in whole steps. Example: y = -100 with step 44 adds 3
    // steps, 132, so the first drawn line is at 32.
    if (y < 0)
        y += std::ceil(-y / step) * step;
    for (; y < height(); y += step)
        p.fillRect(QRectF(left, std::round(y), right - left, 1), m_separatorColor);
}

// --- TableView: changes -------------------------------------------------------------------------------------------

void TableView::reloadData()
{
    // During a layout the reload is only recorded; _tile runs it when it ends.
    if (m_inLayout) {
        m_reloadPending = true;
        m_needsReload = true;
        return;
    }
    // A displacement animation belongs to the old rows, so it stops before they are replaced.
    Clock::cancel(m_displacementTween);
    m_displacementTween = 0;
    m_displacementFactor = 0;
    m_needsReload = true;
    _ensureData();
    layoutContent();
    // The list may have become shorter; the offset is pulled back within its range.
    _clampOffset();
}

// Records where each visible view is now, including any displacement still running, so the next
// animation starts from what the user sees.
QHash<IndexPath, qreal> TableView::_snapshotVisibleTops() const
{
    QHash<IndexPath, qreal> tops;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value())
            tops.insert(it.key(), it.value()->y());
    return tops;
}

// Compares the table's section and row counts with the data source's, negative row counts counted
// as 0.
bool TableView::_consistentWithDataSource()
{
    if (!m_dataSource)
        return m_sections.isEmpty();
    if (m_dataSource->numberOfSectionsInTableView(this) != m_sections.size())
        return false;
    for (int s = 0; s < m_sections.size(); ++s)
        if (std::max(0, m_dataSource->numberOfRowsInSection(this, s)) != m_sections[s].rows)
            return false;
    return true;
}

// Moves each visible view, the selection and the open swipe to the rows the map gives them, then
// optionally animates rows from their old tops to their new ones.
void TableView::_afterModelChange(RowAnimation animation, const QHash<IndexPath, qreal> &oldTops, const PathMap &map)
{
    _cancelReorder();
    // Cells, selection and the open row follow their rows to their new places.
    QMap<IndexPath, QPointer<TableViewCell>> moved;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        // The map answers an invalid path for a row that no longer exists; its view goes back to
        // the pool.
        const IndexPath to = map(it.key());
        if (to.isValid() && it.value()) {
            moved.insert(to, it.value());
        } else {
            // A row taken away with the keyboard leaves it on the table, on no row.
            if (!m_rowFocus.isNoted())
                m_rowFocus.note(it.value(), IndexPath(-1, -1));
            _enqueueCell(it.value());
        }
    }
    m_visible = moved;
    // A selected row that was removed leaves no selection, without the delegate being told.
    if (m_selectedPath.isValid())
        m_selectedPath = map(m_selectedPath);
    if (m_openSwipePath.isValid()) {
        m_openSwipePath = map(m_openSwipePath);
        if (!m_openSwipePath.isValid())
            m_openSwipePath = IndexPath(-1, -1);
    }
    _setPressed(IndexPath(-1, -1));
    m_swiping = false;
    m_swipePath = IndexPath(-1, -1);

    Clock::cancel(m_displacementTween);
    m_displacementTween = 0;
    m_displacement.clear();
    m_displacementFactor = 0;
    // Each surviving row records how far it moved; the factor then runs from 1 to 0, laying the
    // table out on every tick.
    if (animation != RowAnimation::None && !Animations::isInstant()) {
        _ensureLayout();
        for (auto it = oldTops.cbegin(); it != oldTops.cend(); ++it) {
            const IndexPath to = map(it.key());
            if (!_isValidPath(to))
                continue;
            // The distance is old drawn top minus new top, so at factor 1 the row is drawn exactly
            // where it was.
            const qreal d = it.value() - m_rowTop[_globalRow(to)];
            if (d != 0)
                m_displacement.insert(to, d);
        }
        if (!m_displacement.isEmpty()) {
            m_displacementFactor = 1;
            // The last tick clears the displacements, so no residue stays on the rows.
            m_displacementTween = startTween(this, kTweenMs, [this](qreal u) {
                m_displacementFactor = 1 - u;
                if (u >= 1) {
                    m_displacement.clear();
                    m_displacementTween = 0;
                }
                layoutContent();
            });
        }
    }
    // Laid out at once with the displacement at full factor; without animation this is the final
    // layout.
    layoutContent();
    _clampOffset();
}

// Pulls the offset back after the content shrank, but not while a finger drags or the list still
// moves.
void TableView::_clampOffset()
{
    // A drag or fling is left alone; the scroll view settles the offset itself.
    if (isTracking() || isMoving())
        return;
    const QPointF offset = contentOffset();
    const qreal maxY = maximumContentOffset().y();
    if (offset.y() > maxY)
        setContentOffset(QPointF(offset.x(), maxY));
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    // A full reload is already pending and covers these rows too.
    if (m_needsReload) {
        layoutContent();
        return;
    }
    _ensureLayout();
    // A row reloaded in place may show another item now: the keyboard follows the item.
    _noteFocus([&indexPaths](IndexPath p) { return indexPaths.contains(p); });
    const QVector<int> before = _rowCounts();
    const auto oldTops = _snapshotVisibleTops();
    for (const IndexPath &path : indexPaths) {
        if (!_isValidPath(path))
            continue;
        const int g = _globalRow(path);
        // Heights are read again, and rows from here down will be laid out again.
        _loadRowHeight(g, path);
        _invalidateFrom(path.section, path.row);
        // The view goes back to the pool, so _tile asks the data source for a new cell for this
        // row.
        if (TableViewCell *cell = m_visible.take(path))
            _enqueueCell(cell);
    }
    if (m_rowFocus.isNoted())
        m_rowFocus.moveTo(RowFocus::placeAfterReload(m_rowFocus.path(), m_rowFocus.key(), before, _rowCounts(),
                                                     [this](IndexPath p) { return _keyOfRow(p); }));
    // The rows keep their paths, so the map is the identity.
    _afterModelChange(animation, oldTops, [](IndexPath p) { return p; });
}

void TableView::reloadSections(const QList<int> &sections, RowAnimation animation)
{
    if (m_needsReload) {
        layoutContent();
        return;
    }
    // A changed number of sections cannot be handled section by section, so everything is
    // reloaded.
    if (!m_dataSource || m_dataSource->numberOfSectionsInTableView(this) != m_sections.size()) {
        reloadData();
        return;
    }
    _ensureLayout();
    QList<int> sorted = sections;
    std::sort(sorted.begin(), sorted.end());
    // Duplicates are dropped, so a section is not reloaded twice.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    _noteFocus([&sorted](IndexPath p) { return sorted.contains(p.section); });
    const QVector<int> before = _rowCounts();
    const auto oldTops = _snapshotVisibleTops();
    QSet<int> reloaded;
    for (int s : std::as_const(sorted)) {
        if (s < 0 || s >= m_sections.size())
            continue;
        reloaded.insert(s);
        Section &section = m_sections[s];
        const int oldRows = section.rows;
        const int newRows = std::max(0, m_dataSource->numberOfRowsInSection(this, s));
        const auto at = section.firstRow;
        // The section's slice of every array is replaced by fresh entries. Example: a section at
        // global row 5 growing from 3 to 4 rows erases entries 5 to 7 and inserts 4, and later
        // sections start one row later.
        m_heights.erase(m_heights.begin() + at, m_heights.begin() + at + oldRows);
        m_rowEstimated.erase(m_rowEstimated.begin() + at, m_rowEstimated.begin() + at + oldRows);
        m_rowAutomatic.erase(m_rowAutomatic.begin() + at, m_rowAutomatic.begin() + at + oldRows);
        m_rowTop.erase(m_rowTop.begin() + at, m_rowTop.begin() + at + oldRows);
        m_heights.insert(m_heights.begin() + at, newRows, 0);
        m_rowEstimated.insert(m_rowEstimated.begin() + at, newRows, 0);
        m_rowAutomatic.insert(m_rowAutomatic.begin() + at, newRows, 0);
        m_rowTop.insert(m_rowTop.begin() + at, newRows, 0);
        section.rows = newRows;
        _rebuildFirstRows();
        _loadSectionInfo(s);
        for (int r = 0; r < newRows; ++r)
            _loadRowHeight(section.firstRow + r, IndexPath(s, r));
        // The section's header and footer are asked for again, since its titles or views may have
        // changed.
        if (auto views = m_sectionViews.find(s); views != m_sectionViews.end())
            views->headerAsked = views->footerAsked = false;
        _invalidateFrom(s, -1);
    }
    if (m_rowFocus.isNoted())
        m_rowFocus.moveTo(RowFocus::placeAfterReload(m_rowFocus.path(), m_rowFocus.key(), before, _rowCounts(),
                                                     [this](IndexPath p) { return _keyOfRow(p); }));
    // Rows of reloaded sections have no old counterpart, so their views are returned and new cells
    // are asked for; rows elsewhere keep their paths.
    _afterModelChange(animation, oldTops, [reloaded](IndexPath p) {
        return reloaded.contains(p.section) ? IndexPath(-1, -1) : p;
    });
}

// Paths name the rows' final places after insertion; an invalid one, or counts that disagree with
// the data source, turns into a full reload.
void TableView::insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    if (m_needsReload) {
        layoutContent();
        return;
    }
    _ensureLayout();
    const auto oldTops = _snapshotVisibleTops();
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    // Sorted ascending and without duplicates, so each path can be inserted at its final index in
    // turn.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Ascending, each insertion lands at its final place.
    for (const IndexPath &path : std::as_const(sorted)) {
        // A row may be inserted one past the last row of its section, that is, appended.
        if (path.section < 0 || path.section >= m_sections.size() || path.row < 0
            || path.row > m_sections[path.section].rows) {
            reloadData();
            return;
        }
        const int at = m_sections[path.section].firstRow + path.row;
        m_heights.insert(m_heights.begin() + at, 0);
        m_rowEstimated.insert(m_rowEstimated.begin() + at, 0);
        m_rowAutomatic.insert(m_rowAutomatic.begin() + at, 0);
        m_rowTop.insert(m_rowTop.begin() + at, 0);
        // The row count grows before the next path is checked, so a later insert in the same
        // section can land past the old end.
        ++m_sections[path.section].rows;
        _rebuildFirstRows();
        _invalidateFrom(path.section, -1);
    }
    // The data source must already count the new rows, or the table falls back to reading
    // everything again.
    if (!_consistentWithDataSource()) {
        reloadData();
        return;
    }
    // Heights are read only once every inserted row exists, so each path is asked of the data
    // source with its final meaning.
    for (const IndexPath &path : std::as_const(sorted))
        _loadRowHeight(_globalRow(path), path);
    // An old row moves down once for each inserted row at or before its running new place.
    // Example: old row 1 with inserts at 1 and 2 becomes 2, then 3.
    _afterModelChange(animation, oldTops, [sorted](IndexPath p) {
        int row = p.row;
        for (const IndexPath &inserted : sorted)
            if (inserted.section == p.section && inserted.row <= row)
                ++row;
        return IndexPath(p.section, row);
    });
}

// Paths name rows as they are before the deletion; any invalid path, or counts that disagree with
// the data source, turns into a full reload.
void TableView::deleteRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation)
{
    if (m_needsReload) {
        layoutContent();
        return;
    }
    _ensureLayout();
    const auto oldTops = _snapshotVisibleTops();
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // All paths are checked before anything changes, so an invalid one leaves the table untouched
    // before the reload.
    for (const IndexPath &path : std::as_const(sorted)) {
        if (!_isValidPath(path)) {
            reloadData();
            return;
        }
    }
    // Descending, so that earlier rows keep their places while later ones go.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        const IndexPath path = *it;
        if (TableViewCell *cell = m_visible.take(path)) {
            // A row taken away with the keyboard leaves it on the table, on no row.
            if (!m_rowFocus.isNoted())
                m_rowFocus.note(cell, IndexPath(-1, -1));
            _enqueueCell(cell);
        }
        // The index is computed before the row count drops, so it still names this row.
        const int at = _globalRow(path);
        m_heights.erase(m_heights.begin() + at);
        m_rowEstimated.erase(m_rowEstimated.begin() + at);
        m_rowAutomatic.erase(m_rowAutomatic.begin() + at);
        m_rowTop.erase(m_rowTop.begin() + at);
        --m_sections[path.section].rows;
        _rebuildFirstRows();
        _invalidateFrom(path.section, -1);
    }
    if (!_consistentWithDataSource()) {
        reloadData();
        return;
    }
    // Deleted rows vanish; every other row moves up once for each deleted row before it in its
    // section. Example: deleting rows 1 and 3 sends old row 4 to row 2.
    _afterModelChange(animation, oldTops, [sorted](IndexPath p) {
        if (std::binary_search(sorted.cbegin(), sorted.cend(), p))
            return IndexPath(-1, -1);
        int row = p.row;
        for (const IndexPath &deleted : sorted)
            if (deleted.section == p.section && deleted.row < p.row)
                --row;
        return IndexPath(p.section, row);
    });
}

// --- TableView: selection -----------------------------------------------------------------------------------------

void TableView::_setPressed(IndexPath path)
{
    // Moves the press highlight from the old row to the new one; an invalid path just clears it.
    if (path == m_pressedPath)
        return;
    if (TableViewCell *old = m_visible.value(m_pressedPath))
        old->setHighlighted(false);
    m_pressedPath = path;
    if (TableViewCell *cell = m_visible.value(path))
        cell->setHighlighted(true);
}

// A tap or key selects a row: the delegate hears of the old row's deselection before the new row's
// selection.
void TableView::_selectByUser(IndexPath path)
{
    // The old path is cleared before the delegate is called, so the delegate already sees the new
    // state when it asks.
    if (m_selectedPath.isValid() && m_selectedPath != path) {
        const IndexPath old = m_selectedPath;
        m_selectedPath = IndexPath(-1, -1);
        if (TableViewCell *cell = m_visible.value(old))
            cell->setSelected(false);
        if (m_tableDelegate)
            m_tableDelegate->didDeselectRowAtIndexPath(this, old);
    }
    // The highlight turns off as the selection turns on, so the row stays lit without a flicker.
    m_selectedPath = path;
    if (TableViewCell *cell = m_visible.value(path)) {
        cell->setSelected(true);
        cell->setHighlighted(false);
    }
    if (m_tableDelegate)
        m_tableDelegate->didSelectRowAtIndexPath(this, path);
}

// Selection made by code tells the delegate nothing, and does nothing when selection is off or the
// path is invalid.
void TableView::selectRowAtIndexPath(IndexPath path, bool animated, ScrollPosition position)
{
    _ensureLayout();
    // Layout is ensured first, so a path the data source just added is already valid.
    if (!_isValidPath(path) || !m_allowsSelection)
        return;
    if (m_selectedPath.isValid() && m_selectedPath != path)
        if (TableViewCell *cell = m_visible.value(m_selectedPath))
            cell->setSelected(false);
    m_selectedPath = path;
    if (TableViewCell *cell = m_visible.value(path))
        cell->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(path, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated)
{
    // The recorded selection is cleared only when it is this row; the view is unlit in any case.
    if (path == m_selectedPath)
        m_selectedPath = IndexPath(-1, -1);
    if (TableViewCell *cell = m_visible.value(path))
        cell->setSelected(false, animated);
}

// The keyboard's or screen reader's way to select a row; the delegate may refuse through
// shouldHighlightRowAtIndexPath.
void TableView::_activateCell(TableViewCell *cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (!path.isValid() || !m_allowsSelection || m_editing)
        return;
    // The same question a touch asks before highlighting, so a refused row cannot be selected by
    // key either.
    if (m_tableDelegate && !m_tableDelegate->shouldHighlightRowAtIndexPath(this, path))
        return;
    _selectByUser(path);
}

// A press of the screen reader: what a tap on the row does, held-back touch or not.
void TableView::_pressCell(TableViewCell *cell)
{
    // A touch still being held back is dropped, so it cannot highlight the row after the press.
    _cancelHeldTouch();
    // A tap while a row shows its delete button only closes it.
    if (m_openSwipePath.isValid()) {
        _closeSwipe(true);
        return;
    }
    if (m_reordering || m_swiping)
        return;
    _activateCell(cell);
}

// Starts a touch at a content point: resets the touch state, closes an open swipe, and records the
// row that may be swiped, highlighted and later selected.
void TableView::contentPressed(QPointF point)
{
    _cancelHeldTouch();
    m_pressConsumed = false;
    m_swiping = false;
    m_swipePath = IndexPath(-1, -1);
    // Stored in view coordinates, so the distance the finger moves is measured on screen, not in
    // content.
    m_pressViewPos = point - contentOffset();
    // A touch while a row shows its delete button only closes it.
    if (m_openSwipePath.isValid()) {
        _closeSwipe(true);
        m_pressConsumed = true;
        return;
    }
    if (m_reordering)
        return;
    const IndexPath path = indexPathForRowAtPoint(point);
    if (!path.isValid())
        return;
    // A row can be swiped even when selection is off, but not in editing mode.
    if (!m_editing && _canSwipe(path))
        m_swipePath = path;
    // Neither highlight nor selection happens when selection is off or in editing mode.
    if (!m_allowsSelection || m_editing)
        return;
    // Without a hold-back the row lights at once; with one, it lights only after
    // contentTouchDelayMs, so a drag that starts on a row does not flash it.
    if (!delaysContentTouches()) {
        _beginTouchOnRow(path);
        return;
    }
    m_touchPath = path;
    // The held-back touch runs later on the path recorded here; a scroll, a move beyond the slop
    // or a release cancels or runs it sooner.
    m_touchDelayHandle = Clock::schedule(contentTouchDelayMs, this, [this] {
        m_touchDelayHandle = 0;
        _beginTouchOnRow(m_touchPath);
    });
}

// The touch reaches the row: the delegate is asked whether it highlights (a screen may act on the touch there).
void TableView::_beginTouchOnRow(IndexPath path)
{
    // The path is checked again, since the table may have changed between the press and now.
    if (!_isValidPath(path) || !m_allowsSelection || m_editing)
        return;
    // A row the delegate does not highlight consumes the touch: the release that follows selects
    // nothing.
    if (m_tableDelegate && !m_tableDelegate->shouldHighlightRowAtIndexPath(this, path)) {
        m_pressConsumed = true;
        return;
    }
    // The delegate may have changed the table while it was asked.
    if (!_isValidPath(path))
        return;
    _setPressed(path);
}

void TableView::_cancelHeldTouch()
{
    Clock::cancel(m_touchDelayHandle);
    m_touchDelayHandle = 0;
}

void TableView::contentReleased(QPointF point)
{
    // A release after a swipe only settles the row open or closed, never selecting it.
    if (m_swiping) {
        _cancelHeldTouch();
        _finishSwipe();
        return;
    }
    m_swipePath = IndexPath(-1, -1);
    // A tap quicker than the hold-back: the row gets the touch now, then its release.
    if (m_touchDelayHandle) {
        _cancelHeldTouch();
        // The delegate's answer may delete the table; the guard stops the method from touching it
        // afterwards.
        QPointer<TableView> self(this);
        _beginTouchOnRow(m_touchPath);
        if (!self)
            return;
    }
    const IndexPath pressed = m_pressedPath;
    // No pressed row, or one consumed by the delegate or by a finger that moved, only clears the
    // highlight.
    if (!pressed.isValid() || m_pressConsumed) {
        _setPressed(IndexPath(-1, -1));
        return;
    }
    // A finger released over another row, or none, selects nothing.
    if (indexPathForRowAtPoint(point) != pressed) {
        _setPressed(IndexPath(-1, -1));
        return;
    }
    // The highlight turns into the selection without a flicker.
    m_pressedPath = IndexPath(-1, -1);
    _selectByUser(pressed);
}

// A cancelled touch ends a swipe as a release would, and clears the press.
void TableView::contentTouchCancelled()
{
    _cancelHeldTouch();
    if (m_swiping)
        _finishSwipe();
    m_swipePath = IndexPath(-1, -1);
    _setPressed(IndexPath(-1, -1));
}

// --- TableView: swipe to delete -----------------------------------------------------------------------------------

bool TableView::_canSwipe(IndexPath path)
{
    // A row swipes only when the data source lets it be edited and its editing style is Delete,
    // which is also the style assumed without a delegate.
    if (!m_dataSource || !m_dataSource->canEditRowAtIndexPath(this, path))
        return false;
    const auto style = m_tableDelegate ? m_tableDelegate->editingStyleForRowAtIndexPath(this, path)
                                       : TableViewCell::EditingStyle::Delete;
    return style == TableViewCell::EditingStyle::Delete;
}

// At least 74 points, widened for a long title: text 60 wide gives 90.
qreal TableView::_deleteButtonWidth(TableViewCell *cell) const
{
    if (!cell || !cell->m_deleteButton)
        return 74;
    // The width is measured from the button's current text, so the title must be set before this
    // is asked.
    return std::max(74, cell->m_deleteButton->fontMetrics().horizontalAdvance(cell->m_deleteButton->text()) + 30);
}

void TableView::_setSwipeOffset(TableViewCell *cell, qreal offset, bool animated)
{
    if (!cell)
        return;
    // The button is made the first time the row opens; later swipes reuse it.
    if (offset < 0 && !cell->m_deleteButton) {
        auto *button = new DeleteButton(cell);
        button->setObjectName(QStringLiteral("deleteConfirmationButton"));
        button->setFont(Fonts::system(16));
        button->setFocusPolicy(Qt::TabFocus);
        QPointer<TableViewCell> guard(cell);
        connect(button, &QPushButton::clicked, this, [this, guard] {
            if (guard)
                _commitDeleteForCell(guard);
        });
        cell->m_deleteButton = button;
    }
    // The title is read from the delegate each time the row opens, falling back on the default
    // title when empty.
    if (offset < 0) {
        const IndexPath path = indexPathForCell(cell);
        QString title = m_tableDelegate && path.isValid()
                            ? m_tableDelegate->titleForDeleteConfirmationButtonForRowAtIndexPath(this, path)
                            : QStringLiteral("删除");
        if (title.isEmpty())
            title = QStringLiteral("删除");
        cell->m_deleteButton->setText(title);
        cell->m_deleteButton->setAccessibleName(title);
    }
    // A new swipe target replaces any running slide.
    Clock::cancel(cell->m_swipeTween);
    cell->m_swipeTween = 0;
    if (!animated) {
        cell->m_swipeOffset = offset;
        cell->_layoutParts();
        return;
    }
    const qreal from = cell->m_swipeOffset;
    // The slide stops applying when the view moves to another row, since _enqueueCell raises the
    // generation.
    const quint64 generation = cell->m_generation;
    QPointer<TableViewCell> guard(cell);
    cell->m_swipeTween = startTween(cell, kTweenMs, [guard, from, offset, generation](qreal u) {
        if (!guard || guard->m_generation != generation)
            return;
        guard->m_swipeOffset = from + (offset - from) * u;
        guard->_layoutParts();
    });
}

void TableView::_closeSwipe(bool animated)
{
    // Nothing is open; no row is touched.
    if (!m_openSwipePath.isValid())
        return;
    TableViewCell *cell = m_visible.value(m_openSwipePath);
    m_openSwipePath = IndexPath(-1, -1);
    _setSwipeOffset(cell, 0, animated);
}

void TableView::mouseMoveEvent(QMouseEvent *event)
{
    ScrollView::mouseMoveEvent(event);
    // Only a drag with the left button can cancel a press or move a row.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The distance from the press point, in view coordinates, so the content scrolling under the
    // finger does not count.
    const QPointF d = event->position() - m_pressViewPos;
    // A finger that wanders off its place is no tap (a vertical drag is the list's, and ends the touch anyway).
    if ((m_pressedPath.isValid() || m_touchDelayHandle)
        && (std::abs(d.x()) >= kSwipeSlop || std::abs(d.y()) >= kSwipeSlop)) {
        _cancelHeldTouch();
        _setPressed(IndexPath(-1, -1));
        m_pressConsumed = true;
    }
    if (!m_swipePath.isValid())
        return;
    // The swiped row's view may have left with a reload or a scroll; the swipe then ends.
    TableViewCell *cell = m_visible.value(m_swipePath);
    if (!cell) {
        m_swipePath = IndexPath(-1, -1);
        return;
    }
    if (!m_swiping) {
        // A swipe starts only after 10 points sideways, and only when the finger moves more
        // sideways than up or down; otherwise the vertical drag belongs to the list.
        if (std::abs(d.x()) < kSwipeSlop || std::abs(d.x()) < std::abs(d.y()))
            return;
        // A rightward start on a closed row is no swipe; the path is dropped for the rest of this
        // touch.
        if (d.x() > 0) {
            m_swipePath = IndexPath(-1, -1);   // a closed row does not move right
            return;
        }
        // From here on the row follows the finger sideways and the list stays where it is.
        m_swiping = true;
        _setPressed(IndexPath(-1, -1));
        // The 10-point slop is added back, so the row starts following from where it is instead of
        // jumping. Example: at d.x = -10 the offset equals the row's current offset.
        m_swipeStartOffset = cell->m_swipeOffset + kSwipeSlop;
        m_scrollWasEnabled = isScrollEnabled();
        // Scrolling is turned off while the row follows the finger, and restored from
        // m_scrollWasEnabled when the swipe ends.
        setScrollEnabled(false);
        _setSwipeOffset(cell, std::min<qreal>(0, cell->m_swipeOffset), false);
    }
    const qreal full = _deleteButtonWidth(cell);
    qreal offset = std::min<qreal>(0, m_swipeStartOffset + d.x());
    // Rubber band past the button: with full 74 and a raw offset of -100, the row goes to -74 +
    // (-26 × 0.5) = -87.
    if (offset < -full)
        offset = -full + (offset + full) * 0.5;   // past the button the row follows at half speed
    _setSwipeOffset(cell, offset, false);
}

// Settles a released swipe: past half the button's width it opens fully, otherwise it closes.
void TableView::_finishSwipe()
{
    m_swiping = false;
    setScrollEnabled(m_scrollWasEnabled);
    const IndexPath path = m_swipePath;
    m_swipePath = IndexPath(-1, -1);
    TableViewCell *cell = m_visible.value(path);
    if (!cell)
        return;
    const qreal full = _deleteButtonWidth(cell);
    // Example: with a 74-wide button, -40 is past -37 and opens to -74, while -30 closes back to
    // 0.
    if (cell->m_swipeOffset < -full / 2) {
        m_openSwipePath = path;
        _setSwipeOffset(cell, -full, true);
    } else {
        _setSwipeOffset(cell, 0, true);
    }
}

// The editing mode's delete control opens its row like a swipe; any other open row closes first.
void TableView::_showDeleteButtonForCell(TableViewCell *cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (!path.isValid())
        return;
    // Only one row shows its delete button at a time.
    if (m_openSwipePath.isValid() && m_openSwipePath != path)
        _closeSwipe(true);
    m_openSwipePath = path;
    // A tiny negative offset makes the button, with its title, before its width is measured for
    // the full slide.
    _setSwipeOffset(cell, -1, false);   // makes the button, so that its width is known
    _setSwipeOffset(cell, -_deleteButtonWidth(cell), true);
}

void TableView::_commitDeleteForCell(TableViewCell *cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (!path.isValid() || path != m_openSwipePath)
        return;
    // Closed before the data source hears of it, so that a second tap finds nothing to commit.
    m_openSwipePath = IndexPath(-1, -1);
    _setSwipeOffset(cell, 0, true);
    // The data source removes the row itself, typically by deleting it from its data and calling
    // deleteRowsAtIndexPaths.
    if (m_dataSource)
        m_dataSource->commitEditingStyle(this, TableViewCell::EditingStyle::Delete, path);
}

// --- TableView: editing mode --------------------------------------------------------------------------------------

void TableView::setEditing(bool editing, bool animated)
{
    // Turning editing on or off twice in a row does nothing the second time.
    if (editing == m_editing)
        return;
    // A carried row is dropped where it is, as if released.
    if (m_reordering)
        _endReorder();
    // An open delete button closes at once, without animation.
    _closeSwipe(false);
    _setPressed(IndexPath(-1, -1));
    m_editing = editing;
    // Only visible views are updated here; views made later get their controls in _configureCell.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value())
            _updateEditingParts(it.value(), it.key(), animated);
    layoutContent();
}

// Decides which controls a row shows in editing mode, makes them on first need, names them and
// slides the content.
void TableView::_updateEditingParts(TableViewCell *cell, IndexPath path, bool animated)
{
    bool showsDelete = false, showsReorder = false;
    // Outside editing mode, or without a data source, no controls show.
    if (m_editing && m_dataSource) {
        showsDelete = _canSwipe(path);
        showsReorder = m_dataSource->canMoveRowAtIndexPath(this, path);
    }
    cell->m_editing = m_editing;
    cell->m_showsDeleteControl = showsDelete;
    cell->m_showsReorderControl = showsReorder;
    // Controls are kept once made; _layoutParts only shows or hides them.
    if (showsDelete && !cell->m_deleteControl) {
        auto *control = new DeleteControl(cell);
        QPointer<TableViewCell> guard(cell);
        connect(control, &QAbstractButton::clicked, this, [this, guard] {
            if (guard)
                _showDeleteButtonForCell(guard);
        });
        cell->m_deleteControl = control;
    }
    // The reorder handle forwards its drags to the table through the view's parents.
    if (showsReorder && !cell->m_reorderControl)
        cell->m_reorderControl = new ReorderControl(cell, cell);
    // The controls' names start with fixed words followed by the row's own name; trimming drops
    // the space when the row has none.
    if (cell->m_deleteControl || cell->m_reorderControl) {
        // The controls are named after the row they act on.
        const QString name = cell->_rowAccessibleName();
        if (cell->m_deleteControl)
            cell->m_deleteControl->setAccessibleName(QStringLiteral("删除 %1").arg(name).trimmed());
        if (cell->m_reorderControl)
            cell->m_reorderControl->setAccessibleName(QStringLiteral("移动 %1").arg(name).trimmed());
    }
    cell->m_partsDirty = true;

    // The content slides right by 38 only for rows that show the delete control.
    const qreal target = showsDelete ? kEditingShift : 0;
    Clock::cancel(cell->m_editTween);
    cell->m_editTween = 0;
    if (!animated || target == cell->m_editShift) {
        cell->m_editShift = target;   // laid out as the cell is placed
        return;
    }
    // The slide starts from the current shift, so toggling quickly reverses smoothly.
    const qreal from = cell->m_editShift;
    const quint64 generation = cell->m_generation;
    QPointer<TableViewCell> guard(cell);
    cell->m_editTween = startTween(cell, kTweenMs, [guard, from, target, generation](qreal u) {
        if (guard && guard->m_generation == generation)
            guard->_setEditShift(from + (target - from) * u);
    });
}

// Starts carrying a row from its handle: only in editing mode, for a visible row, and when no row
// is already carried.
void TableView::_beginReorder(TableViewCell *cell, QPointF globalPos)
{
    const IndexPath path = indexPathForCell(cell);
    // A second handle pressed while a row is carried is ignored.
    if (!m_editing || !path.isValid() || m_reordering)
        return;
    _closeSwipe(false);
    _setPressed(IndexPath(-1, -1));
    m_reordering = true;
    m_reorderFrom = path;
    m_reorderCell = cell;
    // The list holds still while a row is carried.
    m_scrollWasEnabled = isScrollEnabled();
    setScrollEnabled(false);
    // The starting global Y and row top let _reorderTo follow the pointer with no jump.
    m_reorderStartGlobalY = globalPos.y();
    m_reorderStartTop = m_reorderTop = rectForRowAtIndexPath(path).top();
    cell->raise();
}

// The carried row's target is the count of other rows in its section whose middle, measured with
// the carried row taken out, lies above the carried row's centre.
int TableView::_reorderTarget() const
{
    const Section &section = m_sections[m_reorderFrom.section];
    const int from = m_reorderFrom.row;
    const qreal moving = m_heights[section.firstRow + from];
    const qreal centre = m_reorderTop + moving / 2;
    int target = 0;
    for (int r = 0; r < section.rows; ++r) {
        if (r == from)
            continue;
        const int g = section.firstRow + r;
        // Where the row's middle is once the carried row has left its place.
        const qreal middle = m_rowTop[g] + m_heights[g] / 2 - (r > from ? moving : 0);
        // Example: rows 44 high, carrying row 0 with its top moved to 20, its centre is 42. Row
        // 1's middle is 44 + 22 - 44 = 22, below 42, so it counts; row 2's is 66, so the target is
        // 1.
        if (middle < centre)
            ++target;
    }
    return target;
}

// Stops carrying without moving anything; the next layout puts every row back at its own top.
void TableView::_cancelReorder()
{
    if (!m_reordering)
        return;
    m_reordering = false;
    m_reorderCell = nullptr;
    setScrollEnabled(m_scrollWasEnabled);
}

// Moves the carried row with the pointer, kept within its own section.
void TableView::_reorderTo(QPointF globalPos)
{
    if (!m_reordering || !m_reorderCell)
        return;
    _ensureLayout();
    if (!_isValidPath(m_reorderFrom)) {
        _cancelReorder();
        return;
    }
    const Section &section = m_sections[m_reorderFrom.section];
    // A reorder never leaves its section: the carried row stays between the section's first and
    // last rows.
    const int first = section.firstRow, last = section.firstRow + section.rows - 1;
    const qreal moving = m_heights[first + m_reorderFrom.row];
    const qreal lo = m_rowTop[first], hi = m_rowTop[last] + m_heights[last] - moving;
    // Example: a section from 100 to 232 with a 44-high carried row allows tops from 100 to 188.
    m_reorderTop = std::clamp(m_reorderStartTop + globalPos.y() - m_reorderStartGlobalY, lo, std::max(lo, hi));
    _applyReorderPositions();
}

// The rows between the carried row's old place and its target move by its height to open a gap.
// Example: carrying row 0 to target 2 lifts rows 1 and 2 by 44.
void TableView::_applyReorderPositions()
{
    if (!m_reordering || !m_reorderCell)
        return;
    const Section &section = m_sections[m_reorderFrom.section];
    const int from = m_reorderFrom.row;
    const int target = _reorderTarget();
    const qreal moving = m_heights[section.firstRow + from];
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        TableViewCell *cell = it.value();
        if (!cell || cell == m_reorderCell || it.key().section != m_reorderFrom.section)
            continue;
        const int r = it.key().row;
        qreal top = m_rowTop[section.firstRow + r];
        // Rows below the old place and up to the target move up; rows from the target to just
        // above the old place move down.
        if (r > from && r <= target)
            top -= moving;
        else if (r < from && r >= target)
            top += moving;
        cell->move(0, int(std::lround(top)));
    }
    // The carried row is drawn at the pointer's position, above its neighbours.
    m_reorderCell->move(0, int(std::lround(m_reorderTop)));
    m_reorderCell->raise();
}

// Drops a carried row at its target: the arrays and visible views are reordered, and the data
// source is told.
void TableView::_endReorder()
{
    if (!m_reordering)
        return;
    _ensureLayout();
    // The row may have gone meanwhile; the carry is dropped and rows go back to their places.
    if (!_isValidPath(m_reorderFrom)) {
        _cancelReorder();
        layoutContent();
        return;
    }
    const IndexPath from = m_reorderFrom;
    const IndexPath to(from.section, _reorderTarget());
    // The target is computed before the carry ends, while the position that decides it still
    // counts.
    m_reordering = false;
    m_reorderCell = nullptr;
    setScrollEnabled(m_scrollWasEnabled);
    if (from != to && _isValidPath(from) && _isValidPath(to)) {
        const int base = m_sections[from.section].firstRow;
        // std::rotate moves one entry to its target and shifts the entries in between. Example:
        // from row 1 to row 3 turns the order 1, 2, 3 into 2, 3, 1.
        auto rotate = [&](auto &v) {
            auto a = v.begin() + base + from.row, b = v.begin() + base + to.row;
            if (from.row < to.row)
                std::rotate(a, a + 1, b + 1);
            else
                std::rotate(b, a, a + 1);
        };
        rotate(m_heights);
        rotate(m_rowEstimated);
        rotate(m_rowAutomatic);
        // Tops are not rotated; they are recomputed from the first row that moved.
        _invalidateFrom(from.section, std::min(from.row, to.row));
        // The carried row goes to its target; the rows it passed shift by one towards its old
        // place.
        const auto map = [from, to](IndexPath p) {
            if (p.section != from.section)
                return p;
            if (p.row == from.row)
                return to;
            if (from.row < to.row && p.row > from.row && p.row <= to.row)
                return IndexPath(p.section, p.row - 1);
            if (to.row < from.row && p.row >= to.row && p.row < from.row)
                return IndexPath(p.section, p.row + 1);
            return p;
        };
        QMap<IndexPath, QPointer<TableViewCell>> moved;
        for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
            moved.insert(map(it.key()), it.value());
        m_visible = moved;
        if (m_selectedPath.isValid())
            m_selectedPath = map(m_selectedPath);
        // The data source hears of the move after the table has already reordered its views, so
        // the row does not jump back.
        if (m_dataSource)
            m_dataSource->moveRowAtIndexPath(this, from, to);
    }
    // The dropped row and its neighbours settle at their new tops.
    layoutContent();
}
