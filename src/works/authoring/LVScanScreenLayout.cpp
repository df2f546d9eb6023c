/*
 * Lays out the scan outcome screens as one vertical column on the controller's view and returns
 * the created widgets, so each controller can connect and change them. Button colours live in two
 * dynamic properties, titleColour and backgroundColour. setButtonBackground rebuilds the whole
 * style sheet from both, and buttonBackground reads the background back. The symbol is painted at
 * run time into a pixmap sized for the view's device pixel ratio.
 */
#include "works/authoring/LVScanScreenLayout.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/viewcontroller.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace LVScanScreenLayout {

namespace {

QPixmap symbolPicture(Symbol symbol, int side, qreal scale)
{
    // The pixmap holds side × scale device pixels and carries the ratio, so it shows at side
    // logical pixels yet stays sharp: side 80 at ratio 2 gives 160 by 160.
    QPixmap pixmap(QSize(side, side) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(symbol == Symbol::Success ? QColor(76, 190, 100) : LVColors::brand);
    p.drawEllipse(QRectF(0, 0, side, side));
    p.setPen(QPen(Qt::white, side / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Shape points are written in hundredths of the side. For side 80, u is 0.8, so the check runs
    // through (22.4, 41.6), (35.2, 53.6) and (58.4, 28.8), and the pen is 80 / 12 ≈ 6.67 wide.
    const qreal u = side / 100.0;
    if (symbol == Symbol::Success) {
        const QPointF points[] = {{28 * u, 52 * u}, {44 * u, 67 * u}, {73 * u, 36 * u}};
        p.drawPolyline(points, 3);
    } else {
        p.drawLine(QPointF(34 * u, 34 * u), QPointF(66 * u, 66 * u));
        p.drawLine(QPointF(66 * u, 34 * u), QPointF(34 * u, 66 * u));
    }
    return pixmap;
}

QPushButton *makeButton(const QString &title, const QString &name, const QColor &background, const QColor &text)
{
    // Created without a parent; adding it to the column later makes the view its parent.
    auto *button = new QPushButton(title);
    button->setObjectName(name);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(16));
    button->setFixedHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    // Must be set before setButtonBackground, which reads it to fill in the text colour of the
    // style sheet.
    button->setProperty("titleColour", text);
    setButtonBackground(button, background);
    return button;
}

} // namespace

void setButtonBackground(QPushButton *button, const QColor &colour)
{
    if (!button)
        return;
    // Recorded so buttonBackground can report what is shown; a null button is ignored, and reading
    // one back gives an invalid QColor.
    button->setProperty("backgroundColour", colour);
    const QColor text = button->property("titleColour").value<QColor>();
    // Each call replaces the whole style sheet, so the text colour is rewritten from the stored
    // property rather than kept from the old sheet; HexArgb keeps any alpha.
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:3px;}")
                              .arg(colour.name(QColor::HexArgb), text.name(QColor::HexArgb)));
}

QColor buttonBackground(const QPushButton *button)
{
    return button ? button->property("backgroundColour").value<QColor>() : QColor();
}

Widgets build(ViewController *controller, const QString &title, Symbol symbol, const QString &description,
              const QString &nextTitle, const QString &backTitle)
{
    Widgets w;
    controller->setTitle(title);
    // No back button: these screens leave through their own buttons.
    controller->navigationItem()->setLeftBarButtonItem(new BarButtonItem(new QWidget));
    QWidget *view = controller->view();
    fillBackground(view, LVColors::screenBackground);

    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(30, 60, 30, 30);
    column->setSpacing(0);

    // Created without a parent, it becomes a child of the view through the layout installed on it.
    w.symbolImageView = new QLabel;
    w.symbolImageView->setTextFormat(Qt::PlainText);
    w.symbolImageView->setObjectName(QStringLiteral("symbolImageView"));
    w.symbolImageView->setAlignment(Qt::AlignCenter);
    w.symbolImageView->setPixmap(symbolPicture(symbol, 80, view->devicePixelRatioF()));
    column->addWidget(w.symbolImageView);
    column->addSpacing(24);

    w.decriptionLabel = new QLabel(description);
    w.decriptionLabel->setTextFormat(Qt::PlainText);
    w.decriptionLabel->setObjectName(QStringLiteral("decriptionLabel"));
    w.decriptionLabel->setAlignment(Qt::AlignCenter);
    w.decriptionLabel->setWordWrap(true);
    w.decriptionLabel->setFont(Fonts::system(16));
    // Autofill paints the label's own background in the screen colour.
    w.decriptionLabel->setAutoFillBackground(true);
    QPalette labelPalette = w.decriptionLabel->palette();
    labelPalette.setColor(QPalette::Window, LVColors::screenBackground);
    labelPalette.setColor(QPalette::WindowText, QColor(86, 90, 92));
    w.decriptionLabel->setPalette(labelPalette);
    column->addWidget(w.decriptionLabel);
    column->addSpacing(40);

    w.nexStepButon = makeButton(nextTitle, QStringLiteral("nexStepButon"), LVColors::brand, Qt::white);
    column->addWidget(w.nexStepButon);
    column->addSpacing(15);
    w.backButton = makeButton(backTitle, QStringLiteral("scanBackButton"), Qt::white, QColor(86, 90, 92));
    column->addWidget(w.backButton);
    // The stretch takes the spare height, keeping the column under the top margin.
    column->addStretch(1);
    return w;
}

} // namespace LVScanScreenLayout
