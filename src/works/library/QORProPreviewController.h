#pragma once

#include "frame/LVViewController.h"

// The preview of one work, opened by its id. Until the preview lands it shows which work it would show.
class QORProPreviewController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORProPreviewController(QObject *parent = nullptr);
    QString placeholderText() const;

    // The work's id as text.
    QString pid;
    // The customer's review of a work made for an order: 0 not submitted, 1 under review, 2 approved.
    qint64 isVerify = 0;
    // Opened from an order (or from the photographer's own works) rather than from a public list.
    bool isOrder_or_pro_Page = false;

protected:
    void viewDidLoad() override;
};
