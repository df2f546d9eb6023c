#pragma once

#include "frame/LVViewController.h"
#include "profile/QORSelectAreaController.h"

#include <QPointer>
#include <QStringList>

class LVInfomationModel;

// The towns of the province chosen on the screen below: a tap appends the town to the province in the model's
// location, tells the delegate and goes back past the province list.
class QORSelectTownController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit QORSelectTownController(QObject *parent = nullptr);

    QStringList townArray() const { return m_townArray; }
    void setTownArray(const QStringList &towns) { m_townArray = towns; }
    QString provience() const { return m_provience; }
    void setProvience(const QString &province) { m_provience = province; }
    LVInfomationModel *dataModel() const { return m_dataModel; }
    void setDataModel(LVInfomationModel *model) { m_dataModel = model; }
    SelectedAreaDelegate *delegate() const { return m_delegateObject ? m_delegate : nullptr; }
    // Held weakly: the delegate must be a QObject.
    void setDelegate(SelectedAreaDelegate *delegate);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal estimatedHeightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void _customWidget();
    void _popBackPastProvinces();

    QStringList m_townArray;
    QString m_provience;
    QPointer<LVInfomationModel> m_dataModel;
    QPointer<QObject> m_delegateObject;
    SelectedAreaDelegate *m_delegate = nullptr;
};
