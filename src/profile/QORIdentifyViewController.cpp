/*
 * Shows the identity screen as two tick rows and registers it with the storyboard, under the
 * editIdentity scene and the editToIdentity segue, during static initialisation. On load it ticks
 * row 1 only when the model's identity is 1, and row 0 otherwise. A tap on the row that is not
 * ticked writes that row to the model, runs the refresh callback and pops the screen.
 */
#include "profile/QORIdentifyViewController.h"

#include "platform/fonts.h"
#include "platform/storyboard.h"
#include "profile/LVInfomationModel.h"

#include <QLabel>

namespace {

const QString kStoryboard = QStringLiteral("EditInformation");
const QString kScene = QStringLiteral("editIdentity");

// Registration runs while statics are initialised, so the scene can be found by name before any
// screen asks for it.
const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QORIdentifyViewController); });
    Storyboard::registerSegue(kStoryboard, QStringLiteral("EditInformation"), QStringLiteral("editToIdentity"),
                              kScene);
    return true;
}();

} // namespace

QORIdentifyViewController::QORIdentifyViewController(QObject *parent)
    : QORTickRowsController({QStringLiteral("摄影师"), QStringLiteral("摄影爱好者")}, parent)
{
}

void QORIdentifyViewController::viewDidLoad()
{
    QORTickRowsController::viewDidLoad();
    setTitle(QStringLiteral("身份"));
    photographer()->setText(Fonts::glyph(checkGlyph));
    amateur()->setText(Fonts::glyph(checkGlyph));
    // With no model, or with any identity other than 1, row 0 is ticked.
    m_currentRow = m_dataModel && m_dataModel->identity() == 1 ? 1 : 0;
    _updateStatusWithSelectedCellRow(int(m_currentRow));
}

void QORIdentifyViewController::didTapRow(int row)
{
    // A tap on the row already ticked changes nothing and keeps the screen open.
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    _uploadData(row);
    _updateStatusWithSelectedCellRow(row);
}

void QORIdentifyViewController::_uploadData(int row)
{
    if (m_dataModel)
        m_dataModel->setIdentity(row);
    if (didModifyIdentityData)
        didModifyIdentityData();
    // The screen leaves after every change, so each visit makes at most one change.
    popSelf();
}

void QORIdentifyViewController::_updateStatusWithSelectedCellRow(int row)
{
    // Both check glyphs were set on load, and only their visibility shows which row is ticked.
    photographer()->setVisible(row == 0);
    amateur()->setVisible(row != 0);
}
