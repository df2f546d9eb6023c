#pragma once

#include "platform/viewcontroller.h"

#include <QPointer>
#include <functional>

#include "platform/button.h"
class QLabel;

// The page presented after a withdrawal has been applied for: look at the records, or finish and go back to the
// wallet.
class QORApplyCashOutFinishController : public ViewController
{
    Q_OBJECT
public:
    explicit QORApplyCashOutFinishController(QObject *parent = nullptr);

    // Called with (true, true) for the records and (false, true) for finishing, before the page goes.
    std::function<void(bool checkRecords, bool done)> popAction;

    Button *checkButton() const { return m_checkButton; }
    Button *finishButton() const { return m_finishButton; }

    static constexpr char32_t symbolGlyph = 0xE919;

protected:
    void viewDidLoad() override;

private:
    void _customWidget();
    void _checkRecord();
    void _completion();

    QPointer<Button> m_checkButton;
    QPointer<Button> m_finishButton;
};
