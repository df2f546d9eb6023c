#pragma once

#include "profile/LVInfomationModel.h"
#include "profile/QORTickRowsController.h"

#include <QPointer>
#include <QVariant>
#include <functional>


// The profile's gender: row 0 female, row 1 male. A tap ticks the row, stores its number as the model's gender,
// reports and leaves.
class QORSelectGenderController : public QORTickRowsController, public LVInfomationEditing
{
    Q_OBJECT
public:
    explicit QORSelectGenderController(QObject *parent = nullptr);

    LVInfomationModel *dataModel() const { return m_dataModel; }
    void setDataModel(LVInfomationModel *model) { m_dataModel = model; }
    // Called with no value after a choice.
    std::function<void(const QVariant &)> selectedSex;

    void setInfomationModel(LVInfomationModel *model) override { setDataModel(model); }
    void setInfomationRefresh(std::function<void(bool)> refresh) override
    {
        selectedSex = [refresh = std::move(refresh)](const QVariant &) {
            if (refresh)
                refresh(true);
        };
    }

    QLabel *femaleStatusLabel() const { return tickLabel(0); }
    QLabel *maleStatusLabel() const { return tickLabel(1); }

protected:
    void viewDidLoad() override;
    void didTapRow(int row) override;

private:
    void _updateStatusWithSelectedCellRow(int row);

    QPointer<LVInfomationModel> m_dataModel;
};
