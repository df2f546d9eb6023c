// A gallery of the small shared controls and text inputs, built only here, for looking at: every control, both text
// inputs empty with their placeholders and grown to three lines, and the animated label in the middle of a change.
#include "frame/CircleButton.h"
#include "frame/GVTextView.h"
#include "frame/LVCircleButton.h"
#include "frame/LVCircleImageView.h"
#include "frame/NPLimitText.h"
#include "frame/QORCollectionViewCell.h"
#include "frame/QORDashBorderField.h"
#include "frame/QOREnablePopScrollView.h"
#include "frame/QORFreeView.h"
#include "frame/QORGuideView.h"
#include "frame/QORRoundImageView.h"
#include "frame/QORTextField.h"
#include "frame/QORVerticalButton.h"
#include "frame/TKButton.h"
#include "frame/TKRoundImageView.h"
#include "frame/TextAnimationLabel.h"
#include "platform/collectionview.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/random.h"
#include "testapp.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// The brand orange, the grouped background and the dark text colour, shared by all the gallery
// screens.
const QColor kBrand(246, 98, 72);
const QColor kBackground(239, 239, 244);
const QColor kDarkText(74, 74, 74);

// Loads a named image as a QImage for the image views and cells.
QImage photo(const QString &name)
{
    return Image::named(name).toImage();
}

void fill(QWidget *view, const QColor &color)
{
    // Auto-fill must be on, or the Window colour set in the palette is never painted.
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
}

// The three fields expose the controls that the test drives after viewDidLoad. They stay null
// until the screen loads.
class ControlsScreen : public ViewController
{
    Q_OBJECT
public:
    QORRoundImageView *roundImage = nullptr;
    GVTextView *grown = nullptr;
    TextAnimationLabel *label = nullptr;

protected:
    void viewDidLoad() override
    {
        QWidget *v = view();
        fill(v, kBackground);

        roundImage = new QORRoundImageView(v);
        roundImage->setGeometry(20, 30, 64, 64);
        roundImage->setImage(photo(QStringLiteral("home01.jpg")), kBrand, 3);
        auto *tkImage = new TKRoundImageView(v);
        tkImage->setGeometry(100, 30, 64, 64);
        tkImage->setImage(photo(QStringLiteral("home02.jpg")));
        auto *circleImage = new LVCircleImageView(v);
        circleImage->setGeometry(180, 30, 64, 64);
        circleImage->setContentMode(ImageView::ContentMode::AspectFill);
        circleImage->setImage(photo(QStringLiteral("home03.jpg")));
        circleImage->setBorderWidth(2);
        circleImage->setBorderColor(Qt::white);
        auto *vertical = new QORVerticalButton(v);
        vertical->setGeometry(275, 24, 64, 84);
        // The vertical button stacks an image above its title inside 64x84, the image asked for at
        // 64x64.
        vertical->setImage(Image::named(QStringLiteral("tab_orders_selected"), QSize(64, 64)));
        vertical->setTitle(QStringLiteral("订单"));
        vertical->setTitleColor(kDarkText);
        vertical->setFont(Fonts::system(12));

        auto *tk = new TKButton(v);
        tk->setGeometry(20, 118, 150, 40);
        tk->setScale(0.3);
        tk->setTitle(QStringLiteral("全部作品"));
        tk->setTitleColor(kDarkText);
        tk->setFont(Fonts::system(14));
        tk->setImage(Image::named(QStringLiteral("tab_workbench"), QSize(44, 22)));
        tk->setBackgroundColor(Qt::white);
        auto *circle = new CircleButton(v);
        circle->setGeometry(185, 118, 80, 40);
        circle->setTitle(QStringLiteral("预约"));
        circle->setFont(Fonts::system(15));
        circle->setBackgroundColor(kBrand);
        auto *pill = new LVCircleButton(v);
        pill->setGeometry(275, 118, 80, 40);
        pill->setTitle(QStringLiteral("确定"));
        pill->setFont(Fonts::system(15));
        pill->setBackgroundColor(kBrand);

        auto *titleField = new QORTextField(v);
        titleField->setGeometry(20, 172, 335, 40);
        titleField->setPlaceholder(QStringLiteral("请输入作品标题"));
        titleField->setLeftInset(10);
        titleField->setFont(Fonts::system(14));
        titleField->setStyleSheet(QStringLiteral("background: white;"));

        // The dark 60-point strip makes the dashed field's white text and light placeholder
        // visible.
        auto *strip = new QWidget(v);
        strip->setGeometry(0, 224, 375, 60);
        fill(strip, QColor(74, 74, 74));
        auto *dashed = new QORDashBorderField(strip);
        dashed->setGeometry(20, 10, 335, 40);
        dashed->setPlaceholder(QStringLiteral("添加作品描述"));
        dashed->setPlaceholderColor(QColor(200, 200, 200));
        dashed->setTextColor(Qt::white);
        dashed->setAlignment(Qt::AlignCenter);
        dashed->setFont(Fonts::system(14));
        dashed->setStyleSheet(QStringLiteral("background: transparent;"));

        // Two NPLimitText inputs differ only by their first argument. The 40-tall one takes a
        // 10-character limit that matches its placeholder, and the other is 60 tall.
        auto *limitField = new NPLimitText(0, v);
        limitField->setGeometry(20, 296, 335, 40);
        limitField->setMaxLength(10);
        limitField->setPlaceholder(QStringLiteral("最多输入10个字"));
        auto *limitView = new NPLimitText(1, v);
        limitView->setGeometry(20, 346, 335, 60);
        limitView->setPlaceholder(QStringLiteral("请输入套系简介"));

        auto *empty = new GVTextView(v);
        empty->setGeometry(20, 416, 335, 36);
        empty->setFont(Fonts::system(14));
        empty->setPlaceholder(QStringLiteral("写点什么吧"));
        // Starts 36 tall, with growth capped at three rows by setExtendLimitRow. controls() types
        // until it reaches that cap.
        grown = new GVTextView(v);
        grown->setGeometry(20, 462, 335, 36);
        grown->setFont(Fonts::system(14));
        grown->setTextColor(kDarkText);
        grown->setExtendLimitRow(3);
        grown->setPlaceholder(QStringLiteral("拍摄备注"));

        // The label animates between texts; controls() sets two texts and captures the change
        // partway.
        label = new TextAnimationLabel(v);
        label->setGeometry(20, 560, 335, 56);
        label->setFont(Fonts::bold(26));
        label->setAlignment(Qt::AlignCenter);
        label->setTextColor(kBrand);
    }
};

// A collection cell with a full-size picture and a round delete badge, named "删除" so the badge
// passes the accessibility check.
class Badged : public QORCollectionViewCell
{
    Q_OBJECT
public:
    explicit Badged(QWidget *parent = nullptr) : QORCollectionViewCell(parent)
    {
        picture = new ImageView(contentView());
        picture->setContentMode(ImageView::ContentMode::AspectFill);
        badge = new CircleButton(contentView());
        badge->setTitle(QStringLiteral("×"));
        badge->setAccessibleName(QStringLiteral("删除"));
        badge->setBackgroundColor(kBrand);
        badge->setRadius(11);
        badge->setFont(Fonts::bold(14));
    }
    ImageView *picture;
    CircleButton *badge;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QORCollectionViewCell::resizeEvent(event);
        picture->setGeometry(contentView()->rect());
        // The 22-point badge reaches 6 points past the right edge and 6 points above the top.
        badge->setGeometry(width() - 16, -6, 22, 22);   // sticks out of the top right corner
    }
};

// This screen is its grid's data source and flow-layout delegate, and always answers six items.
class ListsScreen : public ViewController, public CollectionViewDataSource, public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    QOREnablePopScrollView *pager = nullptr;

    int numberOfItemsInSection(CollectionView *, int) override { return 6; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override
    {
        auto *cell = static_cast<Badged *>(collectionView->dequeueReusableCell(QStringLiteral("photo"), indexPath));
        cell->setRow(indexPath.item());
        // Items 0 to 5 cycle through home01, home02, home03, then home01 again, because item % 3 +
        // 1 yields 1, 2, 3, 1, 2, 3.
        cell->picture->setImage(photo(QStringLiteral("home0%1.jpg").arg(indexPath.item() % 3 + 1)));
        return cell;
    }

protected:
    void viewDidLoad() override
    {
        QWidget *v = view();
        fill(v, kBackground);
        auto *free = new QORFreeView(v);
        free->move(0, 20);
        free->setTitleString(QStringLiteral("暂无待办任务"));
        free->setSubtileString(QStringLiteral("新的订单会出现在这里"));

        auto *layout = new CollectionViewFlowLayout;
        layout->setItemSize(QSizeF(100, 100));
        // With 100x100 items, 20-point side insets and 16-point line spacing, three items fit on
        // each row of the 375-wide grid.
        layout->setSectionInset(EdgeInsets{16, 20, 16, 20});
        layout->setMinimumLineSpacing(16);
        auto *grid = new CollectionView(layout, v);
        grid->setGeometry(0, 175, 375, 250);
        fill(grid, Qt::white);
        grid->registerClass<Badged>(QStringLiteral("photo"));
        grid->setDataSource(this);
        grid->setDelegate(this);

        pager = new QOREnablePopScrollView(v);
        pager->setGeometry(0, 445, 375, 200);
        pager->setPagingEnabled(true);
        // The content is three 375-wide pages. Each label starts 20 points into its page and is
        // 335 wide, leaving 20 on each side.
        pager->setContentSize(QSizeF(375 * 3, 200));
        const QColor pages[] = {QColor(255, 214, 204), QColor(214, 232, 255), QColor(220, 244, 214)};
        for (int i = 0; i < 3; ++i) {
            auto *page = new QLabel(QStringLiteral("第%1页").arg(i + 1), pager->contentView());
            page->setGeometry(375 * i + 20, 0, 335, 200);
            page->setAlignment(Qt::AlignCenter);
            page->setFont(Fonts::system(18));
            fill(page, pages[i]);
        }
    }
};

} // namespace

class TestControlsGallery : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so the fixed random source of controls() does not carry over
    // into lists() or guide().
    void cleanup() { RandomSource::unfix(); }

    void controls()
    {
        TestApp app;
        // Replaces random draws with a fixed arithmetic sequence, so each run draws the same
        // values.
        RandomSource::fix([n = 7u]() mutable { return n += 2654435761u; });
        auto *screen = new ControlsScreen;
        app.setRoot(screen);
        // The round image may not be set when the screen first shows, so the test waits until it
        // is.
        QVERIFY(app.waitFor([&] { return screen->roundImage->hasImage(); }));
        const QStringList phrases{"外景拍摄很顺利，", "客户很满意。", "下周再拍一组海边的照片，", "记得带上反光板", "和备用电池，",
                                  "还有两套礼服", "与一束鲜花。"};
        // Types one phrase at a time and stops as soon as three lines are reached, so the view is
        // never pushed past its cap.
        for (const QString &phrase : phrases) {
            if (screen->grown->numberOfLines() >= 3)
                break;
            app.type(screen->grown, phrase);
        }
        QCOMPARE(screen->grown->numberOfLines(), 3u);
        // Three lines make the 36-point view grow past 70.
        QVERIFY(screen->grown->height() > 70);
        screen->grown->clearFocus();

        screen->label->setText(QStringLiteral("春日外景"));
        // The first text gets 2000 ms to settle completely. The second change is then caught 330
        // ms in.
        app.advance(2000);
        screen->label->setText(QStringLiteral("海边婚纱"));
        app.advance(330);   // the old characters falling, the new ones coming in

        // Every control a person taps or types into can be named by a screen reader.
        for (QWidget *w : app.visibleWidgets()) {
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                QVERIFY2(!button->accessibleName().isEmpty() || !button->text().isEmpty(), w->metaObject()->className());
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w))
                QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
        }
        app.screenshot(QStringLiteral("gallery_controls"));
    }

    void lists()
    {
        TestApp app;
        auto *screen = new ListsScreen;
        app.setRoot(screen);
        app.advance(100);
        app.screenshot(QStringLiteral("gallery_lists"));
    }

    void guide()
    {
        TestApp app;
        auto *screen = new ListsScreen;
        app.setRoot(screen);
        app.advance(100);
        // The guide covers the whole screen view and is placed inside it, at a point over the
        // grid.
        auto *guide = new QORGuideView(screen->view()->rect(), QPointF(70, 225), 50, screen->view());
        guide->show();
        app.screenshot(QStringLiteral("gallery_guide"));
    }
};

QTEST_MAIN(TestControlsGallery)
#include "tst_controlsgallery.moc"
