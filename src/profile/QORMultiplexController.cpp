/*
 * Registers the nickname screen with the storyboard and builds one white row with a text field,
 * filled from the model's user_name. On "完成" the screen checks, stores and leaves. The parent
 * hands in the model, title and refresh callback through the LVInfomationEditing setters, and the
 * model must be set before the view loads for the field to start filled. _save joins the pieces:
 * validate, write user_name, call needRefresh, then pop.
 */
#include "profile/QORMultiplexController.h"

#include "platform/alert.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "platform/window.h"
#include "profile/LVInfomationModel.h"

#include <QPushButton>

namespace {

const QString kStoryboard = QStringLiteral("EditInformation");
const QString kScene = QStringLiteral("editNickName");

// Runs once during static initialisation, so the scene and the segue from "EditInformation" to it
// exist before any storyboard asks for them.
const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QORMultiplexController); });
    Storyboard::registerSegue(kStoryboard, QStringLiteral("EditInformation"), QStringLiteral("editToNickName"),
                              kScene);
    return true;
}();

} // namespace

QORMultiplexController::QORMultiplexController(QObject *parent)
    : LVViewController(parent)
{
}

QORMultiplexController::~QORMultiplexController() = default;

void QORMultiplexController::setInfomationRefresh(std::function<void(bool)> refresh)
{
    // The parent's callback always receives true. A null callback still leaves needRefresh set,
    // but calling it then does nothing.
    needRefresh = [refresh = std::move(refresh)] {
        if (refresh)
            refresh(true);
    };
}

void QORMultiplexController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customNavigationItem();
    _customWidget();
}

void QORMultiplexController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
}

void QORMultiplexController::_customNavigationItem()
{
    QPushButton *done = Buttons::text(QStringLiteral("完成"), LVColors::brand, 15, nullptr);
    done->setAccessibleName(QStringLiteral("完成"));
    done->setFixedSize(44, 44);
    connect(done, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(done));
}

void QORMultiplexController::_customWidget()
{
    auto *row = new QWidget(view());
    fillBackground(row, Qt::white);
    row->setGeometry(0, 15, Screen::width(), 50);
    m_inputTextField = new TextField(row);
    m_inputTextField->setObjectName(QStringLiteral("inputTextField"));
    m_inputTextField->setGeometry(15, 0, Screen::width() - 30, 50);
    m_inputTextField->setFont(Fonts::system(15));
    m_inputTextField->setTintColor(LVColors::brand);
    m_inputTextField->setFrame(false);
    m_inputTextField->setPlaceholder(QStringLiteral("请输入昵称"));
    // The field's accessible name is the screen title, or "昵称" while no title has been set.
    m_inputTextField->setAccessibleName(title().isEmpty() ? nicknameTitle() : title());
    if (m_dataModel)
        m_inputTextField->setText(m_dataModel->user_name());
}

void QORMultiplexController::_save()
{
    // A rejected text leaves the model untouched and the screen open. On success the model changes
    // before needRefresh runs, so the parent reloads the new name.
    m_inputTextField->resignFirstResponder();
    const QString text = m_inputTextField->text();
    if (!_validateInputString(text)) {
        _showWarning();
        return;
    }
    if (m_dataModel)
        m_dataModel->setUser_name(text);
    if (needRefresh)
        needRefresh();
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

bool QORMultiplexController::_validateInputString(const QString &text)
{
    // Only the nickname has a rule; other uses of the screen take the text as it is.
    if (title() != nicknameTitle())
        return true;
    // A fresh validator each time, so the message that _showWarning reads belongs to this check.
    m_validate = std::make_unique<QORValidate>();
    return m_validate->validateNickname(text);
}

void QORMultiplexController::_showWarning()
{
    // Without a validator or a message from it, the alert falls back to a general one.
    QString message = m_validate ? m_validate->validateMessage() : QString();
    if (message.isEmpty())
        message = QStringLiteral("您的输入有误");
    AlertController *alert = AlertController::alertController(QStringLiteral("提示"), message);
    alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Cancel, {});
    presentViewController(alert, true);
}
