#pragma once

#include "platform/scrollview.h"

// A sideways scroller that lets the navigation back swipe begin on it while its first page shows (horizontal offset
// 0); elsewhere the scroller keeps the swipe for itself.
class QOREnablePopScrollView : public ScrollView
{
    Q_OBJECT
public:
    explicit QOREnablePopScrollView(QWidget *parent = nullptr);

    bool shouldRecognizeSimultaneouslyWith(GestureRecognizer *other) override;
};
