// Image views with rounded corners: the picture is cut to the rounded rectangle, smoothly, and square views stay
// square when no radius is set.
#include "platform/imageview.h"

#include <QPainter>
#include <QTest>

class TestImageViewCorners : public QObject
{
    Q_OBJECT

private slots:
    // A radius of 0 or a negative radius keeps the corners square. A radius of 29 is half the
    // 58-point side, which gives a circle. The radius of 500 is expected to behave like the
    // circle, with its corners cut.
    void corners_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("cornerPainted");
        QTest::newRow("square") << qreal(0) << true;
        QTest::newRow("circle") << qreal(29) << false;
        QTest::newRow("radius beyond half the side") << qreal(500) << false;
        QTest::newRow("negative radius is square") << qreal(-5) << true;
    }

    void corners()
    {
        QFETCH(qreal, radius);
        QFETCH(bool, cornerPainted);
        QWidget holder;
        holder.setAutoFillBackground(true);
        QPalette palette = holder.palette();
        palette.setColor(QPalette::Window, Qt::white);
        holder.setPalette(palette);
        auto *view = new ImageView(&holder);
        view->setGeometry(0, 0, 58, 58);
        // AspectFill stretches the 120×80 red image over the whole 58×58 view, so every pixel
        // inside the shape is red. Wherever the shape is cut, the holder's white background shows.
        view->setContentMode(ImageView::ContentMode::AspectFill);
        view->setCornerRadius(radius);
        QImage red(120, 80, QImage::Format_RGB32);
        red.fill(Qt::red);
        view->setImage(red);
        holder.resize(58, 58);
        const QImage shot = holder.grab().toImage();
        QCOMPARE(shot.pixelColor(29, 29), QColor(Qt::red));
        // The pixels at (1,1) and (56,56) lie in the corners, so they are red only when the
        // corners stay square.
        QCOMPARE(shot.pixelColor(1, 1) == QColor(Qt::red), cornerPainted);
        QCOMPARE(shot.pixelColor(56, 56) == QColor(Qt::red), cornerPainted);
        // The edge of a circle is blended, not cut in steps.
        if (!cornerPainted) {
            bool blended = false;
            for (int x = 0; x < 29 && !blended; ++x) {
                // Row 9 lies 20 points above the centre, where a circle of radius 29 has its edge
                // near x = 8. A pixel there that is neither red nor white shows the edge is
                // antialiased.
                const QColor c = shot.pixelColor(x, 29 - 20);
                blended = c != QColor(Qt::red) && c != QColor(Qt::white);
            }
            QVERIFY(blended);
        }
    }
};

QTEST_MAIN(TestImageViewCorners)
#include "tst_imageviewcorners.moc"
