#include "platform/labels.h"

#include "platform/fonts.h"
#include "platform/readerpress.h"

#include <QAccessibleWidget>
#include <QPalette>
#include <QTextDocument>

namespace {

// A label as the screen reader meets it: what Qt tells of a label, glyphs of the icon font taken for pictures.
class LabelAccessible : public QAccessibleWidget, public QAccessibleImageInterface
{
public:
    explicit LabelAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QLabel *label() const { return static_cast<QLabel *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::Role role() const override
    {
        const QLabel *l = label();
        if (!l->pixmap().isNull() || !l->picture().isNull() || Fonts::isGlyphsOnly(l->text()))
            return QAccessible::Graphic;
        if (l->movie())
            return QAccessible::Animation;
        return QAccessible::StaticText;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return Fonts::withoutGlyphs(QAccessibleWidget::text(t));
        return Labels::spokenText(label());
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            if (QWidget *buddy = label()->buddy())
                found.append({QAccessible::queryAccessibleInterface(buddy), QAccessible::Labelled});
        return found;
    }

    // A label that is tapped (its own recogniser, or the view it lets taps through to) is pressed the same way.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Accessibility::canPress(widget()) && !names.contains(pressAction()))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction()) {
            Accessibility::press(widget());
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QString imageDescription() const override { return widget()->toolTip(); }
    QSize imageSize() const override { return label()->pixmap().size(); }
    QPoint imagePosition() const override
    {
        return label()->pixmap().isNull() ? QPoint() : label()->mapToGlobal(QPoint(0, 0));
    }
};

// The numbers a text holds, in order, each as its digits without leading zeros: "05:30" and "5分30秒" hold the same.
QStringList numbersIn(const QString &text)
{
    QStringList numbers;
    QString run;
    auto close = [&] {
        if (run.isEmpty())
            return;
        qsizetype first = 0;
        while (first < run.size() - 1 && run.at(first) == QLatin1Char('0'))
            ++first;
        numbers << run.mid(first);
        run.clear();
    };
    for (const QChar c : text) {
        if (c.isDigit())
            run.append(QChar(u'0' + c.digitValue()));
        else
            close();
    }
    close();
    return numbers;
}

// The digits of a text, in order, whatever lies between them: "138 0013 8000" gives 13800138000.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    return digits;
}

// Whether name already says the numbers shown says: each of them in the same order, or the same digits grouped
// otherwise.
bool holdsNumbers(const QString &name, const QString &shown)
{
    const QStringList wanted = numbersIn(shown);
    if (wanted.isEmpty() || digitsOf(name).contains(digitsOf(shown)))
        return true;
    const QStringList held = numbersIn(name);
    qsizetype at = 0;
    for (const QString &number : wanted) {
        while (at < held.size() && held.at(at) != number)
            ++at;
        if (at == held.size())
            return false;
        ++at;
    }
    return true;
}

QAccessibleInterface *labelFactory(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<QLabel *>(object))
        return new LabelAccessible(label);
    return nullptr;
}

} // namespace

namespace Labels {

void setTextColour(QWidget *widget, const QColor &colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel *make(QWidget *parent, const QString &text, const QFont &font, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    setTextColour(label, colour);
    return label;
}

QLabel *glyph(QWidget *parent, char32_t glyph, qreal points, const QColor &colour, Qt::Alignment alignment)
{
    return make(parent, Fonts::glyph(glyph), Fonts::icon(points), colour, alignment);
}

QString spokenText(const QLabel *label)
{
    if (!label)
        return {};
    QString shown = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown))) {
        QTextDocument document;
        document.setHtml(shown);
        shown = document.toPlainText();
    }
    shown = Fonts::withoutGlyphs(shown);
    const QString named = Fonts::withoutGlyphs(label->accessibleName());
    if (named.isEmpty())
        return shown;
    // A caption given to a label that shows a figure: the figure is what the person needs to hear.
    if (!holdsNumbers(named, shown))
        return named.trimmed() + QLatin1Char(' ') + shown.trimmed();
    return named;
}

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(labelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setTextBreakingAnywhere(QLabel *label, const QString &text)
{
    if (!label)
        return;
    // A zero-width space after every character is a place to break that draws nothing; a surrogate pair stays whole.
    QString breakable;
    breakable.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        breakable.append(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            breakable.append(text.at(++i));
        if (text.at(i) != QLatin1Char('\n'))
            breakable.append(QChar(0x200B));
    }
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(breakable);
    label->setAccessibleName(text);
}

} // namespace Labels
