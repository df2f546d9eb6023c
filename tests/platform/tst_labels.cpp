// The shared label maker: what each label starts with, and a text colour that leaves the rest of the look alone.
#include "platform/fonts.h"
#include "platform/labels.h"

#include <QTest>

class TestLabels : public QObject
{
    Q_OBJECT
private slots:
    void make_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("an empty label keeps the usual alignment")
            << QString() << QColor(51, 51, 51) << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("a centred caption") << QStringLiteral("价格") << QColor(150, 150, 150)
                                           << Qt::Alignment(Qt::AlignCenter);
        QTest::newRow("a see-through white on a card") << QStringLiteral("￥0.00") << QColor(255, 255, 255, 210)
                                                      << Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("markup from outside stays characters")
            << QStringLiteral("<b>林晓</b><font color=red size=7>VIP</font><img src=\"/tmp/p.png\">")
            << QColor(51, 51, 51) << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void make()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(Qt::Alignment, alignment);
        QWidget parent;
        QLabel *label = Labels::make(&parent, text, Fonts::system(13), colour, alignment);
        QCOMPARE(label->parentWidget(), &parent);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font(), Fonts::system(13));
        QCOMPARE(label->alignment(), alignment);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        // Only the text takes the colour: the label draws no background of its own over its parent.
        QVERIFY(!label->autoFillBackground());
        QVERIFY(label->styleSheet().isEmpty());
        // Text is shown as the characters it holds; a screen that draws rich text asks for it itself.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QLabel rich(text);
        rich.setFont(Fonts::system(13));
        if (Qt::mightBeRichText(text))
            QVERIFY(label->sizeHint().width() > rich.sizeHint().width());
    }

    void glyphShowsOneCodePointInTheIconFont()
    {
        QLabel *label = Labels::glyph(nullptr, 0xE90D, 16, QColor(199, 199, 204), Qt::AlignCenter);
        QCOMPARE(label->text(), Fonts::glyph(0xE90D));
        QCOMPARE(label->font(), Fonts::icon(16));
        QCOMPARE(label->alignment(), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(199, 199, 204));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        delete label;
    }

    void textColourKeepsTheOtherRoles()
    {
        QLabel label;
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::red);
        label.setPalette(palette);
        Labels::setTextColour(&label, Qt::blue);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(label.palette().color(QPalette::Window), QColor(Qt::red));
        Labels::setTextColour(nullptr, Qt::blue); // nothing to colour is no fault
    }
};

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
