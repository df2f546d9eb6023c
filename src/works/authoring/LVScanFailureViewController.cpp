/*
 * Builds its screen from LVScanScreenLayout with the failure symbol and keeps the returned widgets
 * in its public fields, so those fields stay null until viewDidLoad. Both buttons hand the
 * navigation stack to SubVKTScanViewController, which decides what to pop to.
 */
#include "works/authoring/LVScanFailureViewController.h"

#include "platform/navigationcontroller.h"
#include "works/authoring/LVScanScreenLayout.h"
#include "works/authoring/SubVKTScanViewController.h"

#include <QPushButton>

LVScanFailureViewController::LVScanFailureViewController(QObject *parent)
    : ViewController(parent)
{
}

void LVScanFailureViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    customWidget();
}

void LVScanFailureViewController::customWidget()
{
    // The description holds a line break, which the layout's word-wrapped plain-text label shows
    // as two lines.
    const auto w = LVScanScreenLayout::build(this, QStringLiteral("扫描失败"), LVScanScreenLayout::Symbol::Failure,
                                             QStringLiteral("没有读到二维码的内容\n请对准电脑页面中的二维码重新扫描"),
                                             QStringLiteral("重新扫描"), QStringLiteral("返回"));
    symbolImageView = w.symbolImageView;
    decriptionLabel = w.decriptionLabel;
    nexStepButon = w.nexStepButon;
    backButton = w.backButton;
    connect(nexStepButon, &QPushButton::clicked, this, &LVScanFailureViewController::_nextStep);
    connect(backButton, &QPushButton::clicked, this, &LVScanFailureViewController::_back);
}

void LVScanFailureViewController::_nextStep()
{
    SubVKTScanViewController::popToScanner(navigationController());
}

void LVScanFailureViewController::_back()
{
    SubVKTScanViewController::popToOpener(navigationController());
}
