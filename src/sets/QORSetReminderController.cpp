/*
 * Builds the reminder-editing screen: a white text area, eight category buttons in a four-column
 * grid, a help button, and a save item in the bar. On load it asks the server for the template
 * list under the HUD and keeps the array. Pressing a category button highlights that button alone
 * and puts the category's template into the text area. If no list has been kept yet, it loads the
 * list first. Saving hands the typed text to callback, if one is set, and pops the screen.
 */
#include "sets/QORSetReminderController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/QORDescriptionView.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "platform/window.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>

LUMVANE_REGISTER_SCENE("QOREditSet", "QORSetReminderController", QORSetReminderController);

namespace {

// The number of category buttons. Tags run from 1 to kCategories, and the tag minus one is the
// index into both m_typeButtons and the template array.
constexpr int kCategories = 8;

// The look of every category button except the one pressed last.
QString normalLook()
{
    return QStringLiteral("QPushButton{border:0px solid white;border-radius:3px;background:white;color:rgb(33,33,33);}");
}

// The pressed button's look: border and text in the brand colour over a light tint.
QString selectedLook()
{
    return QStringLiteral("QPushButton{border:1px solid %1;border-radius:3px;background:rgb(255,239,236);color:%1;}")
        .arg(LVColors::brand.name());
}

} // namespace

QORSetReminderController::QORSetReminderController(QObject *parent)
    : LVViewController(parent)
{
}

QString QORSetReminderController::helpText()
{
    return QStringLiteral("您可以在这里提醒客户在拍摄前需要准备做的工作。\n\n示例:\n"
                          "建议选择晴朗天气，一边获得因光线而带来的情感色彩。以及建议是1岁以上，会站立和行走的儿童，"
                          "可以捕捉更多的肢体动作。");
}

void QORSetReminderController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    // The list is requested at once with no completion, so a later button press usually finds it
    // already kept.
    _loadDataWithCompletionHandler({});
    _customWidget();
    // A touch on the screen outside the text takes the keyboard away.
    view()->installEventFilter(this);
}

bool QORSetReminderController::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses delivered to the root view itself end editing; the event still goes on to the
    // base filter.
    if (watched == view() && event->type() == QEvent::MouseButtonPress)
        endEditing(view());
    return LVViewController::eventFilter(watched, event);
}

void QORSetReminderController::_customWidget()
{
    setTitle(QStringLiteral("温馨提示"));
    _customRightNaviItem();
    _customTextView();
    _customTypeButton();
    _customBulbButton();
}

void QORSetReminderController::_customRightNaviItem()
{
    QPushButton *save = Buttons::text(QStringLiteral("保存"), LVColors::brand, 16, nullptr);
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFixedSize(50, 44);
    QObject::connect(save, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

void QORSetReminderController::_customTextView()
{
    const int width = Screen::width();
    m_textViewBackgroundView = new QWidget(view());
    m_textViewBackgroundView->setAutoFillBackground(true);
    QPalette palette = m_textViewBackgroundView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_textViewBackgroundView->setPalette(palette);
    m_textViewBackgroundView->setGeometry(0, 10, width, 170);
    m_textView = new GVTextView(m_textViewBackgroundView);
    m_textView->setGeometry(10, 10, width - 20, 150);
    m_textView->setFont(Fonts::system(14));
    m_textView->setIsCanExtend(false);
    m_textView->setPlaceholder(QStringLiteral("请输入温馨提示"));
    m_textView->setAccessibleName(QStringLiteral("温馨提示"));
    m_textView->setDelegate(this);
    QPalette tint = m_textView->palette();
    tint.setColor(QPalette::Highlight, LVColors::brand);
    m_textView->setPalette(tint);
    // An empty desc leaves the text area blank, so its placeholder shows.
    if (!model.desc().isEmpty())
        m_textView->setText(model.desc());
}

void QORSetReminderController::_customTypeButton()
{
    const int width = Screen::width();
    const int columns = 4;
    const int gap = 10;
    // Four columns between 15-px margins with 10-px gaps. On a 375-wide screen each is (375 − 30 −
    // 30) / 4 = 78 px, and integer division drops any remainder.
    const int buttonWidth = (width - 30 - gap * (columns - 1)) / columns;
    for (int tag = 1; tag <= kCategories; ++tag) {
        auto *button = new QPushButton(LVGlobalHelper::typeWithCategoryId(tag), view());
        const int index = tag - 1;
        // Indexes 0 to 3 fill the first row at y 235 and 4 to 7 the second at y 280. For example,
        // tag 6 gives index 5, which is column 1, row 1, at x = 15 + 88 = 103 on that screen.
        button->setGeometry(15 + (index % columns) * (buttonWidth + gap), 235 + (index / columns) * 45, buttonWidth, 35);
        button->setFont(Fonts::system(14));
        button->setAccessibleName(button->text() + QStringLiteral("模板"));
        button->setCursor(Qt::PointingHandCursor);
        // _typeBtnClicked reads this tag back as the category id.
        ViewTags::setTag(button, tag);
        button->setStyleSheet(normalLook());
        QObject::connect(button, &QPushButton::clicked, this, [this, button] { _typeBtnClicked(button); });
        m_typeButtons.append(button);
    }
}

QPushButton *QORSetReminderController::typeButton(int tag) const
{
    // A tag outside 1 to the button count gives nullptr instead of indexing the list.
    return tag >= 1 && tag <= m_typeButtons.size() ? m_typeButtons.at(tag - 1) : nullptr;
}

void QORSetReminderController::_customBulbButton()
{
    m_bulbButton = new QPushButton(Fonts::glyph(bulbGlyph), view());
    m_bulbButton->setFont(Fonts::icon(18));
    m_bulbButton->setAccessibleName(QStringLiteral("温馨提示帮助"));
    m_bulbButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:%1;color:%2;}")
                                    .arg(LVColors::screenBackground.name(), LVColors::brand.name()));
    m_bulbButton->setGeometry(Screen::width() - 45, 190, 30, 30);
    auto *caption = new QLabel(QStringLiteral("选择模板"), view());
    caption->setFont(Fonts::system(14));
    caption->setStyleSheet(QStringLiteral("color:rgb(102,102,102);"));
    caption->setGeometry(15, 190, 200, 30);
    QObject::connect(m_bulbButton, &QPushButton::clicked, this, [this] { bulbAction(); });
}

void QORSetReminderController::_typeBtnClicked(QPushButton *button)
{
    // The highlight changes even when the template then turns out to be missing.
    _changeTypeBtnStateWithSelectedBtn(button);
    _selectedTemplateTextWithCategoryId(ViewTags::tag(button));
}

void QORSetReminderController::_changeTypeBtnStateWithSelectedBtn(QPushButton *button)
{
    // Every button is reset before the pressed one is styled, so only one stays highlighted.
    for (QPushButton *each : std::as_const(m_typeButtons))
        each->setStyleSheet(normalLook());
    button->setStyleSheet(selectedLook());
}

void QORSetReminderController::_selectedTemplateTextWithCategoryId(int categoryId)
{
    // An empty array that did arrive still counts as loaded; the lookup then reports that there is
    // no template.
    if (m_templateDataArray) {
        _setTemplateTextWithCategoryId(categoryId);
        return;
    }
    // No list yet (the first load failed or still runs): load it and fill once it has come.
    QPointer<QORSetReminderController> self(this);
    // The QPointer drops the fill if the screen is gone before the reply. A failed load leaves the
    // text as it was, because the loader has already shown its message.
    _loadDataWithCompletionHandler([self, categoryId](bool ok, const QJsonValue &) {
        if (self && ok)
            self->_setTemplateTextWithCategoryId(categoryId);
    });
}

void QORSetReminderController::_setTemplateTextWithCategoryId(int categoryId)
{
    const QJsonArray templates = m_templateDataArray.value_or(QJsonArray());
    // Category 1 maps to element 0. For example, category 3 with a 2-element array gives index 2,
    // which is not below 2, so the info message shows and the text stays unchanged.
    const qsizetype index = qsizetype(categoryId) - 1;
    if (index < 0 || index >= templates.size()) {
        HUD::showInfo(QStringLiteral("该分类下暂无模板数据"));
        return;
    }
    const QJsonValue content = templates.at(index).toObject().value(QStringLiteral("content"));
    // A missing or non-string content clears the text area instead of keeping the previous
    // template.
    m_textView->setText(content.isString() ? content.toString() : QString());
}

void QORSetReminderController::_loadDataWithCompletionHandler(std::function<void(bool, const QJsonValue &)> completion)
{
    HUD::lv_show();
    QPointer<QORSetReminderController> self(this);
    QORHTTPSessionManager::defaultManager()->requestReminderTemplateListSuccessHandler(
        [self, completion](const QJsonValue &reply) {
            // datas is read before the success check so the failure branch can pass it to the
            // completion as well.
            const QJsonValue datas = reply.toObject().value(QStringLiteral("datas"));
            if (LVReply::isSuccess(reply)) {
                HUD::dismiss();
                // The HUD is dismissed even when the screen is gone, but nothing is stored then.
                if (!self)
                    return;
                // Each successful load replaces the kept list. toArray gives an empty array when
                // datas is not an array, and that still marks the list as loaded.
                self->m_templateDataArray = datas.toArray();
                if (completion)
                    completion(true, datas);
            } else {
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
                if (self && completion)
                    completion(false, datas);
            }
        },
        [self, completion](const HTTPError &) {
            // A transport error passes an undefined value, not datas, to the completion.
            HUD::showInfo(QStringLiteral("网络不给力"));
            if (self && completion)
                completion(false, QJsonValue());
        });
}

void QORSetReminderController::bulbAction()
{
    // Clearing focus first takes the keyboard away before the popup shows.
    m_textView->clearFocus();
    auto *help = new QORDescriptionView;
    help->setType(8);
    help->setTitle(QStringLiteral("温馨提示"));
    help->setDescriptionText(helpText());
    help->show();
}

void QORSetReminderController::_save()
{
    // With no callback set, the text is dropped, but the screen is still popped.
    if (callback)
        callback(m_textView->text());
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
