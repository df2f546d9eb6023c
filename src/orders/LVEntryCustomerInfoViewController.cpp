/*
 * Runs the screen where the new-order form gets its customer. loadView builds the name field and
 * the pick button on a resizing root. viewDidLoad sets the title, the placeholder and a save
 * button in the navigation bar, and viewWillAppear hooks up the length limit on typing. Saving
 * hands a typed name back through setInfo and pops this screen. Picking pushes the customer list,
 * whose item handler turns the chosen record into the same kind of map and pops back past both
 * screens. Handlers capture a QPointer, so a call after the controller is gone does nothing.
 */
#include "orders/LVEntryCustomerInfoViewController.h"

#include "frame/IsEmpty.h"
#include "frame/LVViewController.h"
#include "orders/QORCustomerManagementController.h"
#include "platform/fonts.h"
#include "platform/inputmethod.h"
#include "platform/navigationcontroller.h"
#include "platform/resizingview.h"
#include "platform/textfield.h"
#include "platform/window.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <limits>

namespace {

constexpr char32_t kPickGlyph = 0xE94E;
const QString kPickTitle = QStringLiteral("选择已有客户");

// "选择已有客户" after the add glyph of the icon font, white on the brand colour, the glyph a point below the
// text's baseline.
class PickCustomerButton : public QPushButton
{
public:
    explicit PickCustomerButton(QWidget *parent) : QPushButton(parent)
    {
        setObjectName(QStringLiteral("selectedCustomerButton"));
        setAccessibleName(kPickTitle);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor background = LVColors::brand;
        if (isDown())
            background.setAlphaF(0.5f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        p.fillPath(shape, background);
        const QFont glyphFont = Fonts::icon(15);
        const QFont textFont = Fonts::system(15);
        const QString glyph = Fonts::glyph(kPickGlyph);
        const QString rest = QStringLiteral("  ") + kPickTitle;
        const QFontMetricsF glyphMetrics(glyphFont);
        const QFontMetricsF textMetrics(textFont);
        // The glyph and the text are measured in their own fonts and centred together as one run.
        const qreal total = glyphMetrics.horizontalAdvance(glyph) + textMetrics.horizontalAdvance(rest);
        // The baseline centres the text's ascent minus descent in the height; for example, height
        // 44, ascent 14 and descent 4 give a baseline of 27.
        const qreal baseline = (height() + textMetrics.ascent() - textMetrics.descent()) / 2;
        qreal x = (width() - total) / 2;
        p.setPen(Qt::white);
        p.setFont(glyphFont);
        p.drawText(QPointF(x, baseline + 1), glyph);
        x += glyphMetrics.horizontalAdvance(glyph);
        p.setFont(textFont);
        p.drawText(QPointF(x, baseline), rest);
    }
};

// Strings pass as they are and numbers become decimal text. Any other value, such as null, bool,
// object or absent, gives an empty text.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        // A whole number is written from its 64-bit value: going through a double would change ids beyond 2^53.
        constexpr qint64 kNotWhole = std::numeric_limits<qint64>::min();
        const qint64 whole = value.toInteger(kNotWhole);
        return whole != kNotWhole ? QString::number(whole) : QString::number(value.toDouble());
    }
    return QString();
}

// A record without an id (or with id 0) names no customer of the server: the order goes out without one.
QString idText(const QJsonValue &value)
{
    const QString text = textOf(value);
    // Comparing the text catches both the number 0 and the string "0".
    return text == QLatin1String("0") ? QString() : text;
}

} // namespace

LVEntryCustomerInfoViewController::LVEntryCustomerInfoViewController(QObject *parent)
    : ViewController(parent)
{
}

QString LVEntryCustomerInfoViewController::firstUnits(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    QString cut = text.left(count);
    // Only a shortened text can end in the middle of a pair, and an empty text never reaches
    // back(). For example, 11 units with a pair in the 10th and 11th units and a count of 10 give
    // 9 units.
    if (cut.size() < text.size() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

QVariantMap LVEntryCustomerInfoViewController::infoOfCustomer(const QJsonObject &customer)
{
    // An absent or non-text, non-number value gives "" under its key, so all three keys are always
    // present.
    return {{QStringLiteral("Name"), textOf(customer.value(QStringLiteral("name")))},
            {QStringLiteral("Phone"), textOf(customer.value(QStringLiteral("phone")))},
            {QStringLiteral("CustomerID"), idText(customer.value(QStringLiteral("id")))}};
}

void LVEntryCustomerInfoViewController::loadView()
{
    auto *root = new ResizingView;
    root->setObjectName(QStringLiteral("LVEntryCustomerInfoViewController"));
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, LVColors::screenBackground);
    root->setPalette(palette);
    m_editTextField = new TextField(root);
    m_editTextField->setObjectName(QStringLiteral("editTextField"));
    m_editTextField->setFont(Fonts::system(15));
    m_editTextField->setLeftInset(15);
    m_editTextField->setAutoFillBackground(true);
    QPalette white = m_editTextField->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_editTextField->setPalette(white);
    m_selectedCustomerButton = new PickCustomerButton(root);
    // This is installed before the resize below, so that resize can already place the field and
    // the button.
    root->onResize = [this] { layoutParts(); };
    root->resize(Screen::size());
    setView(root);
}

void LVEntryCustomerInfoViewController::layoutParts()
{
    // The root is reached through the field's parent. Before loadView, or once the QPointer field
    // is gone, there is nothing to lay out.
    QWidget *root = m_editTextField ? m_editTextField->parentWidget() : nullptr;
    if (!root)
        return;
    m_editTextField->setGeometry(0, 15, root->width(), 44);
    // The button sits 25 below the 44-high field that starts at 15, so at y 84, and is inset 15 on
    // each side.
    m_selectedCustomerButton->setGeometry(15, 15 + 44 + 25, root->width() - 30, 44);
}

void LVEntryCustomerInfoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("填写客户姓名"));
    setFieldFocusedAsItComes(m_editTextField);
    // The current name shows as the placeholder, so that typing replaces it rather than editing it.
    m_editTextField->setPlaceholder(IsEmpty::isNonEmpty(m_placeHolder) ? m_placeHolder
                                                                       : QStringLiteral("请填写客户姓名"));
    // The handlers hold a QPointer rather than this, so a click that arrives after the controller
    // is destroyed is ignored.
    QPointer<LVEntryCustomerInfoViewController> self(this);
    connect(m_selectedCustomerButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->selectedCustomerButtonTapped();
    });

    auto *save = new QPushButton(QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("saveButton"));
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFont(Fonts::system(15));
    save->setFlat(true);
    save->setFocusPolicy(Qt::TabFocus);
    save->setCursor(Qt::PointingHandCursor);
    QColor pressed = LVColors::brand;
    pressed.setAlphaF(0.5f);
    // The text is in the brand colour and fades to half opacity while pressed. HexArgb keeps that
    // alpha in the style sheet, which the plain name() would drop.
    save->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }"
                                       "QPushButton:pressed { color: %2; }")
                            .arg(LVColors::brand.name(), pressed.name(QColor::HexArgb)));
    save->adjustSize();
    connect(save, &QPushButton::clicked, this, [self] {
        if (self)
            self->clickSaveButton();
    });
    m_saveButton = save;
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

void LVEntryCustomerInfoViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // viewWillAppear runs on each return to this screen, and UniqueConnection keeps a single
    // connection, so each change is checked once.
    connect(m_editTextField, &TextField::textDidChange, this, &LVEntryCustomerInfoViewController::textFieldDidChange,
            Qt::UniqueConnection);
}

void LVEntryCustomerInfoViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // The keyboard is dismissed when the screen leaves.
    if (m_editTextField)
        m_editTextField->resignFirstResponder();
}

void LVEntryCustomerInfoViewController::textFieldDidChange()
{
    TextField *field = m_editTextField;
    if (!field)
        return;
    // Pinyin still being composed is left alone; the characters chosen from it are cut at the next change.
    if (InputLanguage::primaryLanguage() == QLatin1String(InputLanguage::simplifiedChinese) && field->hasMarkedText())
        return;
    const QString text = field->text();
    // A name longer than ten units is cut to the first ten, or to nine when the tenth is the first
    // half of a surrogate pair.
    if (text.size() > maxNameLength)
        field->setText(firstUnits(text, maxNameLength));
}

void LVEntryCustomerInfoViewController::clickSaveButton()
{
    const QString typed = m_editTextField ? m_editTextField->text() : QString();
    // An empty or blank field falls back to the current name held as the placeholder.
    const QString name = IsEmpty::isNonEmpty(typed) ? typed : m_placeHolder;
    const QVariantMap info{{QStringLiteral("Name"), name},
                           {QStringLiteral("Phone"), QString()},
                           {QStringLiteral("CustomerID"), QString()}};
    if (m_editTextField)
        m_editTextField->resignFirstResponder();
    // setInfo runs code outside this controller that may destroy it, so the pop is attempted only
    // if the controller still exists.
    QPointer<LVEntryCustomerInfoViewController> self(this);
    if (setInfo)
        setInfo(info);
    if (self && self->navigationController())
        self->navigationController()->popViewController(true);
}

void LVEntryCustomerInfoViewController::selectedCustomerButtonTapped()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The typed text is cleared before the list is shown, so a later save will not return it.
    if (m_editTextField)
        m_editTextField->clear();
    auto *list = new QORCustomerManagementController;
    QPointer<LVEntryCustomerInfoViewController> self(this);
    list->didClickItem = [self](const QJsonObject &customer) {
        if (!self)
            return false;
        // setInfo is copied out first, so the callable being run lives on even if the call
        // replaces the member or destroys the controller.
        const auto setInfo = self->setInfo;
        if (setInfo)
            setInfo(infoOfCustomer(customer));
        // Straight back to the form: past the list and this screen.
        if (self) {
            if (NavigationController *navigation = self->navigationController()) {
                // The list sits on top of this screen, so the entry three from the top is the
                // screen below this one. For example, [home, form, this, list] pops to form; with
                // fewer than three entries it falls back to the root.
                const QList<ViewController *> stack = navigation->viewControllers();
                if (stack.size() >= 3)
                    navigation->popToViewController(stack.at(stack.size() - 3), true);
                else if (!stack.isEmpty())
                    navigation->popToViewController(stack.first(), true);
            }
        }
        return false;
    };
    navigation->pushViewController(list, true);
}
