#pragma once

#include "platform/attributedstring.h"
#include "platform/layer.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <functional>
#include <memory>

// A label that shows its text as one text layer per character and animates every change: the characters that were
// shown fall 25 to 74 points, turn and fade out, each at a speed of its own, while the new ones fade in. The base
// label never draws the text itself: text() stays empty, and the text lives in the attributed storage.
//
// A character is what a reader sees as one (an emoji or a letter with its accents is one layer). Characters that the
// text's lines cannot hold (beyond numberOfLines or the label's height) get no layer. The text is laid out at once
// when it changes; a change of size, line count or line breaking takes effect with the next text.
//
// Falling characters leave the label's rectangle: the layers are painted on a see-through canvas that lies over the
// label and canvasMargin points around it, in the label's parent, so that they are not cut off at the label's edges.
class TextAnimationLabel : public QLabel
{
    Q_OBJECT
public:
    enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };

    // The area the text is laid out in.
    struct TextContainer
    {
        QSizeF size;
        int maximumNumberOfLines = 1;   // 0: as many as fit
        LineBreakMode lineBreakMode = LineBreakMode::TruncatingTail;
    };

    using TextLayerPtr = std::shared_ptr<TextLayer>;

    explicit TextAnimationLabel(QWidget *parent = nullptr);
    ~TextAnimationLabel() override;

    QList<TextLayerPtr> oldCharacterTextLayers() const { return m_oldCharacterTextLayers; }
    void setOldCharacterTextLayers(const QList<TextLayerPtr> &layers) { m_oldCharacterTextLayers = layers; }
    QList<TextLayerPtr> newCharacterTextLayers() const { return m_newCharacterTextLayers; }
    void setNewCharacterTextLayers(const QList<TextLayerPtr> &layers) { m_newCharacterTextLayers = layers; }

    // Kept for the owner; the label never calls them.
    std::function<void()> animationOut;
    std::function<void()> animationIn;

    const TextContainer &textContainer() const { return m_textContainer; }
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    QColor textColor() const { return m_textColor; }
    // The whole text falls out and fades in again in the new colour, even when the colour is the same.
    void setTextColor(const QColor &color);

    // Always the empty text: the label shows its text only as character layers.
    QString text() const;
    // An absent text counts as the empty one: the shown characters fall out and none come in.
    void setText(const QString &text);
    // The storage itself.
    const AttributedString &attributedText() const { return m_textStorage; }
    void setAttributedText(const AttributedString &attributedText);

    // The label's own layer, which holds the character layers.
    LayerPtr layer() const { return m_layer; }
    // The widget that paints the layers: the canvas, or the label itself while it has no parent.
    QWidget *layerHost() const;

    static constexpr int canvasMargin = 100;

    void calculateTextLayers();
    void cleanOutOldCharacterTextLayers();
    AttributedString internalAttributedText() const;
    void initialTextLayerAttributes(const TextLayerPtr &textLayer) const;
    // Animates the old characters out; closure runs once, when the one set to end last has ended, unless a newer
    // text replaced those characters meanwhile.
    void startAnimation(std::function<void()> closure);
    // Animates the new characters in; closure runs once per character.
    void endAnimation(std::function<void()> closure);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TextAnimationCanvas;
    void textKitObjectSetup();
    void placeCanvas();

    QList<TextLayerPtr> m_oldCharacterTextLayers;
    QList<TextLayerPtr> m_newCharacterTextLayers;
    AttributedString m_textStorage;
    TextContainer m_textContainer;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncatingTail;
    int m_numberOfLines = 1;
    QColor m_textColor{Qt::black};
    LayerPtr m_layer;
    QPointer<QWidget> m_canvas;
};
