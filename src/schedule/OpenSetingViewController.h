#pragma once

#include "platform/viewcontroller.h"

#include <QPointer>

#include "platform/button.h"
#include <QLabel>

// The opening pattern of the whole coming year, applied by the server: all closed, all open, work days only,
// weekends only.
enum ScheduleBatchType : int {
    ScheduleBatchAllClosed = 0,
    ScheduleBatchAllOpen = 1,
    ScheduleBatchWorkDays = 2,
    ScheduleBatchWeekends = 3,
};

// Resets the whole schedule in one step: one of four opening patterns and the default number of orders an open day
// takes. The choice and the count live on the server; the screen reads them on opening and writes them on saving.
class OpenSetingViewController : public ViewController
{
    Q_OBJECT
public:
    explicit OpenSetingViewController(QObject *parent = nullptr);

    // The chosen pattern; none until the account fields arrive or a row is tapped.
    int openStatus() const { return m_openStatus; }
    bool hasChoice() const { return m_openStatus >= ScheduleBatchAllClosed && m_openStatus <= ScheduleBatchWeekends; }
    QList<QLabel *> checkArray() const;
    QList<Button *> choiceRows() const;
    Button *orderCountBaseView() const { return m_orderCountBaseView; }
    QLabel *dailyOrderLabel() const { return m_dailyOrderLabel; }
    QLabel *dailyTitleLabel() const { return m_dailyTitleLabel; }
    Button *saveButton() const { return m_saveButton; }

    // Marks the choice of the index; an index outside the four marks none.
    void changeOpenStatus(int tag);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

private:
    void setNavigationStyle();
    void initialze();
    void getScheduleState();
    void clickSaveButton();
    void modifyScheduleStateAndDefaultOrderCount();
    void styleCheck(QLabel *check, bool marked);

    QList<QPointer<QLabel>> m_checks;
    QList<QPointer<Button>> m_rows;
    QPointer<Button> m_orderCountBaseView;
    QPointer<QLabel> m_dailyOrderLabel;
    QPointer<QLabel> m_dailyTitleLabel;
    QPointer<Button> m_saveButton;
    int m_openStatus = -1;
};
