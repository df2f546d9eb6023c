/*
 * Shows a label's text as one text layer per user-perceived character, painted on a see-through
 * canvas in the label's parent. Each new text goes through setAttributedText: layers still falling
 * from the change before are dropped, and the shown layers become the old list.
 * calculateTextLayers then lays the text out with QTextLayout and builds the new list at opacity
 * 0, startAnimation drops and fades the old layers, and endAnimation fades the new ones in.
 * placeCanvas keeps the canvas over the label, widened by canvasMargin, and runs again on resize,
 * move, show, hide and reparenting; without a parent the label paints its layer itself.
 */
#include "frame/TextAnimationLabel.h"

#include "frame/TELayerAniamtion.h"
#include "platform/random.h"
#include "platform/window.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cmath>

namespace {

// A character layer: sharp at the screen's scale, where the character was laid out, with its text.
TextAnimationLabel::TextLayerPtr characterLayer(const QRectF &frame, const AttributedString &string)
{
    auto layer = TextLayer::create();
    layer->setContentsScale(Screen::scale());
    layer->setFrame(frame);
    layer->setString(string);
    return layer;
}

// Where each user-perceived character starts, and the text's end.
QList<int> characterBoundaries(const QString &text)
{
    // Starting at 0 makes each pair of neighbours bound one character: "a😀" (the emoji is two
    // UTF-16 units) gives 0, 1, 3. Empty text gives only 0, which forms no pair.
    QList<int> bounds{0};
    if (text.isEmpty())
        return bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        bounds.append(int(finder.position()));
    // Ensures the list ends at the text's length, so the last character always has an end.
    if (bounds.last() != text.size())
        bounds.append(int(text.size()));
    return bounds;
}

} // namespace

// Paints the label's layers over the label and around it; it takes no touches.
class TextAnimationCanvas : public QWidget
{
public:
    TextAnimationCanvas(TextAnimationLabel *label, QWidget *parent)
        : QWidget(parent)
        , m_label(label)
    {
        // Clicks pass through to the label and the siblings beneath; the canvas only draws.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No background fill, so everything outside the layers shows what lies under the canvas.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The QPointer turns null once the label is destroyed; then there is nothing to paint.
        if (!m_label)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The friend declaration gives access to the private root layer, which placeCanvas has
        // already offset by the margin.
        m_label->m_layer->render(&painter);
    }

private:
    QPointer<TextAnimationLabel> m_label;
};

TextAnimationLabel::TextAnimationLabel(QWidget *parent)
    : QLabel(parent)
    , m_layer(Layer::create())
{
    setTextFormat(Qt::PlainText);
    // Copies the starting size, line count and break mode into the container before any text is
    // laid out.
    textKitObjectSetup();
    // A parent given at construction gets its canvas now; otherwise the label hosts its own layer
    // until a ParentChange event arrives.
    placeCanvas();
}

TextAnimationLabel::~TextAnimationLabel()
{
    // The layer is detached from its host before the canvas is deleted. The canvas is a child of
    // the parent, not of the label, so Qt would not delete it together with the label.
    m_layer->setHost(nullptr);
    delete m_canvas;
}

QWidget *TextAnimationLabel::layerHost() const
{
    return m_layer->host();
}

void TextAnimationLabel::placeCanvas()
{
    QWidget *parent = parentWidget();
    // A canvas left in the old parent is deleted and a new one is made in the new parent; with no
    // parent there is no canvas.
    if (m_canvas && m_canvas->parentWidget() != parent)
        delete m_canvas;
    if (parent && !m_canvas)
        m_canvas = new TextAnimationCanvas(this, parent);
    // Example: a 200×40 label with a canvas gets a canvas of 400×240 around it and a layer centre
    // at (200, 120); without a canvas the centre is (100, 20).
    const int margin = m_canvas ? canvasMargin : 0;
    // The label's own rectangle sits margin points into the canvas.
    m_layer->setBounds(QRectF(QPointF(0, 0), QSizeF(size())));
    m_layer->setPosition(QPointF(margin + width() / 2.0, margin + height() / 2.0));
    if (m_canvas) {
        m_canvas->setGeometry(geometry().adjusted(-margin, -margin, margin, margin));
        m_canvas->setVisible(!isHidden());
        // Raised above its siblings, the label included, so falling characters are drawn over
        // them.
        m_canvas->raise();
        m_layer->setHost(m_canvas);
    } else {
        m_layer->setHost(this);
    }
}

bool TextAnimationLabel::event(QEvent *event)
{
    // The base class handles the event first, so geometry() and isHidden() already hold the new
    // state when the canvas follows.
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        placeCanvas();
        break;
    default:
        break;
    }
    return handled;
}

void TextAnimationLabel::textKitObjectSetup()
{
    m_textContainer.size = size();
    m_textContainer.maximumNumberOfLines = numberOfLines();
    m_textContainer.lineBreakMode = lineBreakMode();
}

void TextAnimationLabel::setLineBreakMode(LineBreakMode mode)
{
    // Only stored; the current layers keep their layout until the next text is set.
    m_textContainer.lineBreakMode = mode;
    m_lineBreakMode = mode;
}

void TextAnimationLabel::setNumberOfLines(int lines)
{
    // A negative count becomes 0, which the layout treats as no limit.
    m_textContainer.maximumNumberOfLines = std::max(lines, 0);
    m_numberOfLines = std::max(lines, 0);
}

void TextAnimationLabel::resizeEvent(QResizeEvent *event)
{
    // The new size shapes the layout only for the next text, while the canvas and the root layer's
    // bounds follow at once.
    m_textContainer.size = size();
    QLabel::resizeEvent(event);
    placeCanvas();
}

void TextAnimationLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    // Runs the text through setText again, so the whole text is laid out and animated anew;
    // setText replaces the storage's attributes with the label's font and horizontal alignment.
    setText(m_textStorage.string());
}

QString TextAnimationLabel::text() const
{
    return QLabel::text();
}

void TextAnimationLabel::setText(const QString &text)
{
    TextAttributes attributes;
    attributes.font = font();
    // Only the horizontal part of the alignment is kept; vertical placement comes from the
    // centring in calculateTextLayers.
    attributes.alignment = alignment() & Qt::AlignHorizontal_Mask;
    setAttributedText(AttributedString(text, attributes));
}

void TextAnimationLabel::setAttributedText(const AttributedString &attributedText)
{
    // Layers still falling from the text before last are removed now; the currently shown ones
    // then become the old list that startAnimation drops.
    cleanOutOldCharacterTextLayers();
    m_oldCharacterTextLayers = m_newCharacterTextLayers;
    m_textStorage = attributedText;
    // The layout is finished before the animations start, which read both lists.
    calculateTextLayers();
    setAccessibleName(m_textStorage.string());
    // startAnimation gets an empty closure and endAnimation none, so nothing extra runs when they
    // finish.
    startAnimation([] {});
    endAnimation({});
}

void TextAnimationLabel::cleanOutOldCharacterTextLayers()
{
    for (const auto &layer : std::as_const(m_oldCharacterTextLayers))
        layer->removeFromSuperlayer();
    m_oldCharacterTextLayers.clear();
}

AttributedString TextAnimationLabel::internalAttributedText() const
{
    TextAttributes attributes;
    // Drawing attributes come from the label's colour, font and alignment; only the positions
    // follow the storage's own formats.
    attributes.color = m_textColor;
    attributes.font = font();
    attributes.alignment = alignment() & Qt::AlignHorizontal_Mask;
    return AttributedString(m_textStorage.string(), attributes);
}

void TextAnimationLabel::initialTextLayerAttributes(const TextLayerPtr &textLayer) const
{
    // Each layer starts invisible; endAnimation fades it up to 1.
    if (textLayer)
        textLayer->setOpacity(0);
}

void TextAnimationLabel::calculateTextLayers()
{
    // The previous layers stay in the root layer, because setAttributedText has already moved them
    // to the old list.
    m_newCharacterTextLayers.clear();
    const QString plain = m_textStorage.string();
    if (plain.isEmpty())
        return;
    const AttributedString display = internalAttributedText();

    // The storage's own attributes govern where the characters go; line feeds end lines.
    QString laidOut = plain;
    // QTextLayout ends a line at QChar::LineSeparator; a plain line feed would not end the line.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font());
    QTextOption option(m_textStorage.alignment(alignment() & Qt::AlignHorizontal_Mask));
    // Only CharWrapping wraps anywhere. Every other mode, the truncating ones included, wraps at
    // words and breaks anywhere only inside an overlong word.
    option.setWrapMode(m_textContainer.lineBreakMode == LineBreakMode::CharWrapping
                           ? QTextOption::WrapAnywhere
                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(m_textStorage.formats(font(), m_textColor));
    const QSizeF container = m_textContainer.size;
    const int maxLines = m_textContainer.maximumNumberOfLines;
    layout.beginLayout();
    qreal y = 0;
    int lineCount = 0;
    for (;;) {
        // A maxLines of 0 means no limit.
        if (maxLines > 0 && lineCount >= maxLines)
            break;
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A negative width, as from an empty size, is clamped to 0.
        line.setLineWidth(std::max<qreal>(container.width(), 0));
        // A line that does not fit the container's height is not part of the layout.
        if (lineCount > 0 && y + line.height() > container.height()) {
            line.setPosition(QPointF(0, 1e9));
            break;
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lineCount;
    }
    layout.endLayout();
    const qreal usedHeight = y;
    // Centres the used lines in the label's height: at height 40 with two 16-point lines, 32 are
    // used and the offset is 4.
    const qreal centring = height() * 0.5 - usedHeight * 0.5;

    const QList<int> bounds = characterBoundaries(plain);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const int start = bounds.at(i);
        const int end = bounds.at(i + 1);
        const QTextLine line = layout.lineForTextPosition(start);
        if (!line.isValid() || line.lineNumber() >= lineCount)
            break;   // the rest of the text found no room in the container
        // The part of the line from this character's start to the next one's (or the line's end).
        const int lineEnd = line.textStart() + line.textLength();
        const qreal x1 = line.cursorToX(start);
        // The end is clamped to the line's end so the width is measured within this line; min and
        // abs keep the rectangle right for right-to-left text, where x2 lies left of x1.
        const qreal x2 = line.cursorToX(std::min(end, lineEnd));
        QRectF rect(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
        rect.translate(0, centring);
        // Each layer gets its own characters' substring with the display attributes.
        auto layer = characterLayer(rect, display.mid(start, end - start));
        initialTextLayerAttributes(layer);
        m_layer->addSublayer(layer);
        m_newCharacterTextLayers.append(layer);
    }
}

void TextAnimationLabel::startAnimation(std::function<void()> closure)
{
    // The position of the layer set to end last, shared by every completion of this call.
    auto longest = std::make_shared<qsizetype>(-1);
    double longestTime = 0;
    QPointer<TextAnimationLabel> self(this);
    // A copy, because a later text replaces the label's list, and the completions compare against
    // that current list.
    const auto old = m_oldCharacterTextLayers;
    for (qsizetype k = 0; k < old.size(); ++k) {
        const TextLayerPtr layer = old.at(k);
        const quint32 r1 = RandomSource::next();
        const quint32 r2 = RandomSource::next();
        const quint32 r3 = RandomSource::next();
        // r1 % 100 gives 0 to 99, so durations run from 0.35 to about 1.14 seconds.
        const double duration = double(r1 % 100) / 125.0 + 0.35;
        const double delay = 0;
        const double fall = double(r2 % 50) + 25;
        const double turn = double(r3) / (M_PI / 2) - M_PI / 4;
        QMatrix4x4 transform;
        transform.translate(0, float(fall), 0);
        transform.rotate(float(qRadiansToDegrees(turn)), 0, 0, 1);
        // The comparison is strict, so among equal end times the first layer wins.
        if (delay + duration > longestTime) {
            longestTime = delay + duration;
            *longest = k;
        }
        TELayerAniamtion::textLayerAnimation(
            layer, duration, delay,
            [transform](const LayerPtr &changed) {
                changed->setTransform(transform);
                changed->setOpacity(0);
                return changed;
            },
            // The layer is held weakly: it holds its animation, which holds this completion.
            [weakLayer = std::weak_ptr<TextLayer>(layer), self, longest, closure](bool) {
                const TextLayerPtr layer = weakLayer.lock();
                if (!layer)
                    return;
                // Each old layer removes itself when its fall ends, even if the label is already
                // gone.
                layer->removeFromSuperlayer();
                if (!self)
                    return;
                const auto &current = self->m_oldCharacterTextLayers;
                // The closure runs only while the list still holds this layer at the chosen index;
                // after a newer text has replaced the list, the comparison fails and the closure
                // is skipped.
                if (current.size() > *longest && *longest >= 0 && current.at(*longest) == layer && closure)
                    closure();
            });
    }
}

void TextAnimationLabel::endAnimation(std::function<void()> closure)
{
    for (const auto &layer : std::as_const(m_newCharacterTextLayers)) {
        const quint32 r = RandomSource::next();
        const double duration = 0.25 + double((r % 200) / 100);
        // Every new layer fades in after a delay of 0.06 seconds.
        TELayerAniamtion::textLayerAnimation(
            layer, duration, 0.06,
            [](const LayerPtr &changed) {
                changed->setOpacity(1);
                return changed;
            },
            [closure](bool) {
                if (closure)
                    closure();
            });
    }
}

void TextAnimationLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // With a canvas, the canvas paints the layers; painting them here as well would draw them
    // twice.
    if (m_canvas)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Without a parent the label paints its own layer, which placeCanvas centred on the label with
    // no margin.
    m_layer->render(&painter);
}
