#pragma once

#include "frame/LVViewController.h"
#include "sets/LVSetModel.h"

#include <functional>

class Switch;
class TextField;

// "服装": whether the photographer provides clothing for the shoot and how many outfits. "保存" hands back the
// switch's state and the typed number (0 for an empty field), unchecked.
class QOREditSetSelectClothController : public LVViewController
{
    Q_OBJECT
public:
    explicit QOREditSetSelectClothController(QObject *parent = nullptr);

    LVSetModel model;
    std::function<void(bool provided, qint64 count)> callback;

    Switch *provideClothSwitch() const { return m_provideClothSwitch; }
    TextField *inputTextField() const { return m_inputTextField; }
    QWidget *secondTableViewCell() const { return m_secondTableViewCell; }
    // How opaque the number row is (0 invisible, 1 shown).
    qreal numberRowOpacity() const { return m_numberRowOpacity; }

protected:
    void viewDidLoad() override;

private:
    void _customWidget();
    void switchValueChange(bool on);
    void _setNumberRowOpacity(qreal opacity);
    void _save();

    Switch *m_provideClothSwitch = nullptr;
    TextField *m_inputTextField = nullptr;
    QWidget *m_secondTableViewCell = nullptr;
    qreal m_numberRowOpacity = 1;
};
