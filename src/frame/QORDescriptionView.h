#pragma once

#include <QJsonValue>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QWidget>

class QPushButton;

// A label for paragraphs with extra space between lines: its text is drawn through a text document of the given font
// and line spacing, wrapped to the label's width. text() is the plain text.
class QORParagraphLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QORParagraphLabel(QWidget *parent = nullptr);

    // The text in the font, with lineSpacing points between lines and in the colour given.
    void setParagraph(const QString &text, const QFont &font, qreal lineSpacing, const QColor &color);
    // Colours the whole text.
    void setTextColor(const QColor &color);
    // Sets the font of a run of the text (clipped to the text; only the font changes); the run is forgotten by the
    // next setParagraph().
    void setRangeFont(int start, int length, const QFont &font);
    // The font the character at index is drawn in.
    QFont fontAt(int index) const;
    // Aligns every line of the paragraph (left by default).
    void setParagraphAlignment(Qt::Alignment alignment);
    Qt::Alignment paragraphAlignment() const { return m_paragraphAlignment; }
    QColor textColor() const { return m_color; }
    qreal lineSpacing() const { return m_lineSpacing; }
    // The height the text needs at a width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable QTextDocument m_document;
    QColor m_color;
    qreal m_lineSpacing = 0;
    Qt::Alignment m_paragraphAlignment = Qt::AlignLeft;
};

// The light-bulb popup that explains a screen: a title and a text over the whole window. Callers make it with new,
// set the texts and, for the screens the server explains, a tip type, and call show(); the window keeps it until it
// removes itself, or until the screen that showed it has gone. A tip type 1..9 asks the server for its current tip (with the HUD's spinner), whose title and text
// replace the caller's when they are usable. Closing reports the operation of its type.
class QORDescriptionView : public QWidget
{
    Q_OBJECT
public:
    static constexpr char32_t closeGlyph = 0xE91B;

    QORDescriptionView();

    // The texts; a null text shows the built-in one.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString descriptionText() const { return m_descriptionText; }
    void setDescriptionText(const QString &text) { m_descriptionText = text; }
    // The popup's alpha once laid out; -1 (the start) leaves it alone.
    double transparency() const { return m_transparency; }
    void setTransparency(double transparency) { m_transparency = transparency; }
    // Tip type 0..9; 0 asks the server nothing.
    unsigned type() const { return m_type; }
    void setType(unsigned type) { m_type = type; }

    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QORParagraphLabel *contentLabel() const { return m_contentLabel; }
    // The popup's alpha as drawn.
    qreal alpha() const;

    // Fades and grows the popup in over the window, as the visible screen's, then asks for the tip.
    void show();

    static QString defaultTitle();
    static QString defaultDescriptionText();
    // The operation a closed popup of the type reports; empty for the types that report none.
    static QString dismissCode(unsigned type);

    // Closes the popup (the close button's action): reports the operation, fades and shrinks it away, removes it.
    void _dismiss(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _requestTipViewData();
    void _processingData(const QJsonValue &datas);
    void _customWidget();
    void _anchorStatistics();

    QString m_title;
    QString m_descriptionText;
    double m_transparency = -1;
    unsigned m_type = 0;
    QPushButton *m_cancelButton = nullptr;
    QPointer<QLabel> m_titleLabel;
    QPointer<QORParagraphLabel> m_contentLabel;
    QWidget *m_separator = nullptr;
    bool m_dismissing = false;
};
