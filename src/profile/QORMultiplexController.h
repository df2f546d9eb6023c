#pragma once

#include "frame/LVViewController.h"
#include "frame/QORValidate.h"
#include "profile/LVInfomationModel.h"

#include <QPointer>
#include <functional>
#include <memory>

class TextField;

// One text field with "完成" for the profile's nickname. Under the title "昵称" the text must hold 1 to 20 characters;
// under any other title it is taken as it is. A text that passes becomes the model's user_name and the screen leaves.
class QORMultiplexController : public LVViewController, public LVInfomationEditing
{
    Q_OBJECT
public:
    explicit QORMultiplexController(QObject *parent = nullptr);
    ~QORMultiplexController() override;

    LVInfomationModel *dataModel() const { return m_dataModel; }
    void setDataModel(LVInfomationModel *model) { m_dataModel = model; }
    std::function<void()> needRefresh;

    TextField *inputTextField() const { return m_inputTextField; }

    void setInfomationModel(LVInfomationModel *model) override { setDataModel(model); }
    void setInfomationRefresh(std::function<void(bool)> refresh) override;
    void setInfomationTitle(const QString &title) override { setTitle(title); }

    static QString nicknameTitle() { return QStringLiteral("昵称"); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _customNavigationItem();
    void _customWidget();
    void _save();
    bool _validateInputString(const QString &text);
    void _showWarning();

    QPointer<LVInfomationModel> m_dataModel;
    QPointer<TextField> m_inputTextField;
    std::unique_ptr<QORValidate> m_validate;
};
