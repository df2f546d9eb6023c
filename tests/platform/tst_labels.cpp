// The shared label maker: what each label starts with, and a text colour that leaves the rest of the look alone; how
// the screen reader reads labels and which views it meets.
#include "platform/accessibility.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/viewtransform.h"

#include <QAccessible>
#include <QPushButton>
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

    // The screen reader reads a label by its name or its words, never the icon font's glyphs: a label of glyphs only
    // is a picture without a name, however it was made.
    void screenReaderReadsWordsNotGlyphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Qt::TextFormat>("format");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("role");
        const QString arrow = Fonts::glyph(0xE90D);
        QTest::newRow("a row's arrow") << arrow << Qt::PlainText << "" << "" << int(QAccessible::Graphic);
        QTest::newRow("a glyph named for what it tells") << arrow << Qt::PlainText << QStringLiteral("已认证")
                                                         << QStringLiteral("已认证") << int(QAccessible::Graphic);
        QTest::newRow("a glyph before words") << Fonts::glyph(0xE96C) + QStringLiteral(" 浙江省 杭州市") << Qt::PlainText
                                              << "" << QStringLiteral("浙江省 杭州市") << int(QAccessible::StaticText);
        QTest::newRow("a glyph in rich text")
            << QStringLiteral("<span style=\"font-family:icomoon\">%1</span>&nbsp;关注").arg(arrow) << Qt::RichText << ""
            << QStringLiteral("关注") << int(QAccessible::StaticText);
        QTest::newRow("words alone, as they are") << QStringLiteral(" 价格 ") << Qt::PlainText << ""
                                                  << QStringLiteral(" 价格 ") << int(QAccessible::StaticText);
        // A name never hides a figure the label shows.
        QTest::newRow("a caption's name over a figure") << QStringLiteral("128") << Qt::PlainText << QStringLiteral("粉丝")
                                                        << QStringLiteral("粉丝 128") << int(QAccessible::StaticText);
        QTest::newRow("a name over a figure after a glyph, in rich text")
            << QStringLiteral("<span style=\"font-family:icomoon\">%1</span> 18").arg(arrow) << Qt::RichText
            << QStringLiteral("阅读") << QStringLiteral("阅读 18") << int(QAccessible::StaticText);
        QTest::newRow("a name that holds the figure") << QStringLiteral("1.2万") << Qt::PlainText
                                                      << QStringLiteral("浏览 1.2万") << QStringLiteral("浏览 1.2万")
                                                      << int(QAccessible::StaticText);
        QTest::newRow("a name that says the figures in words")
            << QStringLiteral("05:30") << Qt::PlainText << QStringLiteral("5分30秒") << QStringLiteral("5分30秒")
            << int(QAccessible::StaticText);
        QTest::newRow("a name that groups the digits otherwise")
            << QStringLiteral("138 0013 8000") << Qt::PlainText << QStringLiteral("电话 13800138000")
            << QStringLiteral("电话 13800138000") << int(QAccessible::StaticText);
    }
    void screenReaderReadsWordsNotGlyphs()
    {
        QFETCH(QString, text);
        QFETCH(Qt::TextFormat, format);
        QFETCH(QString, accessibleName);
        QFETCH(QString, read);
        QFETCH(int, role);
        Accessibility::install();
        QWidget parent;
        auto *label = new QLabel(text, &parent);   // made without the label maker, as some screens do
        label->setTextFormat(format);
        label->setAccessibleName(accessibleName);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), read);
        QCOMPARE(int(reader->role()), role);
    }

    // Only what is drawn is offered: a view scrolled or placed wholly outside what encloses it, or faded out
    // completely, is not among its parent's children for the screen reader; one that shows a little of itself is.
    void screenReaderMeetsOnlyWhatIsDrawn()
    {
        Accessibility::install();
        QWidget window;
        window.resize(375, 667);
        auto *page = new QWidget(&window);   // a scroll view's content, moved up as it scrolls
        page->setGeometry(0, -500, 375, 1200);
        auto *gone = new QPushButton(QStringLiteral("返回"), page);
        gone->setGeometry(0, 20, 50, 40);    // at -480 in the window
        auto *edge = new QPushButton(QStringLiteral("分享"), page);
        edge->setGeometry(0, 490, 50, 40);   // its lower 30 points show
        auto *faded = new QPushButton(QStringLiteral("关注"), page);
        faded->setGeometry(100, 600, 50, 40);
        ViewTransform::of(faded)->setOpacity(0);
        auto *shown = new QPushButton(QStringLiteral("编辑"), page);
        shown->setGeometry(200, 600, 50, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QAccessibleInterface *content = QAccessible::queryAccessibleInterface(page);
        QStringList offered;
        for (int i = 0; i < content->childCount(); ++i)
            offered << content->child(i)->text(QAccessible::Name);
        QCOMPARE(offered, (QStringList{QStringLiteral("分享"), QStringLiteral("编辑")}));
        QCOMPARE(content->indexOfChild(QAccessible::queryAccessibleInterface(gone)), -1);
        QVERIFY(!Accessibility::isDrawn(gone));
        QVERIFY(!Accessibility::isDrawn(faded));
        QVERIFY(Accessibility::isDrawn(edge));

        // Scrolled back, it is offered again; faded in, too.
        page->move(0, 0);
        ViewTransform::of(faded)->setOpacity(1);
        offered.clear();
        for (int i = 0; i < content->childCount(); ++i)
            offered << content->child(i)->text(QAccessible::Name);
        QCOMPARE(offered, (QStringList{QStringLiteral("返回"), QStringLiteral("分享"), QStringLiteral("关注"),
                                       QStringLiteral("编辑")}));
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
