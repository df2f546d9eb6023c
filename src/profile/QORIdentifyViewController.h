#pragma once

#include "profile/LVInfomationModel.h"
#include "profile/QORTickRowsController.h"

#include <QPointer>
#include <functional>


// The profile's identity: row 0 photographer, row 1 amateur. The ticked row does nothing; the other one is stored as
// the model's identity, reported, ticked, and the screen leaves.
class QORIdentifyViewController : public QORTickRowsController, public LVInfomationEditing
{
    Q_OBJECT
public:
    explicit QORIdentifyViewController(QObject *parent = nullptr);

    LVInfomationModel *dataModel() const { return m_dataModel; }
    void setDataModel(LVInfomationModel *model) { m_dataModel = model; }
    std::function<void()> didModifyIdentityData;

    void setInfomationModel(LVInfomationModel *model) override { setDataModel(model); }
    void setInfomationRefresh(std::function<void(bool)> refresh) override
    {
        didModifyIdentityData = [refresh = std::move(refresh)] {
            if (refresh)
                refresh(true);
        };
    }

    qint64 currentRow() const { return m_currentRow; }
    QLabel *photographer() const { return tickLabel(0); }
    QLabel *amateur() const { return tickLabel(1); }

protected:
    void viewDidLoad() override;
    void didTapRow(int row) override;

private:
    void _uploadData(int row);
    void _updateStatusWithSelectedCellRow(int row);

    QPointer<LVInfomationModel> m_dataModel;
    qint64 m_currentRow = 0;
};
