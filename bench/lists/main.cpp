// List scrolling benchmark: 500 order-like rows (an avatar, a thumbnail and three texts) in the platform's table
// view, with their images already in the image loader's memory cache, scrolled from top to bottom at a steady
// 8 points per frame on the offscreen platform. Each frame is timed from the offset change through the table's
// layout of its rows to a finished repaint of the window. Beside it, in the same run and alternating with it, the
// same rows in a bare QListView with a QStyledItemDelegate (the thumbnail as decoration, the three texts as lines).
// Prints the median and the 95th percentile frame time of each in microseconds and the ratios.
//
//   bench_lists [--runs N] [--rows N]
//
// The pictures come from an in-process stand-in server (its drawn "/demo/" pictures), loaded once before timing.

#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/tableview.h"
#include "standinserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;
// Every row is this tall in both views. The table's delegate answers it and the bare list gets it
// as a size hint, so both scroll the same content height: 500 rows give 44000.
constexpr int kRowHeight = 88;
// The offset added per timed frame. With 500 rows a pass runs from 8 up to 43328, which is 5416
// frames.
constexpr int kStep = 8;

// One order row's display data: two picture URLs and three texts built in advance.
struct Row
{
    QString avatar, thumbnail, title, subtitle, price;
};

// Builds count rows from the index alone. Avatars cycle through 40 URLs and covers through 60, so
// the rows share at most 100 distinct pictures. Kinds and states cycle by 6. Row 45, for example,
// gets customer5 and cover45.
QList<Row> makeRows(const QUrl &base, int count)
{
    static const char *const kinds[] = {"婚纱摄影", "儿童写真", "毕业照", "个人写真", "家庭合影", "情侣旅拍"};
    static const char *const states[] = {"待确认", "待付款", "待拍摄", "待上传原片", "待选片", "已完成"};
    QList<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Row r;
        r.avatar = base.resolved(QUrl(QStringLiteral("demo/avatars/customer%1.jpg").arg(i % 40))).toString();
        r.thumbnail = base.resolved(QUrl(QStringLiteral("demo/works/cover%1.jpg").arg(i % 60))).toString();
        r.title = QStringLiteral("%1 · 订单 %2").arg(QString::fromUtf8(kinds[i % 6])).arg(20260000 + i);
        // The day is padded to two digits and cycles through 1..28, so it is valid in any month.
        r.subtitle = QStringLiteral("客户 %1 · 2026-12-%2 10:00 · %3")
                         .arg(i % 97)
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                         .arg(QString::fromUtf8(states[i % 6]));
        // The price stays in 999..9998, because the remainder of i * 37 by 9000 is added to 999.
        // Row 2 gives 1073.
        r.price = QStringLiteral("¥ %1.00").arg(999 + (i * 37) % 9000);
        rows.append(r);
    }
    return rows;
}

// Its five subviews are all children of the content view. They are created once per cell and
// placed by layoutSubviews. The data source refills them each time the cell is reused.
class OrderRowCell : public TableViewCell
{
    Q_OBJECT
public:
    // Fonts and colours are set only here, so reuse changes nothing but texts and images.
    explicit OrderRowCell(const QString &identifier) : TableViewCell(Style::Default, identifier)
    {
        avatar = new ImageView(contentView());
        avatar->setContentMode(ImageView::ContentMode::AspectFill);
        thumbnail = new ImageView(contentView());
        thumbnail->setContentMode(ImageView::ContentMode::AspectFill);
        title = new QLabel(contentView());
        subtitle = new QLabel(contentView());
        price = new QLabel(contentView());
        QFont small = subtitle->font();
        small.setPointSizeF(12);
        subtitle->setFont(small);
        subtitle->setStyleSheet(QStringLiteral("color: #999"));
        price->setStyleSheet(QStringLiteral("color: rgb(246, 98, 72)"));
    }

    ImageView *avatar, *thumbnail;
    QLabel *title, *subtitle, *price;

protected:
    // Positions are fixed, and only the widths follow the content view. At a width of 375 the
    // thumbnail sits at x 296 and ends 15 short of the edge. The three texts run from x 61 for 225
    // points and end 10 before the thumbnail.
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        avatar->setGeometry(15, 12, 36, 36);
        thumbnail->setGeometry(w - 79, 12, 64, 64);
        title->setGeometry(61, 10, w - 150, 22);
        subtitle->setGeometry(61, 34, w - 150, 20);
        price->setGeometry(61, 58, w - 150, 20);
    }
};

class OrderTable : public TableViewDataSource, public TableViewDelegate
{
public:
    explicit OrderTable(const QList<Row> &rows) : m_rows(rows) {}

    int numberOfRowsInSection(TableView *, int) override { return int(m_rows.size()); }
    // The static_cast holds because the only factory registered under "order" makes OrderRowCell.
    // Every call sets all three texts and both pictures, so a reused cell keeps nothing from its
    // previous row.
    TableViewCell *cellForRowAtIndexPath(TableView *table, IndexPath path) override
    {
        auto *cell = static_cast<OrderRowCell *>(table->dequeueReusableCell(QStringLiteral("order"), path));
        const Row &r = m_rows.at(path.row);
        cell->title->setText(r.title);
        cell->subtitle->setText(r.subtitle);
        cell->price->setText(r.price);
        ImageLoader::shared().setImage(cell->avatar, r.avatar);
        ImageLoader::shared().setImage(cell->thumbnail, r.thumbnail);
        return cell;
    }
    // This must stay equal to kRowHeight, which main also uses for contentHeight and for the bare
    // list's size hint.
    qreal heightForRowAtIndexPath(TableView *, IndexPath) override { return kRowHeight; }

private:
    QList<Row> m_rows;
};

// A nearest-rank percentile on a sorted copy: the index is round(p * (n - 1)), clamped to the last
// element. For 5416 frames, p 0.95 picks index 5144 and p 0.5 picks 2708. An empty series gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[at];
}

// One pass from the top to the bottom; answers each frame's time in microseconds.
template<typename Scroll>
void timePass(QWidget *window, int contentHeight, Scroll scroll, std::vector<double> &frames)
{
    QElapsedTimer timer;
    // This scroll to 0 and its repaint are not timed, so every pass starts from the top with a
    // painted window.
    scroll(0);
    window->repaint();
    // The loop stops at the last offset at which the viewport is still full of content.
    for (int y = kStep; y <= contentHeight - kHeight; y += kStep) {
        timer.start();
        scroll(y);
        window->repaint();
        frames.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // This is set before QApplication is built, since the platform plugin is chosen at
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5, rowCount = 500;
    const QStringList args = app.arguments();
    // Options are read as pairs of name and value. A value that is not a number reads as 0 and is
    // raised to the minimum: 1 run or 20 rows.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--rows"))
            rowCount = std::max(20, args[i + 1].toInt());
    }

    StandinServer server;
    if (!server.start()) {
        std::fprintf(stderr, "bench_lists: the stand-in server could not listen\n");
        return 1;
    }
    // The loader's disk cache goes to a fresh directory, which is deleted when main returns.
    QTemporaryDir cache;
    ImageLoader::shared().setCacheDirectory(cache.path());
    const QList<Row> rows = makeRows(server.baseUrl(), rowCount);
    const int contentHeight = rowCount * kRowHeight;

    // The table.
    QWidget tableWindow;
    tableWindow.resize(kWidth, kHeight);
    auto *table = new TableView(TableView::Style::Plain, &tableWindow);
    table->setGeometry(0, 0, kWidth, kHeight);
    // The identifier must match the one that cellForRowAtIndexPath dequeues with.
    table->registerCellFactory(QStringLiteral("order"), [] { return new OrderRowCell(QStringLiteral("order")); });
    OrderTable source(rows);
    table->setDataSource(&source);
    table->setDelegate(&source);
    tableWindow.show();
    table->reloadData();
    QCoreApplication::processEvents();

    // Load every picture once: scroll through, waiting until the rows on screen have their images.
    {
        // One download is started per distinct URL, and the set drops repeats (100 URLs for 500
        // rows). Each callback counts down, and the wait gives up after 60 seconds.
        int pending = 0;
        QSet<QString> urls;
        for (const Row &r : rows) {
            urls.insert(r.avatar);
            urls.insert(r.thumbnail);
        }
        for (const QString &url : std::as_const(urls)) {
            ++pending;
            ImageLoader::shared().download(url, [&pending](const ImageLoadResult &) { --pending; });
        }
        QElapsedTimer waited;
        waited.start();
        while (pending > 0 && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Scrolls in half-screen steps of 333 points, with a few short event passes at each step,
        // so the cells on screen get their pictures while nothing is timed.
        for (int y = 0; y <= contentHeight - kHeight; y += kHeight / 2) {
            table->setContentOffset(QPointF(0, y));
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // The bare list with the same rows.
    QWidget listWindow;
    listWindow.resize(kWidth, kHeight);
    auto *list = new QListView(&listWindow);
    list->setGeometry(0, 0, kWidth, kHeight);
    // Per-pixel scrolling makes the scroll bar value a pixel offset, comparable to the table's
    // content offset.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setUniformItemSizes(true);
    list->setIconSize(QSize(64, 64));
    list->setItemDelegate(new QStyledItemDelegate(list));
    auto *model = new QStandardItemModel(list);
    for (const Row &r : rows) {
        auto *item = new QStandardItem(r.title + QLatin1Char('\n') + r.subtitle + QLatin1Char('\n') + r.price);
        // The thumbnail comes from the loader's memory cache filled above. It is scaled once,
        // while the model is built, to cover 128 by 128, so the timed frames pay for no
        // conversion.
        item->setData(QPixmap::fromImage(ImageLoader::shared().memoryImage(r.thumbnail))
                          .scaled(128, 128, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation),
                      Qt::DecorationRole);
        // This size hint matches the table's rows, so the list's content height equals
        // contentHeight.
        item->setData(QSize(kWidth, kRowHeight), Qt::SizeHintRole);
        model->appendRow(item);
    }
    list->setModel(model);
    listWindow.show();
    QCoreApplication::processEvents();

    std::vector<double> tableFrames, listFrames;
    // Each run does one table pass, then one list pass. The frames of all runs go into one series
    // per view.
    for (int run = 0; run < runs; ++run) {
        timePass(&tableWindow, contentHeight, [&](int y) { table->setContentOffset(QPointF(0, y)); }, tableFrames);
        timePass(&listWindow, contentHeight, [&](int y) { list->verticalScrollBar()->setValue(y); }, listFrames);
    }

    const double tMedian = percentile(tableFrames, 0.5), tP95 = percentile(tableFrames, 0.95);
    const double lMedian = percentile(listFrames, 0.5), lP95 = percentile(listFrames, 0.95);
    // Frames per run is the total divided by runs, since every pass has the same bounds.
    std::printf("rows %d, %d runs of %zu frames each (%d pt per frame)\n", rowCount, runs,
                tableFrames.size() / size_t(runs), kStep);
    std::printf("table view     median %8.1f us   p95 %8.1f us\n", tMedian, tP95);
    std::printf("bare QListView median %8.1f us   p95 %8.1f us\n", lMedian, lP95);
    std::printf("ratio          median %8.2f      p95 %8.2f\n", lMedian > 0 ? tMedian / lMedian : 0,
                lP95 > 0 ? tP95 / lP95 : 0);
    // After the last pass, counts the table's visible cells that still show both pictures. The
    // static_cast relies on every cell coming from the "order" factory.
    int withImages = 0;
    const auto cells = table->visibleCells();
    for (TableViewCell *cell : cells) {
        auto *row = static_cast<OrderRowCell *>(cell);
        withImages += row->avatar->hasImage() && row->thumbnail->hasImage();
    }
    std::printf("cell widgets alive in the table: %d, %d of them with both pictures\n", int(cells.size()),
                withImages);
    return 0;
}

#include "main.moc"
