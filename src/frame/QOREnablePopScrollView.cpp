/*
 * Lets a navigation controller's gesture run alongside the scroller's own only as it begins with
 * the content at horizontal offset 0.
 */
#include "frame/QOREnablePopScrollView.h"

#include "platform/navigationcontroller.h"

QOREnablePopScrollView::QOREnablePopScrollView(QWidget *parent)
    : ScrollView(parent)
{
}

bool QOREnablePopScrollView::shouldRecognizeSimultaneouslyWith(GestureRecognizer *other)
{
    return other && qobject_cast<NavigationController *>(other->parent())
           && other->state() == GestureRecognizer::State::Began && contentOffset().x() == 0;
}
