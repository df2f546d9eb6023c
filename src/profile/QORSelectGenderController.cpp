/*
 * Gender screen built on the tick-row base, with female as row 0 and male as row 1. It is
 * registered as the "editSex" scene of the "EditInformation" storyboard.
 */
#include "profile/QORSelectGenderController.h"

#include "platform/fonts.h"
#include "platform/storyboard.h"
#include "profile/LVInfomationModel.h"

#include <QLabel>

namespace {

const QString kStoryboard = QStringLiteral("EditInformation");
const QString kScene = QStringLiteral("editSex");

const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QORSelectGenderController); });
    Storyboard::registerSegue(kStoryboard, QStringLiteral("EditInformation"), QStringLiteral("editToSex"), kScene);
    return true;
}();

} // namespace

QORSelectGenderController::QORSelectGenderController(QObject *parent)
    : QORTickRowsController({QStringLiteral("女"), QStringLiteral("男")}, parent)
{
}

void QORSelectGenderController::viewDidLoad()
{
    QORTickRowsController::viewDidLoad();
    setTitle(QStringLiteral("性别"));
    // Both ticks carry the glyph; which one shows is decided only by visibility.
    maleStatusLabel()->setText(Fonts::glyph(checkGlyph));
    femaleStatusLabel()->setText(Fonts::glyph(checkGlyph));
    // A missing model, or any gender value other than 1, starts with female ticked.
    const bool male = m_dataModel && m_dataModel->gender() == 1;
    _updateStatusWithSelectedCellRow(male ? 1 : 0);
}

void QORSelectGenderController::didTapRow(int row)
{
    _updateStatusWithSelectedCellRow(row);
    // The row number itself is the stored gender.
    if (m_dataModel)
        m_dataModel->setGender(row);
    // Reports only after the model is updated, and pops even when nothing is listening.
    if (selectedSex)
        selectedSex(QVariant());
    popSelf();
}

void QORSelectGenderController::_updateStatusWithSelectedCellRow(int row)
{
    maleStatusLabel()->setVisible(row != 0);
    femaleStatusLabel()->setVisible(row == 0);
}
