/*
 * Renders one calendar day as a collection cell: a title label with the day number or a replacing
 * title, an optional subtitle label and image, a background shape painted by a backdrop widget
 * under the labels, and an event dot painted by a separate canvas widget. Most setters only store
 * fields. A resize or a subtitle change posts one coalesced LayoutRequest, whose layout runs
 * configureCell; configureCell derives text, geometry, visibility and colours and writes only what
 * differs. Colours come from valid per-date preferred colours first, then from the calendar
 * appearance's state dictionaries. The destructor detaches both layers from their host widgets.
 */
#include "schedule/calendar/QDCalendarCell.h"

#include "platform/imageview.h"
#include "platform/labels.h"
#include "schedule/calendar/QDCalendar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace {

// The brand colour: today's number, whatever the appearance says.
const QColor kTodayTitleColor(246, 98, 72);
// The fill of a closed day that is not selected.
const QColor kClosedDayColor = QColor::fromRgbF(0.969f, 0.969f, 0.969f);

// Reads the label's current text colour from the WindowText palette role, so setLabelColor can
// skip writes that change nothing.
QColor labelColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// A missing colour draws the label in its default dark text.
void setLabelColor(QLabel *label, const QColor &color)
{
    // An invalid colour falls back to black. An equal colour returns early, which avoids a
    // Labels::setTextColour call on every layout pass.
    const QColor shown = color.isValid() ? color : QColor(Qt::black);
    if (labelColor(label) == shown)
        return;
    Labels::setTextColour(label, shown);
}

bool sameColor(const QColor &a, const QColor &b)
{
    // Two invalid colours count as equal, and an invalid colour never equals a valid one; only two
    // valid colours compare by value. Layer colours are checked with this before writing, so an
    // unset fill or stroke is not rewritten on each layout.
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}

} // namespace

// Draws the background layer in the content view, under the labels.
class QDCalendarBackdrop : public QWidget
{
public:
    QDCalendarBackdrop(QDCalendarCell *cell, QWidget *parent)
        : QWidget(parent)
        , m_cell(cell)
    {
        // Clicks pass through to the cell beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The backdrop is sized to the content view in _setBounds, and the layer's frame starts at
        // (0,0), so the shape lines up with the widget.
        m_cell->backgroundLayer()->render(&painter);
    }

private:
    QDCalendarCell *m_cell;
};

// Draws the event dot where it shows. The dot hangs below the cell, which a child widget cannot paint outside, so
// it is drawn by a widget of its own beside the cell (over the cells of the next row) that follows the cell.
class QDCalendarDotCanvas : public QWidget
{
public:
    QDCalendarDotCanvas(QDCalendarCell *cell, QWidget *parent)
        : QWidget(parent)
        , m_cell(cell)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // When hosted by the cell's parent, the canvas watches that parent for new children so
        // that later cells cannot cover the dot.
        if (parent && parent != cell)
            parent->installEventFilter(this);
    }

    // Where the dot's box lies in the content view's coordinates.
    QPointF origin;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // origin is the canvas's top-left in content-view coordinates, so this shift brings the
        // layer into the small widget. For example, with origin (19,51) the layer point (20,52)
        // paints at (1,1).
        painter.translate(-origin);
        m_cell->eventLayer()->render(&painter);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Cells made after this one stack above it; the dot stays on top of them.
        if (watched == parentWidget() && event->type() == QEvent::ChildAdded &&
            static_cast<QChildEvent *>(event)->child() != this && isVisible())
            raise();
        // Never consumes the event, so the parent still receives it.
        return false;
    }

private:
    QDCalendarCell *m_cell;
};

QDCalendarCell::QDCalendarCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_backgroundLayer(ShapeLayer::create())
    , m_eventLayer(ShapeLayer::create())
{
    // The cell does not clip what it draws: the event dot hangs below it.
    m_backdrop = new QDCalendarBackdrop(this, contentView());
    // Starts hidden with a transparent fill and an invalid (no) stroke; configureCell shows the
    // shape only for days that need it.
    m_backgroundLayer->setFillColor(QColor(Qt::transparent));
    m_backgroundLayer->setStrokeColor(QColor());
    m_backgroundLayer->setHidden(true);
    // Links the layer to the backdrop whose paintEvent renders it.
    m_backgroundLayer->setHost(m_backdrop);

    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    setLabelColor(m_titleLabel, QColor(Qt::black));
    m_subtitleLabel = new QLabel(contentView());
    m_subtitleLabel->setTextFormat(Qt::PlainText);
    m_subtitleLabel->setAlignment(Qt::AlignCenter);
    setLabelColor(m_subtitleLabel, QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3));
    // Hidden until configureCell sees a non-null subtitle.
    m_subtitleLabel->hide();

    m_eventLayer->setFillColor(QColor(Qt::cyan));
    // No host yet: _placeDotCanvas hosts this layer on the canvas the first time the dot shows.
    m_eventLayer->setHidden(true);

    m_imageView = new ImageView(contentView());
    m_imageView->setContentMode(ImageView::ContentMode::Bottom);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->hide();
    // The labels, like the image view, let clicks through to the cell.
    for (QWidget *label : {static_cast<QWidget *>(m_titleLabel), static_cast<QWidget *>(m_subtitleLabel)})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lowering after the labels and image view exist puts the backdrop beneath them; otherwise the
    // shape would paint over the day number.
    m_backdrop->lower();
}

QDCalendarCell::~QDCalendarCell()
{
    // Detaches both layers from their hosts before the host widgets go. The canvas may be parented
    // to the grid rather than the cell, so it is deleted explicitly; a null QPointer makes this a
    // no-op.
    m_backgroundLayer->setHost(nullptr);
    m_eventLayer->setHost(nullptr);
    delete m_dotCanvas;
}

QDCalendarAppearance *QDCalendarCell::appearance() const
{
    // Once the calendar is destroyed the QPointer reads null, so no appearance is reported even
    // though m_appearance still holds the old pointer.
    return m_calendar ? m_appearance : nullptr;
}

void QDCalendarCell::setCalendar(QDCalendar *calendar)
{
    if (calendar == m_calendar)
        return;
    m_calendar = calendar;
    QDCalendarAppearance *appearance = calendar ? calendar->appearance() : nullptr;
    // A different calendar that shares the same appearance keeps the current fonts and colours;
    // only a new appearance reapplies them.
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    invalidateTitleFont();
    invalidateSubtitleFont();
    invalidateTitleTextColor();
    invalidateSubtitleTextColor();
    invalidateEventColors();
}

void QDCalendarCell::setSubtitle(const QString &subtitle)
{
    // An empty text and none are equal to QString, yet only the empty text shows a subtitle line.
    if (m_subtitle.isNull() == subtitle.isNull() && m_subtitle == subtitle)
        return;
    // Labels move only when the subtitle turns to or from empty text. For example, old "" and new
    // "Busy" sets the flag because the old text is empty, while "Busy" to "Full" leaves it false
    // and posts no layout.
    m_needsAdjustingViewFrame = m_subtitle.isEmpty() || subtitle.isEmpty();
    m_subtitle = subtitle;
    if (m_needsAdjustingViewFrame)
        setNeedsLayout();
}

// --- Colours -------------------------------------------------------------------------------------------------------

bool QDCalendarCell::isWeekend() const
{
    const int weekday = QDCalendar::weekdayOfDate(m_date);
    return weekday == 1 || weekday == 7;
}

QColor QDCalendarCell::colorForCurrentStateInDictionary(const QDCalendarColors &dictionary) const
{
    // When unselected, the first matching state that has an entry wins, in the order confirmed,
    // unconfirmed, placeholder, weekend; otherwise Normal is used. For example, a confirmed
    // weekend day whose dictionary lacks Confirm gets the Weekend colour.
    if (!isCellSelected()) {
        if (m_dateIsconfirm && dictionary.contains(QDCalendarCellStateConfirm))
            return dictionary.value(QDCalendarCellStateConfirm);
        if (m_dateIsUnconfirmed && dictionary.contains(QDCalendarCellStateUnconfirmed))
            return dictionary.value(QDCalendarCellStateUnconfirmed);
        if (m_dateIsPlaceholder && dictionary.contains(QDCalendarCellStatePlaceholder))
            return dictionary.value(QDCalendarCellStatePlaceholder);
        if (isWeekend() && dictionary.contains(QDCalendarCellStateWeekend))
            return dictionary.value(QDCalendarCellStateWeekend);
        return dictionary.value(QDCalendarCellStateNormal);
    }
    // A day with both kinds of booking takes the confirmed colours.
    if (m_dateIsconfirm)
        return dictionary.value(QDCalendarCellStateConfirmSelected, dictionary.value(QDCalendarCellStateSelected));
    // Reached only when the day is not confirmed. A selected unconfirmed day falls back to the
    // plain Selected entry when UnconfirmedSelected is absent.
    if (m_dateIsUnconfirmed)
        return dictionary.value(QDCalendarCellStateUnconfirmedSelected, dictionary.value(QDCalendarCellStateSelected));
    return dictionary.value(QDCalendarCellStateSelected);
}

QColor QDCalendarCell::colorForTitleLabel() const
{
    // Today's number is the brand colour unless the grid has the day selected or the day is booked.
    if (m_date.isValid() && m_calendar && m_date == m_calendar->today() && !isSelected() && !m_dateIsUnconfirmed &&
        !m_dateIsconfirm)
        return kTodayTitleColor;
    // The today test above uses the grid's isSelected only, so a today marked only through
    // dateIsSelected still shows the brand colour. Otherwise the state colour applies, replaced by
    // the per-date default or selection colour when that colour is valid.
    const QDCalendarAppearance *look = appearance();
    const QColor state = look ? colorForCurrentStateInDictionary(look->titleColors()) : QColor();
    if (!isCellSelected())
        return m_preferedTitleDefaultColor.isValid() ? m_preferedTitleDefaultColor : state;
    return m_preferedTitleSelectionColor.isValid() ? m_preferedTitleSelectionColor : state;
}

QColor QDCalendarCell::colorForSubtitleLabel() const
{
    const QDCalendarAppearance *look = appearance();
    const QColor state = look ? colorForCurrentStateInDictionary(look->subtitleColors()) : QColor();
    if (!isCellSelected())
        return m_preferedSubtitleDefaultColor.isValid() ? m_preferedSubtitleDefaultColor : state;
    return m_preferedSubtitleSelectionColor.isValid() ? m_preferedSubtitleSelectionColor : state;
}

QColor QDCalendarCell::colorForBackgroundLayer() const
{
    const QDCalendarAppearance *look = appearance();
    const QColor state = look ? colorForCurrentStateInDictionary(look->backgroundColors()) : QColor();
    // The background has no per-date default: unselected days always take the state colour, and
    // only the selected colour can be overridden.
    if (!isCellSelected())
        return state;
    return m_preferedSelectionColor.isValid() ? m_preferedSelectionColor : state;
}

QColor QDCalendarCell::colorForCellBorder() const
{
    const QDCalendarAppearance *look = appearance();
    // Borders skip the state dictionaries: the per-date colour is used, else the appearance's
    // single default or selection border colour, else an invalid colour, which configureCell
    // treats as no border.
    if (!isCellSelected())
        return m_preferedBorderDefaultColor.isValid() ? m_preferedBorderDefaultColor
                                                      : (look ? look->borderDefaultColor() : QColor());
    return m_preferedBorderSelectionColor.isValid() ? m_preferedBorderSelectionColor
                                                    : (look ? look->borderSelectionColor() : QColor());
}

QDCalendarCellShape QDCalendarCell::cellShape() const
{
    // Circle doubles as "not set", so a per-date circle cannot override an appearance with another
    // shape, while any other per-date shape wins.
    if (m_preferedCellShape != QDCalendarCellShapeCircle)
        return m_preferedCellShape;
    const QDCalendarAppearance *look = appearance();
    return look ? look->cellShape() : QDCalendarCellShapeCircle;
}

QColor QDCalendarCell::_eventColor() const
{
    // The per-date event colour is used first, then the appearance's; the result is invalid
    // without either.
    if (m_preferedEventColor.isValid())
        return m_preferedEventColor;
    const QDCalendarAppearance *look = appearance();
    return look ? look->eventColor() : QColor();
}

QPainterPath QDCalendarCell::_shapePath(const QRectF &bounds) const
{
    QPainterPath path;
    // Any shape other than the circle draws as the full rectangle.
    if (cellShape() == QDCalendarCellShapeCircle)
        path.addEllipse(bounds);
    else
        path.addRect(bounds);
    return path;
}

// --- Invalidations -------------------------------------------------------------------------------------------------

void QDCalendarCell::invalidateTitleFont()
{
    // Without an appearance the label keeps its current font.
    if (const QDCalendarAppearance *look = appearance())
        m_titleLabel->setFont(look->titleFont());
}

void QDCalendarCell::invalidateSubtitleFont()
{
    if (const QDCalendarAppearance *look = appearance())
        m_subtitleLabel->setFont(look->subtitleFont());
}

void QDCalendarCell::invalidateTitleTextColor()
{
    setLabelColor(m_titleLabel, colorForTitleLabel());
}

void QDCalendarCell::invalidateSubtitleTextColor()
{
    setLabelColor(m_subtitleLabel, colorForSubtitleLabel());
}

void QDCalendarCell::invalidateBorderColors()
{
    m_backgroundLayer->setStrokeColor(colorForCellBorder());
}

void QDCalendarCell::invalidateBackgroundColors()
{
    m_backgroundLayer->setFillColor(colorForBackgroundLayer());
}

void QDCalendarCell::invalidateEventColors()
{
    m_eventLayer->setFillColor(_eventColor());
}

void QDCalendarCell::invalidateCellShapes()
{
    // Takes the layer's current bounds, so it only gives the right path after _setBounds has sized
    // the layer.
    m_backgroundLayer->setPath(_shapePath(m_backgroundLayer->bounds()));
}

void QDCalendarCell::invalidateImage()
{
    m_imageView->setImage(m_image);
    m_imageView->setHidden(m_image.isNull());
}

// --- Layout --------------------------------------------------------------------------------------------------------

void QDCalendarCell::setNeedsLayout()
{
    // A pending request absorbs further marks, so several changes between event-loop turns produce
    // one LayoutRequest and one configureCell.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void QDCalendarCell::layoutIfNeeded()
{
    // A LayoutRequest that arrives after an explicit layoutIfNeeded finds the flag clear and does
    // nothing. The flag is cleared before layout, so a mark made during layout posts a fresh
    // request.
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    layoutSubviews();
}

void QDCalendarCell::layoutSubviews()
{
    configureCell();
}

bool QDCalendarCell::event(QEvent *event)
{
    // The base class handles the event first; the cell's own reactions never change the result it
    // returns.
    const bool handled = CollectionViewCell::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
        layoutIfNeeded();
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Hide:
        // Reparenting, showing or hiding changes where the dot canvas belongs or whether it shows.
        _placeDotCanvas();
        break;
    default:
        break;
    }
    return handled;
}

void QDCalendarCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // Layers follow the new size at once; label placement waits for the posted layout.
    _setBounds(QRectF(QPointF(0, 0), QSizeF(event->size())));
    // A new size places the labels and the shape again at the next layout.
    m_needsAdjustingViewFrame = true;
    setNeedsLayout();
}

void QDCalendarCell::moveEvent(QMoveEvent *event)
{
    CollectionViewCell::moveEvent(event);
    // The canvas may live in the cell's parent, so it must follow the cell when the cell moves.
    _placeDotCanvas();
}

void QDCalendarCell::_setBounds(const QRectF &bounds)
{
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    // The backdrop and the image view both cover the whole content view.
    m_backdrop->setGeometry(contentView()->rect());
    m_backgroundLayer->setFrame(QRectF(0, 0, w, h));
    // The dot is a sixth of the cell's height across (less a margin), centred under the shape.
    const qreal d = h / 6;
    const QRectF background = m_backgroundLayer->frame();
    // Example for a 60×48 frame: d = 8, so the dot is 6.64 across, at x = (60−8)/2 = 26 and y = 48
    // + 1.36 = 49.36, just under the shape's bottom edge.
    m_eventLayer->setFrame(
        QRectF(background.left() + (background.width() - d) / 2, background.bottom() + 0.17 * d, 0.83 * d, 0.83 * d));
    QPainterPath dot;
    // The path uses the layer's own coordinates (its bounds), not its frame.
    dot.addEllipse(QRectF(QPointF(0, 0), m_eventLayer->bounds().size()));
    m_eventLayer->setPath(dot);
    m_imageView->setGeometry(contentView()->rect());
    _placeDotCanvas();
}

void QDCalendarCell::_placeDotCanvas()
{
    // The canvas is needed only while both the dot layer and the cell are visible. Otherwise it is
    // hidden and kept.
    const bool shows = !m_eventLayer->isHidden() && !isHidden();
    if (!shows) {
        if (m_dotCanvas)
            m_dotCanvas->hide();
        return;
    }
    // Hosting the canvas in the cell's parent lets it paint below the cell. Without a parent, the
    // cell itself hosts it.
    QWidget *host = parentWidget() ? parentWidget() : this;
    if (m_dotCanvas && m_dotCanvas->parentWidget() != host)
        delete m_dotCanvas;
    auto *canvas = static_cast<QDCalendarDotCanvas *>(m_dotCanvas.data());
    if (!canvas) {
        canvas = new QDCalendarDotCanvas(this, host);
        m_dotCanvas = canvas;
        m_eventLayer->setHost(canvas);
    }
    // One pixel of slack on each side keeps the antialiased edge inside the canvas.
    const QRectF dot = m_eventLayer->frame().adjusted(-1, -1, 1, 1);
    // This is the content view's offset inside the host: the cell's position plus the content
    // view's, or only the content view's when the cell is the host.
    const QPoint contentInHost = host == this ? contentView()->pos() : pos() + contentView()->pos();
    const QRect box = dot.translated(contentInHost).toAlignedRect();
    // origin keeps any rounding from toAlignedRect, so the translate in paintEvent maps the layer
    // exactly into the box.
    canvas->origin = QPointF(box.topLeft() - contentInHost);
    canvas->setGeometry(box);
    canvas->show();
    // Raising keeps the dot above sibling cells, including cells of the row below.
    canvas->raise();
    canvas->update();
}

void QDCalendarCell::configureCell()
{
    // A cell sized before it was ever shown has not had its resize event yet.
    if (m_backgroundLayer->bounds().size() != QSizeF(size())) {
        // Sizes the content view to the cell and runs the same bounds setup a resize would.
        contentView()->setGeometry(rect());
        _setBounds(QRectF(rect()));
    }
    // The day's number, or the title that replaces it.
    const QString titleText =
        !m_title.isNull() ? m_title : (m_date.isValid() ? QString::number(m_date.day()) : QString());
    if (m_titleLabel->text() != titleText)
        m_titleLabel->setText(titleText);
    const bool hasSubtitle = !m_subtitle.isNull();
    if (hasSubtitle && m_subtitleLabel->text() != m_subtitle)
        m_subtitleLabel->setText(m_subtitle);
    // Visibility flips only when it disagrees with hasSubtitle, so an empty but non-null subtitle
    // still shows its label.
    if (m_subtitleLabel->isHidden() == hasSubtitle)
        m_subtitleLabel->setHidden(!hasSubtitle);
    // Joins title and subtitle with a space, for example "14 Busy". An empty subtitle leaves the
    // title alone.
    setAccessibleName(hasSubtitle && !m_subtitle.isEmpty() ? titleText + QLatin1Char(' ') + m_subtitle : titleText);

    // Labels are placed on the first layout (the title is still zero-sized) or when asked. The
    // subtitle takes the bottom two sevenths: for a content view 48 high, y = floor(34.29) = 34,
    // so it spans 34 to 48.
    if (m_needsAdjustingViewFrame || m_titleLabel->size().isEmpty()) {
        m_needsAdjustingViewFrame = false;
        m_titleLabel->setGeometry(0, 0, width(), height());
        if (hasSubtitle) {
            const int y = int(std::floor(contentView()->height() * 5.0 / 7.0));
            m_subtitleLabel->setGeometry(0, y, width(), height() - y);
        }
    }

    // Colours are applied on every pass, because state flags and selection change without moving
    // the labels.
    setLabelColor(m_titleLabel, colorForTitleLabel());
    if (hasSubtitle)
        setLabelColor(m_subtitleLabel, colorForSubtitleLabel());

    const QColor border = colorForCellBorder();
    // Days outside the shown month never show a shape. Inside it, the shape shows when the day is
    // selected, booked or a placeholder, or whenever any border colour is valid.
    const bool showsBackground = m_dateInSameMonth && (isSelected() || border.isValid() || m_dateIsSelected ||
                                                       m_dateIsconfirm || m_dateIsUnconfirmed || m_dateIsPlaceholder);
    if (m_backgroundLayer->isHidden() == showsBackground)
        m_backgroundLayer->setHidden(!showsBackground);
    if (showsBackground) {
        // Rebuilding and comparing the path lets a cellShape change reach the layer without
        // invalidateCellShapes.
        const QPainterPath path = _shapePath(m_backgroundLayer->bounds());
        if (m_backgroundLayer->path() != path)
            m_backgroundLayer->setPath(path);
        // A closed day stays grey unless dateIsSelected is set; grid selection alone keeps the
        // grey.
        const QColor fill = m_dateIsClose && !m_dateIsSelected ? kClosedDayColor : colorForBackgroundLayer();
        if (!sameColor(m_backgroundLayer->fillColor(), fill))
            m_backgroundLayer->setFillColor(fill);
        if (!sameColor(m_backgroundLayer->strokeColor(), border))
            m_backgroundLayer->setStrokeColor(border);
    }

    // A null image always reapplies, which hides the view; a non-null image reapplies only when it
    // differs from the one shown.
    if (m_image.isNull() || m_image != m_imageView->image())
        invalidateImage();

    // Acts only when the dot must flip visibility. The colour is refreshed as the dot turns on,
    // and the canvas is shown or hidden to match.
    if (m_eventLayer->isHidden() == m_hasEvent) {
        m_eventLayer->setHidden(!m_hasEvent);
        if (m_hasEvent) {
            const QColor color = _eventColor();
            if (!sameColor(m_eventLayer->fillColor(), color))
                m_eventLayer->setFillColor(color);
        }
        _placeDotCanvas();
    }
}

void QDCalendarCell::performSelecting()
{
    // Shows the shape so the bounce is visible; the configureCell call at the end decides its
    // final visibility.
    m_backgroundLayer->setHidden(false);
    // Shrinks to 0.8 over three quarters of the bounce and springs back in the last quarter.
    auto shrink = std::make_shared<BasicAnimation>(QStringLiteral("transform.scale"));
    shrink->setFromValue(1.0);
    shrink->setToValue(0.8);
    // Times are in seconds: the shrink runs 0.1125 s, then the spring starts at 0.1125 s and runs
    // 0.0375 s, together filling the 0.15 s group.
    shrink->setDuration(0.15 * 0.75);
    auto spring = std::make_shared<BasicAnimation>(QStringLiteral("transform.scale"));
    spring->setFromValue(0.8);
    spring->setToValue(1.0);
    spring->setBeginTime(0.15 * 0.75);
    spring->setDuration(0.15 * 0.25);
    auto bounce = std::make_shared<AnimationGroup>();
    bounce->setDuration(0.15);
    bounce->setAnimations({shrink, spring});
    // The "bounce" key is what prepareForReuse removes.
    m_backgroundLayer->addAnimation(bounce, QStringLiteral("bounce"));
    configureCell();
}

void QDCalendarCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // Layers never animate by themselves; a bounce still running belongs to the previous day.
    m_backgroundLayer->removeAnimationForKey(QStringLiteral("bounce"));
    // Stays hidden until the next configureCell decides for the new day.
    m_backgroundLayer->setHidden(true);
}
