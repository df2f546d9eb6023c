#pragma once

#include "platform/viewcontroller.h"

class QLabel;
class QPushButton;

// "扫描失败": the code held no text. Its next button returns to the scanner, which scans again; its back button
// returns to the screen that opened the scanner.
class LVScanFailureViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVScanFailureViewController(QObject *parent = nullptr);

    QLabel *symbolImageView = nullptr;
    QLabel *decriptionLabel = nullptr;
    QPushButton *nexStepButon = nullptr;
    QPushButton *backButton = nullptr;

protected:
    void viewDidLoad() override;

private:
    void customWidget();
    void _nextStep();
    void _back();
};
