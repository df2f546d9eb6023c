#pragma once

#include "platform/viewcontroller.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

class Camera;
class ScanView;

// How the scan screen looks: where the square scan frame sits, its corner marks and its scanning animation.
struct ScanStyle
{
    // Where the corner marks sit against the frame's edge line.
    enum class CornerStyle { Inner = 0, Outer = 1, On = 2 };
    // What moves inside the frame while scanning.
    enum class Animation { LineMove = 0, None = 1 };

    int centerUpOffset = 44;          // how far the frame's centre sits above the view's centre
    int xScanRetangleOffset = 60;     // the frame's horizontal inset from each side of the view
    CornerStyle photoframeAngleStyle = CornerStyle::Outer;
    int photoframeLineW = 4;          // thickness of the corner marks
    int photoframeAngleW = 16;        // length of a corner mark along the top and bottom edges
    int photoframeAngleH = 16;        // length along the side edges
    QColor colorAngle{0, 187, 60};
    QColor colorRetangleLine{255, 255, 255, 150};
    QColor notRecoginitonArea{0, 0, 0, 128};   // the picture outside the frame is dimmed with this
    Animation animationStyle = Animation::LineMove;
    QPixmap animationImage;           // the moving line; a plain line in colorAngle without one
};

// One code found: its text and the camera picture it was found in.
struct ScanResult
{
    QString strScanned;
    QImage imgScanned;
};

// The camera QR-code scan screen: the camera picture filling the view with a square scan frame over it, dimmed
// outside the frame. Showing the screen draws the frame and starts scanning; each frame of the camera is read for
// QR codes (only inside the scan frame when recognition is limited to it), and the first frame with a code stops
// scanning and hands its codes to scanResultWithArray() once. startScanning() scans anew.
class ScanViewController : public ViewController
{
    Q_OBJECT
public:
    explicit ScanViewController(QObject *parent = nullptr);
    ~ScanViewController() override;

    ScanStyle style() const { return m_style; }
    void setStyle(const ScanStyle &style);
    // Recognition only inside the scan frame (off: the whole picture).
    bool isOpenInterestRect() const { return m_openInterestRect; }
    void setOpenInterestRect(bool limited) { m_openInterestRect = limited; }

    // The scan frame in the view's coordinates (its size, or the screen's before the view is laid out).
    QRect scanFrameRect() const;

    Camera *camera() const { return m_camera; }
    // The picture in which the last code was found.
    QImage scanImage() const { return m_scanImage; }
    void setScanImage(const QImage &image) { m_scanImage = image; }

    // Draws the scan frame and starts the camera and the reading of its frames; again after a result, it scans anew.
    void startScanning();
    void stopScanning();
    bool isScanning() const { return m_scanning; }
    bool isScanFrameDrawn() const { return m_frameDrawn; }

    // The sound of a code read successfully.
    void playSuccessSound();

    // The codes of a still picture, read as the camera's frames are (the whole picture).
    static QList<ScanResult> recognizeImage(const QImage &image);

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The codes of the frame that stopped scanning; subclasses act on them. The list may be empty for a still
    // picture without a code.
    virtual void scanResultWithArray(const QList<ScanResult> &results);

private:
    void frameCaptured(const QImage &frame);
    QRect frameRectInPicture(const QImage &frame) const;

    ScanStyle m_style;
    bool m_openInterestRect = false;
    bool m_scanning = false;
    bool m_frameDrawn = false;
    Camera *m_camera;
    ScanView *m_scanView = nullptr;
    QImage m_scanImage;
};
