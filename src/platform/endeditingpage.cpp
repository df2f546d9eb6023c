/*
 * A press on the page itself ends editing within it, then goes on as a normal press.
 */
#include "platform/endeditingpage.h"

#include "platform/textfield.h"

void EndEditingPage::mousePressEvent(QMouseEvent *event)
{
    endEditing(this);
    QWidget::mousePressEvent(event);
}
