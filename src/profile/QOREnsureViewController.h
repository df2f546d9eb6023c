#pragma once

#include "profile/QORTickRowsController.h"

#include <functional>

// A choice between yes (row 0) and no (row 1): the default row is ticked when the screen opens; a tap ticks the row,
// reports it and leaves.
class QOREnsureViewController : public QORTickRowsController
{
    Q_OBJECT
public:
    explicit QOREnsureViewController(QObject *parent = nullptr);

    qint64 defaultSelectedIndex = 0;
    std::function<void(qint64 row)> selectedIndex;

    QLabel *positiveSymbol() const { return tickLabel(0); }
    QLabel *negativeSymbol() const { return tickLabel(1); }

protected:
    void viewDidLoad() override;
    void didTapRow(int row) override;

private:
    void _initializ();
    void _selectedActionWithSectedCellIndexPath(int row);
};
