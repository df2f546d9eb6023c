#pragma once

#include <QTextBlock>
#include <QTextDocument>

// The pixel size a piece of a label's rich text draws at: the first run whose text holds `piece`. -1 when the run
// is sized in points (which rich text turns into pixels by the screen's dots per inch, not one to one as the app's
// fonts are) or not at all; 0 when no run holds the piece.
inline int richTextPixelSize(const QString &html, const QString &piece)
{
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(piece))
                return it.fragment().charFormat().font().pixelSize();
    return 0;
}
