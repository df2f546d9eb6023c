// The pieces the editable photo grids share: where the upload placeholder stands, and the add button's two faces.
#include "frame/LVPhotoGridEditing.h"

#include <QPushButton>
#include <QTest>

class TestPhotoGridEditing : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives how many cells the grid already holds, the gap between cells, the content
    // inset and the top-left point the placeholder should land on. The expected points fit a grid
    // four columns wide: the placeholder takes the index `count`, so it sits at column count % 4
    // and row count / 4, at origin + index × (cell + spacing), rounded to whole points. For count
    // 6, spacing 5 and inset (10, 20): column 2, row 1, giving (10 + 2 × 85.5, 20 + 85.5) = (181,
    // 105.5), which rounds to (181, 106).
    void placeAfter_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPoint>("expected");

        // Cells of 80.5 points.
        QTest::newRow("empty grid: the first cell") << 0 << 10.0 << QPointF() << QPoint(0, 0);
        // Column 3 of row 0: 3 × (80.5 + 10) = 271.5, rounded to 272.
        QTest::newRow("after three: the last column") << 3 << 10.0 << QPointF() << QPoint(272, 0);
        // A fifth cell wraps to column 0 of row 1: y = 80.5 + 10 = 90.5, rounded to 91.
        QTest::newRow("after four: the next row") << 4 << 10.0 << QPointF() << QPoint(0, 91);
        QTest::newRow("after six, from an inset") << 6 << 5.0 << QPointF(10, 20) << QPoint(181, 106);
    }

    void placeAfter()
    {
        QFETCH(int, count);
        QFETCH(qreal, spacing);
        QFETCH(QPointF, origin);
        QFETCH(QPoint, expected);

        QWidget content;
        LVGridUploadIndicator indicator;
        indicator.placeAfter(count, QSizeF(80.5, 80.5), spacing, origin);   // none shown: nothing to place
        QVERIFY(!indicator.widget());
        // `show` creates the placeholder inside the given content widget at the requested size.
        // The later `placeAfter` call moves it but does not resize it, even though the cells are
        // 80.5 points wide.
        indicator.show(&content, QSize(80, 80));
        QVERIFY(indicator.widget());
        QCOMPARE(indicator.widget()->parentWidget(), &content);
        QCOMPARE(indicator.widget()->size(), QSize(80, 80));
        indicator.placeAfter(count, QSizeF(80.5, 80.5), spacing, origin);
        QCOMPARE(indicator.widget()->pos(), expected);
        // After `remove`, the indicator holds no widget again, just as before the first `show`.
        indicator.remove();
        QVERIFY(!indicator.widget());
    }

    // A second `show` must hand back a new widget. The earlier one may be deleted, which leaves
    // the QPointer null, or only hidden; either way it must not stay visible beside the new one.
    void showReplacesTheShownOne()
    {
        QWidget content;
        LVGridUploadIndicator indicator;
        indicator.show(&content, QSize(40, 40));
        QPointer<QWidget> first = indicator.widget();
        indicator.show(&content, QSize(40, 40));
        QVERIFY(indicator.widget() != first);
        QVERIFY(!first || first->isHidden());
    }

    // The add button has two faces: one label while the grid is browsed and another while it is
    // being edited.
    void addButton_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("text");
        QTest::newRow("normal adds photos") << false << QStringLiteral("添加照片");
        QTest::newRow("editing saves the changes") << true << QStringLiteral("保存修改");
    }

    void addButton()
    {
        QFETCH(bool, editing);
        QFETCH(QString, text);
        QPushButton button;
        LVPhotoGridEditing::styleAddButton(&button, editing);
        QCOMPARE(button.text(), text);
        // The accessible name must match the visible text, so a screen reader announces the same
        // label that is shown.
        QCOMPARE(button.accessibleName(), text);
    }
};

QTEST_MAIN(TestPhotoGridEditing)
#include "tst_photogridediting.moc"
