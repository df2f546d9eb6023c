#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

class Timer;

// The phone's camera, played by pictures: frames come from an image file (the same picture each time) or from a
// folder of pictures (in the order of their names, over and over), about ten a second while the camera runs. The
// source is the configured one (AppConfig::cameraSource, LUMVANE_CAMERA / "camera") unless set otherwise; without
// one the camera runs and gives no frame, as a covered lens would. Frames can also be handed in directly.
class Camera : public QObject
{
    Q_OBJECT
public:
    static constexpr int frameIntervalMs = 100;

    explicit Camera(QObject *parent = nullptr);
    ~Camera() override;

    QString source() const { return m_source; }
    void setSource(const QString &path);   // a picture file or a folder; empty: no frames
    // The pictures of the source, in the order they play: the file, or the folder's pictures by name.
    QStringList framePaths() const { return m_paths; }

    void start();
    void stop();
    bool isRunning() const { return m_running; }

    // A frame as though the camera had just taken it: sent on when the camera runs, dropped otherwise.
    void deliverFrame(const QImage &frame);
    QImage lastFrame() const { return m_lastFrame; }

signals:
    void frameCaptured(const QImage &frame);

private:
    void nextFrame();

    QString m_source;
    QStringList m_paths;
    qsizetype m_next = 0;
    bool m_running = false;
    Timer *m_timer;
    QImage m_lastFrame;
};
