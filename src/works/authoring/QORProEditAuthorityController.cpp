/*
 * Shows a work's cover, title and description above rows for category, privacy and share mode, and
 * a row of share platforms. It publishes the work or updates its settings through them.
 * storage()->productionType picks the mode. Type 3 reads and edits the server record dataDict:
 * each pick is written into it and passed out through resetDataDict, and there is no completion
 * button. Other types edit the QORCreateProStorage model. For types 1 and 2 the bottom button runs
 * _completion and then _start, which calls createNewProduct and installs the progress, failure and
 * success callbacks. On success the screen returns to the works list and, for type 1 with a
 * checked platform, shares the new work's link.
 */
#include "works/authoring/QORProEditAuthorityController.h"

#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/activityindicator.h"
#include "platform/background.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/numbers.h"
#include "platform/pressblocks.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "works/authoring/QOREditTypeViewController.h"
#include "works/authoring/QORProEditPrivacyController.h"
#include "works/authoring/QORProgressView.h"
#include "works/authoring/QORShareTypeViewController.h"
#include "works/authoring/QORWorkShareLink.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("ProductionsManage", "ProManageToAuthority", QORProEditAuthorityController);

namespace {

// Tags of the three rows. buttonClicked dispatches on them, and any tag other than 1 and 2 falls
// to the share-mode branch.
constexpr int kCategoryRow = 1;
constexpr int kPrivacyRow = 2;
constexpr int kShareTypeRow = 3;

// The integer a record's value stands for: a number, a numeric text or a truth value; fallback otherwise.
qint64 integerOf(const QJsonValue &value, qint64 fallback = 0)
{
    // A number no qint64 can hold (not finite, or beyond its range) stands for nothing: the fallback.
    if (value.isDouble())
        return integerPart(value.toDouble()).value_or(fallback);
    // A truth value counts as 1 or 0, so true in view_auth compares equal to 1.
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    // Text is trimmed and read as a number first, so " 3 " counts like 3. Text that is not a
    // number gives the fallback.
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? integerPart(number).value_or(fallback) : fallback;
    }
    // Null, arrays and objects also give the fallback. buttonClicked passes -1 for category_id, so
    // a missing one stays apart from 0.
    return fallback;
}

// Turns an id into text. A string is kept as it is, and a number becomes the decimal text of what
// integerPart yields. Anything else, or a number integerPart rejects, gives an empty string.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const std::optional<qint64> number = integerPart(value.toDouble());
        return number ? QString::number(*number) : QString();
    }
    return QString();
}

// A row of the screen: its name at the left, its value (text and arrow) at the right.
QPushButton *makeRow(const QString &name, TextRunsLabel **value, QWidget *parent)
{
    // The whole row is the button, so a press anywhere on it counts. The value label goes back
    // through the out-parameter, so the caller keeps it and sets its runs later.
    auto *row = new QPushButton(parent);
    row->setAccessibleName(name);
    row->setFixedHeight(50);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("QPushButton{border:none;background:white;}"
                                      "QPushButton:pressed{background:rgb(217,217,217);}"));
    auto *title = new QLabel(name, row);
    title->setTextFormat(Qt::PlainText);
    title->setFont(Fonts::system(15));
    title->setStyleSheet(QStringLiteral("color:rgb(21,21,21);background:transparent;"));
    *value = new TextRunsLabel(row);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(*value);
    return row;
}

// WA_StyledBackground is what lets the stylesheet background paint on a plain QWidget. Without it
// the 1-pixel line would not show.
QWidget *separator(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background:rgb(220,220,220);"));
    return line;
}

// A share platform: its picture, faded while it is not the chosen one, with a brand ring when it is.
class PlatformButton : public QPushButton
{
public:
    // The picture is loaded once at the button's 48x64 size. The button is checkable, and
    // paintEvent draws its checked state.
    PlatformButton(const QString &imageName, const QString &name, QWidget *parent)
        : QPushButton(parent)
        , m_picture(Image::named(imageName, QSize(48, 64)))
    {
        setAccessibleName(name);
        setFixedSize(48, 64);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // An unchecked button draws at 35% opacity. The checked one draws at full opacity, with a
        // 16-point badge in its top-right corner holding an icon glyph.
        p.setOpacity(isChecked() ? 1.0 : 0.35);
        p.drawPixmap(rect(), m_picture);
        if (isChecked()) {
            p.setOpacity(1.0);
            p.setPen(Qt::NoPen);
            p.setBrush(LVColors::brand);
            const QRectF badge(width() - 16, 0, 16, 16);
            p.drawEllipse(badge);
            p.setPen(Qt::white);
            p.setFont(Fonts::icon(9));
            p.drawText(badge, Qt::AlignCenter, Fonts::glyph(0xE91A));
        }
    }

private:
    QPixmap m_picture;
};

} // namespace

QORProEditAuthorityController::QORProEditAuthorityController(QObject *parent)
    : LVViewController(parent)
{
}

// The HUD and the progress popup are created without a parent and shown as window overlays, so
// they are deleted here by hand. _hideHUD runs first to remove the blocker overlays.
QORProEditAuthorityController::~QORProEditAuthorityController()
{
    _hideHUD();
    if (m_progressHUD)
        delete m_progressHUD.data();
    if (m_uploadProgressView) {
        m_uploadProgressView->dismiss();
        delete m_uploadProgressView.data();
    }
}

// The first call creates an empty model when none is held, so callers always get a model and all
// of them share the same one.
QORCreateProStorage::Ptr QORProEditAuthorityController::storage()
{
    if (!m_storage)
        m_storage = QORCreateProStorage::create();
    return m_storage;
}

// Maps a platform button's tag to the share client's name. Tags 1 to 4 follow the order in which
// the buttons are built. Any other tag gives an empty string, which _uploadSucceeded treats as no
// share.
QString QORProEditAuthorityController::platformName(int tag)
{
    switch (tag) {
    case 1:
        return QString::fromLatin1(ShareClient::WechatTimeline);
    case 2:
        return QString::fromLatin1(ShareClient::WechatSession);
    case 3:
        return QString::fromLatin1(ShareClient::Sina);
    case 4:
        return QString::fromLatin1(ShareClient::Qzone);
    default:
        return QString();
    }
}

QPushButton *QORProEditAuthorityController::platformButton(int tag) const
{
    // Tags are 1-based, so tag 1 is the first button. A tag out of range gives null.
    return tag >= 1 && tag <= m_platformButtons.size() ? m_platformButtons.at(tag - 1) : nullptr;
}

// Empty text gives only the grey arrow. Otherwise "公开" becomes "公开 " in black, followed by the
// arrow.
QList<TextRun> QORProEditAuthorityController::rowValue(const QString &text)
{
    const QColor glyphColour = QColor::fromRgbF(0.733f, 0.733f, 0.733f);
    if (text.isEmpty())
        return {TextRun{Fonts::glyph(arrowGlyph), Fonts::icon(14), glyphColour, -1, 0}};
    return {TextRun{text + QLatin1Char(' '), Fonts::system(14), Qt::black, 0, 0},
            TextRun{Fonts::glyph(arrowGlyph), Fonts::icon(14), glyphColour, -1, 0}};
}

// Caps the text at 100 UTF-16 code units. Text of exactly 100 comes back unchanged; text of 101
// becomes its first 100 plus "...", 103 in all.
QString QORProEditAuthorityController::shareDescription(const QString &description)
{
    if (description.size() <= 100)
        return description;
    return QStringLiteral("%1...").arg(description.left(100));
}

// Made on first use and reused afterwards. Its cancel action asks the model to cancel creation
// through a guarded pointer, so a press after this screen is gone does nothing.
QORProgressView *QORProEditAuthorityController::uploadProgressView()
{
    if (!m_uploadProgressView) {
        m_uploadProgressView = new QORProgressView;
        QPointer<QORProEditAuthorityController> self(this);
        m_uploadProgressView->cancel = [self] {
            if (self)
                self->storage()->cancelCreateProduct();
        };
    }
    return m_uploadProgressView;
}

void QORProEditAuthorityController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _buildInterface();
    // Nothing chosen yet: the category row shows only its arrow.
    m_typeRightArrow->setRuns(rowValue(QString()));
    // Share mode starts as 图文模式. buttonClicked hands the opposite of this flag to the next screen
    // as isMVMode.
    isShareTypeVideotex = true;
    m_shareTypeRightArrow->setRuns(rowValue(QStringLiteral("图文模式")));
    // Type 3 is set up from dataDict and every other type from the model, so for type 3 dataDict
    // must hold the record by the time the view loads.
    if (storage()->productionType == 3)
        _setUpExistingWork();
    else
        _setUpNewWork();
}

// Builds one vertical stack: a header with cover, title and description; the category and privacy
// rows and the share-mode block; the 分享到 label and the four platform buttons; a stretch; then the
// bottom button. Layout and ownership all hang off view().
void QORProEditAuthorityController::_buildInterface()
{
    QWidget *v = view();
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(v);
    header->setObjectName(QStringLiteral("authorityHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#authorityHeader{background:white;}"));
    header->setFixedHeight(102);
    m_headerImageView = new ImageView(header);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    // A grey plate holds the cover's place while a remote cover loads.
    fillBackground(m_headerImageView, QColor(230, 230, 233));
    // The cover's own proportions (0.59375 of its width).
    m_headerImageView->setGeometry(15, 15, 128, 76);
    m_titleLabel = new QLabel(header);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(Fonts::bold(16));
    m_titleLabel->setStyleSheet(QStringLiteral("color:rgb(21,21,21);background:transparent;"));
    // Title and description sit to the right of the cover at x 155. They are 170 narrower than the
    // screen: 155 on the left plus a 15 margin on the right.
    m_titleLabel->setGeometry(155, 15, Screen::width() - 170, 24);
    m_descriptionLabel = new QLabel(header);
    m_descriptionLabel->setTextFormat(Qt::PlainText);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setFont(Fonts::system(13));
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_descriptionLabel->setStyleSheet(QStringLiteral("color:rgb(119,119,119);background:transparent;"));
    m_descriptionLabel->setGeometry(155, 43, Screen::width() - 170, 48);
    layout->addWidget(header);
    layout->addSpacing(12);

    // Each row is tagged, so a single click handler can tell the rows apart through ViewTags.
    QPushButton *category = makeRow(QStringLiteral("分类"), &m_typeRightArrow, v);
    ViewTags::setTag(category, kCategoryRow);
    QPushButton *privacy = makeRow(QStringLiteral("隐私"), &m_privacyRightArrow, v);
    ViewTags::setTag(privacy, kPrivacyRow);
    QPushButton *shareType = makeRow(QStringLiteral("分享模式"), &m_shareTypeRightArrow, v);
    ViewTags::setTag(shareType, kShareTypeRow);
    m_shareTypeBackView = new QWidget(v);
    auto *shareTypeLayout = new QVBoxLayout(m_shareTypeBackView);
    shareTypeLayout->setContentsMargins(0, 0, 0, 0);
    shareTypeLayout->setSpacing(0);
    shareTypeLayout->addWidget(separator(m_shareTypeBackView));
    shareTypeLayout->addWidget(shareType);
    layout->addWidget(category);
    layout->addWidget(separator(v));
    layout->addWidget(privacy);
    layout->addWidget(m_shareTypeBackView);
    // Each connection has this as its context, so it is dropped when the controller goes.
    for (QPushButton *row : {category, privacy, shareType})
        connect(row, &QPushButton::clicked, this, [this, row] { buttonClicked(ViewTags::tag(row)); });

    m_shareToTiplabel = new QLabel(QStringLiteral("分享到"), v);
    m_shareToTiplabel->setTextFormat(Qt::PlainText);
    m_shareToTiplabel->setFont(Fonts::system(13));
    m_shareToTiplabel->setStyleSheet(QStringLiteral("color:rgb(136,136,136);background:transparent;"));
    m_shareToTiplabel->setContentsMargins(15, 16, 15, 8);
    layout->addWidget(m_shareToTiplabel);
    m_platformBackView = new QWidget(v);
    m_platformBackView->setObjectName(QStringLiteral("platformBackView"));
    m_platformBackView->setAttribute(Qt::WA_StyledBackground);
    m_platformBackView->setStyleSheet(QStringLiteral("#platformBackView{background:white;}"));
    auto *platforms = new QHBoxLayout(m_platformBackView);
    platforms->setContentsMargins(30, 12, 30, 12);
    const QStringList images{QStringLiteral("timeline"), QStringLiteral("session"), QStringLiteral("weibo"),
                             QStringLiteral("qzone")};
    const QStringList names{QStringLiteral("朋友圈"), QStringLiteral("微信好友"), QStringLiteral("新浪微博"),
                            QStringLiteral("QQ空间")};
    // Tags 1 to 4 follow the order of the images list and match platformName's cases. Stretches go
    // only between buttons, so the four spread evenly within the 30-point margins.
    for (int i = 0; i < 4; ++i) {
        auto *button = new PlatformButton(images.at(i), names.at(i), m_platformBackView);
        ViewTags::setTag(button, i + 1);
        if (i > 0)
            platforms->addStretch();
        platforms->addWidget(button);
        m_platformButtons.append(button);
        connect(button, &QPushButton::clicked, this, [this, button] { _selectPlatFromBtnClicked(button); });
    }
    layout->addWidget(m_platformBackView);
    layout->addStretch();

    m_completionButton = new QPushButton(v);
    m_completionButton->setObjectName(QStringLiteral("completionButton"));
    m_completionButton->setFixedHeight(49);
    m_completionButton->setCursor(Qt::PointingHandCursor);
    m_completionButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:rgb(246,98,72);color:white;}"
                                                     "QPushButton:pressed{background:rgb(221,88,65);}"));
    m_completionButton->setFont(Fonts::system(16));
    layout->addWidget(m_completionButton);
    connect(m_completionButton, &QPushButton::clicked, this, [this] { _completion(); });

    // Only an own work is shared.
    m_shareTypeBackView->hide();
    m_shareToTiplabel->hide();
    m_platformBackView->hide();
}

void QORProEditAuthorityController::_setUpNewWork()
{
    const QORCreateProStorage::Ptr model = storage();
    // Type 1 gets the share controls, with the first platform checked and a 分享 button. Any other
    // type gets 提交用户审核.
    if (model->productionType == 1) {
        m_shareTypeBackView->show();
        m_shareToTiplabel->show();
        m_platformBackView->show();
        // setChecked does not emit clicked, so m_selectedPlatformBtn is set by hand to stay in
        // step.
        m_platformButtons.first()->setChecked(true);
        m_selectedPlatformBtn = m_platformButtons.first();
        setTitle(QStringLiteral("隐私设置"));
        // "分享" and the share glyph, white, the glyph set apart by 8 points.
        auto *label = new TextRunsLabel(m_completionButton);
        label->setObjectName(QStringLiteral("completionTitle"));
        label->setAlignment(Qt::AlignCenter);
        label->setRuns({TextRun{QStringLiteral("分"), Fonts::system(16), Qt::white, 0, 0},
                        TextRun{QStringLiteral("享"), Fonts::system(16), Qt::white, 0, 8},
                        TextRun{Fonts::glyph(shareGlyph), Fonts::icon(14), Qt::white, 0, 0}});
        // The label is placed in the button through a layout so that it fills it; the button's own
        // text stays empty.
        auto *inside = new QHBoxLayout(m_completionButton);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(label);
        m_completionButton->setAccessibleName(QStringLiteral("分享"));
    } else {
        setTitle(QStringLiteral("修改隐私"));
        m_completionButton->setText(QStringLiteral("提交用户审核"));
        m_completionButton->setAccessibleName(QStringLiteral("提交用户审核"));
    }
    m_titleLabel->setText(model->productionTitle);
    m_descriptionLabel->setText(model->descriptionText);
    // A local image wins over a URL. With neither, the grey plate stays.
    if (model->coverImageInfo) {
        if (!model->coverImageInfo->image.isNull())
            m_headerImageView->setImage(model->coverImageInfo->image);
        else if (!model->coverImageInfo->imageUrl.isEmpty())
            ImageLoader::shared().setImage(m_headerImageView, model->coverImageInfo->imageUrl);
    }
    // The category the work holds and will be published with, when one was chosen before (this screen opened again
    // from the form).
    m_typeRightArrow->setRuns(rowValue(model->cid < -1 ? QString() : model->categoryName));
    // A null userSetCategory converts to 0 and so reads 不公开 here, while _completion still counts
    // it as not yet chosen.
    m_privacyRightArrow->setRuns(rowValue(model->userSetCategory.toLongLong() != 0 ? QStringLiteral("公开")
                                                                                   : QStringLiteral("不公开")));
}

void QORProEditAuthorityController::_setUpExistingWork()
{
    setTitle(QStringLiteral("修改隐私"));
    m_completionButton->hide();
    m_titleLabel->setText(dataDict.value(QStringLiteral("title")).toString());
    QString description;
    // The description is the content field of the last item of type "text". With two text items,
    // the second one shows.
    for (const QJsonValue &item : dataDict.value(QStringLiteral("content")).toArray())
        if (item.toObject().value(QStringLiteral("type")).toString() == QLatin1String("text"))
            description = item.toObject().value(QStringLiteral("content")).toString();
    m_descriptionLabel->setText(description);
    const QString cover = dataDict.value(QStringLiteral("cover_url")).toString();
    if (!cover.isEmpty())
        ImageLoader::shared().setImage(m_headerImageView, cover);
    m_typeRightArrow->setRuns(
        rowValue(dataDict.value(QStringLiteral("categorys")).toObject().value(QStringLiteral("name")).toString()));
    // The work shows as public only when view_auth is 1 and user_set_category is non-zero.
    // view_auth 1 with user_set_category 0 reads 不公开.
    const bool isPublic = integerOf(dataDict.value(QStringLiteral("view_auth"))) == 1
        && integerOf(dataDict.value(QStringLiteral("user_set_category"))) != 0;
    m_privacyRightArrow->setRuns(rowValue(isPublic ? QStringLiteral("公开") : QStringLiteral("不公开")));
}

void QORProEditAuthorityController::buttonClicked(int tag)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const bool existing = storage()->productionType == 3;
    QPointer<QORProEditAuthorityController> self(this);
    if (tag == kCategoryRow) {
        auto *list = qobject_cast<QOREditTypeViewController *>(
            Storyboard::instantiate(QStringLiteral("QOREditSet"), QStringLiteral("editToSelectedType")));
        if (!list)
            return;
        // For an existing work the list edits the server record. pid is the work's id, and the
        // preselection is category_id, or -1 when it is missing.
        if (existing) {
            list->type = QOREditTypeViewController::CategoryList;
            list->modifyObject = 1;
            list->pid = textOf(dataDict.value(QStringLiteral("id")));
            list->defaultSelectIndex = integerOf(dataDict.value(QStringLiteral("category_id")), -1);
            // A pick updates both category_id and the nested categorys object, so
            // _setUpExistingWork would read the same name again. The whole record then goes out
            // through resetDataDict.
            list->didSelectedItem = [self](qint64, qint64 value, const QString &name) {
                if (!self)
                    return;
                self->m_typeRightArrow->setRuns(rowValue(name));
                self->dataDict.insert(QStringLiteral("category_id"), value);
                self->dataDict.insert(QStringLiteral("categorys"),
                                      QJsonObject{{QStringLiteral("id"), value}, {QStringLiteral("name"), name}});
                if (self->resetDataDict)
                    self->resetDataDict(self->dataDict);
            };
        } else {
            // For a new work the pick goes only into the model's cid and categoryName. _completion
            // checks that cid later.
            list->isCreateNewProduct = true;
            list->defaultSelectIndex = storage()->cid;
            list->didSelectedItem = [self](qint64, qint64 value, const QString &name) {
                if (!self)
                    return;
                self->storage()->cid = value;
                // The model keeps the name with the id: a properties screen opened later on it shows the same.
                self->storage()->categoryName = name;
                self->m_typeRightArrow->setRuns(rowValue(name));
            };
        }
        navigation->pushViewController(list, true);
    } else if (tag == kPrivacyRow) {
        auto *privacy = qobject_cast<QORProEditPrivacyController *>(
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("ProManageToPrivacy")));
        if (!privacy)
            return;
        if (existing) {
            // isPrivate is true for any user_set_category other than 1, including a missing one,
            // which integerOf reads as 0.
            privacy->isUserAllowSetting = integerOf(dataDict.value(QStringLiteral("view_auth"))) == 1;
            privacy->isPrivate = integerOf(dataDict.value(QStringLiteral("user_set_category"))) != 1;
            privacy->pid = textOf(dataDict.value(QStringLiteral("id")));
        } else {
            privacy->isCreateNewProduct = true;
            // A null or "0" userSetCategory counts as private here.
            privacy->isPrivate = storage()->userSetCategory.toLongLong() == 0;
        }
        // The chosen value shows as 公开 only when it is 1. An existing work writes it into the
        // record and passes the record out. A new work stores its text in the model, which then
        // passes _completion's null check.
        privacy->didSelectedItem = [self, existing](qint64 value) {
            if (!self)
                return;
            self->m_privacyRightArrow->setRuns(rowValue(value == 1 ? QStringLiteral("公开") : QStringLiteral("不公开")));
            if (existing) {
                self->dataDict.insert(QStringLiteral("user_set_category"), value);
                if (self->resetDataDict)
                    self->resetDataDict(self->dataDict);
            } else {
                self->storage()->userSetCategory = QString::number(value);
            }
        };
        navigation->pushViewController(privacy, true);
    } else if (!existing) {
        auto *shareType = qobject_cast<QORShareTypeViewController *>(
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("ProManageToShareType")));
        if (!shareType)
            return;
        // isMVMode is the inverse of the videotex flag, while the callback reports videotex
        // directly.
        shareType->isMVMode = !isShareTypeVideotex;
        shareType->didSelectedShareType = [self](bool videotex) {
            if (!self)
                return;
            self->isShareTypeVideotex = videotex;
            self->m_shareTypeRightArrow->setRuns(
                rowValue(videotex ? QStringLiteral("图文模式") : QStringLiteral("放映模式")));
        };
        navigation->pushViewController(shareType, true);
    }
}

// Works like radio buttons that can be unchecked. Pressing the checked button clears it and leaves
// none checked; pressing another moves the check. Qt toggles a checkable button before clicked is
// emitted, and the explicit setChecked calls settle the final state either way.
void QORProEditAuthorityController::_selectPlatFromBtnClicked(QPushButton *sender)
{
    if (sender == m_selectedPlatformBtn) {
        sender->setChecked(false);
        m_selectedPlatformBtn = nullptr;
        return;
    }
    if (m_selectedPlatformBtn)
        m_selectedPlatformBtn->setChecked(false);
    sender->setChecked(true);
    m_selectedPlatformBtn = sender;
}

void QORProEditAuthorityController::_completion()
{
    const QORCreateProStorage::Ptr model = storage();
    // Only types 1 and 2 publish, and a press while the model is already publishing is ignored.
    if (model->productionType != 1 && model->productionType != 2)
        return;
    if (model->isPublishing())
        return;
    // A cid below -1 means no category was chosen; -1 itself passes.
    if (model->cid < -1) {
        LVGlobalHelper::presentAlertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("请选择分类"),
                                                        {QStringLiteral("知道了")});
        return;
    }
    // Privacy counts as unpicked when the value is null, not when it is empty.
    if (model->userSetCategory.isNull()) {
        LVGlobalHelper::presentAlertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("请选择是否公开"),
                                                        {QStringLiteral("知道了")});
        return;
    }
    // Type 2 asks for confirmation first, since a work submitted for review can no longer be
    // changed. Only the 确认 button starts it.
    if (model->productionType == 2) {
        QPointer<QORProEditAuthorityController> self(this);
        LVGlobalHelper::presentAlertControllerWithTitle(
            QStringLiteral("提示"), QStringLiteral("提交用户审核以后将不可以再更改作品，您确认提交吗？"),
            {QStringLiteral("取消"), QStringLiteral("确认")}, [self](const QString &title) {
                if (self && title == QStringLiteral("确认"))
                    self->_start();
            });
        return;
    }
    _start();
}

// Copies the shown title and description into the model, starts creation, then installs the
// callbacks. Each callback holds a guarded pointer and does nothing once the screen is gone.
void QORProEditAuthorityController::_start()
{
    const QORCreateProStorage::Ptr model = storage();
    _showHUD();
    model->productionTitle = m_titleLabel->text();
    model->descriptionText = m_descriptionLabel->text();
    model->createNewProduct();
    QORProgressView *popup = uploadProgressView();
    // Cleared before each attempt, since the same popup is reused across attempts.
    popup->canceled = false;
    QPointer<QORProEditAuthorityController> self(this);
    model->uploadProgress = [self](double progress) {
        if (!self)
            return;
        // The first progress report takes down the spinner HUD, and the progress popup shows the
        // value.
        self->_hideHUD();
        self->uploadProgressView()->setProgress(progress);
    };
    model->uploadFailed = [self] {
        if (!self)
            return;
        self->_hideHUD();
        // On failure the popup is dismissed only if its progress is showing.
        if (self->m_uploadProgressView && self->m_uploadProgressView->progressIsShow())
            self->m_uploadProgressView->dismiss();
        HUD::showInfo(QStringLiteral("作品创建失败"));
    };
    model->uploadSuccess = [self](const QJsonObject &reply) {
        if (!self)
            return;
        self->_hideHUD();
        if (self->m_uploadProgressView)
            self->m_uploadProgressView->dismiss();
        self->_uploadSucceeded(reply);
    };
}

void QORProEditAuthorityController::_uploadSucceeded(const QJsonObject &reply)
{
    HUD::showInfo(QStringLiteral("创建成功"));
    // What the share needs is taken from this screen before it leaves the stack.
    const QString platform = m_selectedPlatformBtn ? platformName(ViewTags::tag(m_selectedPlatformBtn)) : QString();
    // Shares only for type 1 with a platform still checked, so unchecking every platform skips
    // sharing.
    const bool share = storage()->productionType == 1 && !platform.isEmpty();
    QImage image;
    QString title;
    QString description;
    QString link;
    QJsonObject statistics;
    if (share) {
        const QJsonObject record = reply.value(QStringLiteral("datas")).toObject();
        const QJsonValue id = record.value(QStringLiteral("id"));
        // The new work's id comes from datas.id in the reply. It feeds both the link and the
        // statistics wid.
        const QString workId = textOf(id);
        link = QORWorkShareLink::linkForPlatform(platform, workId, !isShareTypeVideotex);
        // The share picture is a snapshot of the header cover when it has an image, and the
        // bundled logo otherwise.
        image = m_headerImageView->hasImage() ? LVGlobalHelper::getViewShot(m_headerImageView)
                                              : Image::named(QStringLiteral("logo.png")).toImage();
        title = m_titleLabel->text();
        description = shareDescription(m_descriptionLabel->text());
        // type is "1" for the WeChat timeline and "2" for every other platform. actor_id is "-1"
        // when no one is signed in.
        statistics = QJsonObject{
            {QStringLiteral("wid"), double(integerOf(id))},
            {QStringLiteral("type"), platform == QLatin1String(ShareClient::WechatTimeline) ? QStringLiteral("1")
                                                                                           : QStringLiteral("2")},
            {QStringLiteral("actor_id"), LVUserSession::isSignIn() ? LVUserSession::userId() : QStringLiteral("-1")},
        };
    }
    _goBackToWorksList();
    if (share)
        LVGlobalHelper::shareActionWithPlatformTypes(platform, LVGlobalHelper::ShareWork, image, title, description,
                                                     link, statistics);
}

void QORProEditAuthorityController::_goBackToWorksList()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    // If the works list is second on the stack, the screen pops straight to it, matched by class
    // name.
    if (stack.size() >= 2 && stack.at(1)->className() == QLatin1String("QORProductionsManageController")) {
        navigation->popToViewController(stack.at(1), true);
        return;
    }
    // The works list comes half a second after the root: what is typed meanwhile is for the works list.
    auto preparing = stack.isEmpty() ? nullptr : ScreenChanges::prepare(stack.first()->view());
    navigation->popToRootViewController(true);
    Dispatch::after(0.5, navigation, [preparing] {
        LVGlobalHelper::pushToProductionManageController(true);
        // preparing is null when the stack was empty, so end() runs only on a real one.
        if (preparing)
            preparing->end();
    });
}

// Does nothing without a key window. The box is built once and reused: a full-window transparent
// button holding a centred 120x90 dark rounded box with a spinner and 正在上传封面... Each call adds a
// fresh blocker overlay under it.
void QORProEditAuthorityController::_showHUD()
{
    AppWindow *window = AppWindow::keyWindow();
    if (!window)
        return;
    if (!m_progressHUD) {
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("authorityProgressHUD"));
        button->setAccessibleName(QStringLiteral("正在上传封面..."));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
        m_HUDContainer = new QWidget(button);
        m_HUDContainer->setObjectName(QStringLiteral("HUDContainer"));
        m_HUDContainer->setAttribute(Qt::WA_StyledBackground);
        m_HUDContainer->setStyleSheet(QStringLiteral("#HUDContainer{background:rgba(0,0,0,179);border-radius:8px;}"));
        // Centred on the screen. On a screen 375 wide, x is (375 - 120) / 2 = 127.
        m_HUDContainer->setGeometry((Screen::width() - 120) / 2, (Screen::height() - 90) / 2, 120, 90);
        m_HUDIndicatorView = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, m_HUDContainer);
        m_HUDIndicatorView->setGeometry(45, 15, 30, 30);
        m_HUDLable = new QLabel(QStringLiteral("正在上传封面..."), m_HUDContainer);
        m_HUDLable->setTextFormat(Qt::PlainText);
        m_HUDLable->setAlignment(Qt::AlignCenter);
        m_HUDLable->setFont(Fonts::system(12));
        m_HUDLable->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
        m_HUDLable->setGeometry(0, 40, 120, 50);
        m_progressHUD = button;
    }
    m_HUDIndicatorView->startAnimating();
    auto *blocker = new QWidget;
    blocker->setObjectName(QStringLiteral("touchBlocker"));
    // The tag is how _hideHUD finds and deletes every blocker, including ones left by repeated
    // calls.
    ViewTags::setTag(blocker, blockerTag);
    blocker->setGeometry(window->rect());
    window->addOverlay(blocker);
    m_progressHUD->setGeometry(window->rect());
    window->addOverlay(m_progressHUD);
    // Nothing under the box takes a press, whatever makes it, and the screen keeps its look; the blocker and the box
    // are this screen's and go with it.
    PressBlocks::blockWhileShown(blocker, this);
    keepOverlayWhileShown(m_progressHUD);
}

// Deletes every overlay tagged blockerTag, so the blockers from repeated _showHUD calls all go.
// The box itself is hidden and unparented, not deleted, so it can be reused.
void QORProEditAuthorityController::_hideHUD()
{
    if (!m_progressHUD)
        return;
    if (AppWindow *window = AppWindow::keyWindow())
        for (QWidget *overlay : window->overlays())
            if (ViewTags::tag(overlay) == blockerTag)
                delete overlay;
    m_HUDIndicatorView->stopAnimating();
    m_progressHUD->hide();
    // Detaching takes the box off the window, while the controller keeps it until its destructor
    // deletes it.
    m_progressHUD->setParent(nullptr);
}
