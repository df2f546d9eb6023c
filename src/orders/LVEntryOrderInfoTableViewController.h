#pragma once

#include "frame/LVViewController.h"

// The new-order form, opened from the order list's add button and add-order row. Until the form lands it shows where
// it will be.
class LVEntryOrderInfoTableViewController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit LVEntryOrderInfoTableViewController(TableView::Style style = TableView::Style::Grouped,
                                                 QObject *parent = nullptr);
    QString placeholderText() const;

protected:
    void viewDidLoad() override;
};
