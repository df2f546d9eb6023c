/*
 * Builds and fills one row of the text-template list: a wrapping rich-text label for the
 * template's text sits above a smaller, dimmed label for its use count, stacked in a vertical
 * layout inside the content view. setDataDict keeps the model, writes the count through countText,
 * and renders the text as escaped HTML with a fixed line height. The row's accessible name is the
 * text, or the count text when the template has no text.
 */
#include "works/authoring/QORSelectDesTableViewCell.h"

#include "platform/fonts.h"
#include "platform/numbers.h"

#include <QVBoxLayout>

QORSelectDesTableViewCell::QORSelectDesTableViewCell(const QString &reuseIdentifier)
    : TableViewCell(Style::Default, reuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    m_contentLabel = new QLabel(contentView());
    m_contentLabel->setObjectName(QStringLiteral("templateContent"));
    m_contentLabel->setWordWrap(true);
    // Rich text is needed because setDataDict wraps the content in a div to set its line height.
    m_contentLabel->setTextFormat(Qt::RichText);
    m_contentLabel->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    m_contentLabel->setFont(Fonts::system(14));
    m_countLabel = new QLabel(contentView());
    // The count stays plain text, so whatever displayCountText returns is never read as markup.
    m_countLabel->setTextFormat(Qt::PlainText);
    m_countLabel->setObjectName(QStringLiteral("templateCount"));
    m_countLabel->setFont(Fonts::system(12));
    m_countLabel->setStyleSheet(QStringLiteral("color:rgba(255,255,255,140);background:transparent;"));
    auto *layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(15, 14, 15, 12);
    layout->setSpacing(8);
    layout->addWidget(m_contentLabel);
    layout->addWidget(m_countLabel);
}

QString QORSelectDesTableViewCell::countText(const QJsonValue &count)
{
    return QStringLiteral("使用次数：%1次").arg(displayCountText(count));
}

void QORSelectDesTableViewCell::setDataDict(const QORTextTemplateModel &data)
{
    m_data = data;
    m_countLabel->setText(countText(data.cited_count));
    // Only a null content takes the else branch. An empty but non-null string still goes through
    // the HTML path and gives an empty div.
    if (!data.content.isNull()) {
        // Lines 3 points apart: the text's own line height plus the spacing.
        const QString html = QStringLiteral("<div style=\"line-height:%1px;\">%2</div>")
                                 .arg(QFontMetrics(Fonts::system(14)).lineSpacing() + 3)
                                 .arg(data.content.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
        // Escaping comes before the newline swap, so template text can't inject markup while its
        // line breaks survive. For example, "a<b\nc" becomes "a&lt;b<br>c" inside the div.
        m_contentLabel->setText(html);
        setAccessibleName(data.content);
    } else {
        // Cells are reused, so the label must be cleared here. Otherwise a template with no text
        // would show the text of the template that last used the cell.
        m_contentLabel->clear();
        setAccessibleName(countText(data.cited_count));
    }
}
