// Photo-library picker benchmark: an album of 200 generated photos of 4000 x 3000 pixels, opened in the picker and
// scrolled from top to bottom at a steady 8 points per frame on the offscreen platform. Measures the time from
// creating the picker to its first complete grid (every cell on screen with its thumbnail, painted), each frame's
// time from the offset change to a finished repaint, and the peak growth of the resident memory. Beside it, in the
// same run, a bare QListView in icon mode shows the same photos newest first, its thumbnails decoded the same way
// (the library's aspect-ratio thumbnail, only for the items it paints, a few screens of them kept). Prints both and
// the ratios picker / bare.
//
//   bench_picker [--photos N] [--runs N]

#include "platform/clock.h"
#include "platform/photolibrary.h"
#include "platform/window.h"
#include "works/authoring/KaPhotoListView.h"
#include "works/authoring/KaPhotoPickerViewController.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCache>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 667;
constexpr int kStep = 8;

// Resident memory of the process in kilobytes.
qint64 residentKB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// A camera-roll album of count photos of 4000 x 3000: eight distinct pictures, copied to fill the album.
QString makeLibrary(const QString &root, int count)
{
    QDir dir(root);
    dir.mkpath(QStringLiteral("camera"));
    QFile manifest(dir.filePath(QStringLiteral("library.json")));
    manifest.open(QIODevice::WriteOnly);
    manifest.write(R"({"albums": [{"folder": "camera", "name": "相机胶卷", "kind": "savedPhotos"}]})");
    manifest.close();
    QStringList originals;
    for (int i = 0; i < 8; ++i) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 45, 120, 220));
        QPainter p(&image);
        p.setPen(QPen(QColor::fromHsv(i * 45, 200, 120), 40));
        for (int k = 0; k < 12; ++k)
            p.drawEllipse(QPoint(400 + k * 300, 600 + (k % 4) * 500), 200 + k * 20, 160 + k * 10);
        p.end();
        const QString path = dir.filePath(QStringLiteral("camera/ORIG_%1.jpg").arg(i));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(85);
        writer.write(image);
        originals.append(path);
    }
    for (int i = 0; i < count; ++i)
        QFile::copy(originals[i % 8], dir.filePath(QStringLiteral("camera/IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'))));
    for (const QString &path : originals)
        QFile::remove(path);
    // Read every file once, so that neither side pays for the disk.
    for (const QString &name : QDir(dir.filePath(QStringLiteral("camera"))).entryList(QDir::Files)) {
        QFile f(dir.filePath(QStringLiteral("camera/") + name));
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
    return dir.filePath(QStringLiteral("camera"));
}

// The bare baseline's model: the album's photos newest first, each thumbnail decoded when the view first asks for
// it and a few screens of them kept.
class ThumbnailModel : public QAbstractListModel
{
public:
    explicit ThumbnailModel(const QList<PhotoAsset> &assets, QObject *parent = nullptr)
        : QAbstractListModel(parent)
        , m_assets(assets)
    {
        m_cache.setMaxCost(96);
    }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_assets.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DecorationRole || !index.isValid())
            return {};
        if (QPixmap *cached = m_cache.object(index.row()))
            return *cached;
        ++decodes;
        auto *pixmap = new QPixmap(QPixmap::fromImage(m_assets.at(index.row()).aspectRatioThumbnail()));
        const QPixmap copy = *pixmap;
        m_cache.insert(index.row(), pixmap);
        return copy;
    }
    mutable int decodes = 0;

private:
    QList<PhotoAsset> m_assets;
    mutable QCache<int, QPixmap> m_cache;
};

// Shows a top-level widget and waits until the window system lets it paint.
void showExposed(QWidget *widget)
{
    widget->show();
    QElapsedTimer waited;
    waited.start();
    while ((!widget->windowHandle() || !widget->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[at];
}

struct Result
{
    double firstGridMs = 0;
    std::vector<double> frames;   // microseconds
    qint64 peakKB = 0;
    int cellsAlive = 0;
};

Result runPicker()
{
    Result result;
    const qint64 before = residentKB();
    QElapsedTimer timer;
    timer.start();
    auto *picker = new KaPhotoPickerViewController;
    picker->setMaximumNumberOfSelection(10000);
    picker->setMultipleSelection(true);
    QWidget *view = picker->view();
    view->resize(kWidth, kHeight);
    showExposed(view);
    KaPhotoListView *grid = picker->photoListView();
    auto complete = [&] {
        if (grid->assets().isEmpty())
            return false;
        const auto cells = grid->visibleCells();
        if (cells.isEmpty())
            return false;
        for (CollectionViewCell *cell : cells)
            if (!static_cast<KaPhotoListCell *>(cell)->imageView()->hasImage())
                return false;
        return true;
    };
    while (!complete() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    view->repaint();
    result.firstGridMs = double(timer.nsecsElapsed()) / 1e6;
    result.peakKB = residentKB() - before;

    const int end = int(grid->maximumContentOffset().y());
    for (int y = int(grid->minimumContentOffset().y()) + kStep; y <= end; y += kStep) {
        timer.start();
        grid->setContentOffset(QPointF(0, y));
        view->repaint();
        result.frames.push_back(double(timer.nsecsElapsed()) / 1000.0);
        result.peakKB = std::max(result.peakKB, residentKB() - before);
    }
    result.cellsAlive = int(grid->visibleCells().size());
    delete picker;
    QCoreApplication::processEvents();
    return result;
}

Result runBare(const QString &albumFolder, int *decodes)
{
    Result result;
    const qint64 before = residentKB();
    QElapsedTimer timer;
    timer.start();
    PhotoAlbum album(QStringLiteral("相机胶卷"), PhotoAlbumKind::SavedPhotos, albumFolder,
                     PhotoLibrary::shared().rootPath());
    QList<PhotoAsset> assets = album.assets(PhotoAssetFilter::AllPhotos);
    std::reverse(assets.begin(), assets.end());
    const int side = int(KaPhotoListView::itemSide(kWidth));
    QListView list;
    list.resize(kWidth, kHeight);
    list.setViewMode(QListView::IconMode);
    list.setMovement(QListView::Static);
    list.setResizeMode(QListView::Adjust);
    list.setUniformItemSizes(true);
    list.setSpacing(1);
    list.setIconSize(QSize(side, side));
    list.setGridSize(QSize(side + 2, side + 2));
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ThumbnailModel model(assets);
    list.setModel(&model);
    showExposed(&list);
    // The view lays its items out later on its own; the grid is complete once laid out and painted.
    list.doItemsLayout();
    list.repaint();
    result.firstGridMs = double(timer.nsecsElapsed()) / 1e6;
    result.peakKB = residentKB() - before;
    QScrollBar *bar = list.verticalScrollBar();
    for (int y = kStep; y <= bar->maximum(); y += kStep) {
        timer.start();
        bar->setValue(y);
        list.repaint();
        result.frames.push_back(double(timer.nsecsElapsed()) / 1000.0);
        result.peakKB = std::max(result.peakKB, residentKB() - before);
    }
    *decodes = model.decodes;
    if (bar->maximum() <= 0)
        std::fprintf(stderr, "bench_picker: the bare list did not scroll\n");
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Animations::setInstant(true);
    int photos = 200, runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--photos"))
            photos = std::max(8, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
    }
    QTemporaryDir root;
    std::fprintf(stderr, "bench_picker: writing %d photos of 4000 x 3000 ...\n", photos);
    const QString folder = makeLibrary(root.path(), photos);
    PhotoLibrary::shared().setRootPath(root.path());

    std::vector<double> firstPicker, firstBare, framesPicker, framesBare;
    qint64 peakPicker = 0, peakBare = 0;
    int decodes = 0, cells = 0;
    for (int run = 0; run < runs; ++run) {
        // Alternate which goes first, so that neither always meets a warmer process.
        Result picker, bare;
        if (run % 2 == 0) {
            picker = runPicker();
            bare = runBare(folder, &decodes);
        } else {
            bare = runBare(folder, &decodes);
            picker = runPicker();
        }
        firstPicker.push_back(picker.firstGridMs);
        firstBare.push_back(bare.firstGridMs);
        framesPicker.insert(framesPicker.end(), picker.frames.begin(), picker.frames.end());
        framesBare.insert(framesBare.end(), bare.frames.begin(), bare.frames.end());
        peakPicker = std::max(peakPicker, picker.peakKB);
        peakBare = std::max(peakBare, bare.peakKB);
        cells = picker.cellsAlive;
    }
    const double fp = percentile(firstPicker, 0.5), fb = percentile(firstBare, 0.5);
    const double pp = percentile(framesPicker, 0.95), pb = percentile(framesBare, 0.95);
    const double mp = percentile(framesPicker, 0.5), mb = percentile(framesBare, 0.5);
    std::printf("album of %d photos of 4000 x 3000, %d runs, %d pt per frame\n", photos, runs, kStep);
    std::printf("first complete grid  picker %9.1f ms   bare QListView %9.1f ms   ratio %6.2f\n", fp, fb,
                fb > 0 ? fp / fb : 0);
    std::printf("frame time median    picker %9.1f us   bare QListView %9.1f us   ratio %6.2f\n", mp, mb,
                mb > 0 ? mp / mb : 0);
    std::printf("frame time p95       picker %9.1f us   bare QListView %9.1f us   ratio %6.2f\n", pp, pb,
                pb > 0 ? pp / pb : 0);
    std::printf("peak memory growth   picker %9lld KB   bare QListView %9lld KB   ratio %6.2f\n",
                static_cast<long long>(peakPicker), static_cast<long long>(peakBare),
                peakBare > 0 ? double(peakPicker) / double(peakBare) : 0);
    std::printf("picker cells alive at the end: %d (cells exist only on screen); bare list decodes per run: %d\n",
                cells, decodes);
    return 0;
}
