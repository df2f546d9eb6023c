// "上传二维码", opened from the profile editor's WeChat row: the WeChat id and the QR-code picture go into the
// editor's model, the picture as soon as its upload succeeds, the id with "完成".

#include "frame/TKNavigationController.h"
#include "platform/alert.h"
#include "platform/cropviewcontroller.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imagepicker.h"
#include "platform/imageview.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/textfield.h"
#include "profile/LVInfomationModel.h"
#include "profile/QOREditInformationController.h"
#include "profile/QORUploadQRCodeController.h"
#include "testapp.h"
#include "uploadfixture.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The photographer profile endpoint on the test server.
const QString kProfile = QStringLiteral("api/p/user/plaza/photographer");

struct Screens
{
    // Owned through the app root once set.
    TKNavigationController *navigation = nullptr;
    // Guarded, so the tests can see whether the screens are still alive.
    QPointer<QOREditInformationController> editor;
    // Null when the WeChat row was not found or did not push the QR-code editor.
    QPointer<QORUploadQRCodeController> qr;
};

// The profile editor, loaded, with the QR-code editor opened from its WeChat row.
Screens openFromTheEditor(TestApp &app)
{
    // Signs in with an upload token, so a picture chosen later can be uploaded.
    uploadfixture::signInWithUploadToken(app);
    Screens s;
    s.navigation = new TKNavigationController(new ViewController);
    app.setRoot(s.navigation);
    s.editor = qobject_cast<QOREditInformationController *>(
        Storyboard::instantiate(QStringLiteral("EditInformation"), QStringLiteral("EditInformation")));
    s.navigation->pushViewController(s.editor, false);
    // The editor fills its model from the server after being pushed; the rows depend on it.
    app.waitFor([&] { return s.editor->dataModel() != nullptr; });
    app.advance(400);
    TableViewCell *row = nullptr;
    // Finds the row by its accessible name; if several match, the last one wins.
    for (TableViewCell *cell : app.window()->findChildren<TableViewCell *>())
        if (cell->accessibleName() == QStringLiteral("微信号"))
            row = cell;
    // Returns with no QR-code editor, which the tests catch by checking s.qr.
    if (!row)
        return s;
    // Scrolls the table before tapping the row.
    s.editor->tableView()->setContentOffset(QPointF(0, 200));
    app.processEvents();
    app.tap(row);
    app.advance(600);
    // The cast gives null when anything other than the QR-code editor is on top.
    s.qr = qobject_cast<QORUploadQRCodeController *>(s.navigation->topViewController());
    return s;
}

// Chooses a picture from the library and crops it; waits for the upload to end.
bool choosePicture(TestApp &app, Screens &s)
{
    // Each step returns false at the first thing that does not match, so a QVERIFY on the result
    // fails without crashing.
    if (!app.tap(s.qr->uploadButton()))
        return false;
    app.advance(400);
    auto *picker = qobject_cast<ImagePickerController *>(s.qr->presentedViewController());
    if (!picker || picker->sourceType() != ImagePickerController::SourceType::PhotoLibrary)
        return false;
    // A 600×600 square picture in one flat colour stands for the picked photo.
    picker->finishPicking(uploadfixture::picture(QSize(600, 600), Qt::darkCyan));
    app.advance(800);
    if (!app.waitFor([&] { return qobject_cast<CropViewController *>(app.topViewController()) != nullptr; }))
        return false;
    auto *crop = qobject_cast<CropViewController *>(app.topViewController());
    // The crop frame must be a 375-point square 100 down from the top, with a maximum zoom of 3.
    if (crop->cropFrame() != QRect(0, 100, 375, 375) || crop->maximumZoom() != 3)
        return false;
    if (!app.tap(QStringLiteral("选取")))
        return false;
    app.advance(400);
    // Waits up to 10 s for the HUD to stop; the result only says the upload ended, not that it
    // succeeded.
    return app.waitFor([] { return !HUD::isSpinning(); }, 10000);
}

} // namespace

class TestQRCodeEditor : public QObject
{
    Q_OBJECT

private slots:
    void showsTheModel_data()
    {
        QTest::addColumn<QJsonValue>("adminWx");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a WeChat id") << QJsonValue(QStringLiteral("lin_wx")) << "lin_wx";
        QTest::newRow("missing: the placeholder") << QJsonValue() << "";
    }

    void showsTheModel()
    {
        QFETCH(QJsonValue, adminWx);
        QFETCH(QString, shown);
        TestApp app;
        // wechat_id is cleared, so only admin_wx can fill the field.
        app.server().store().updateAccount(10001, {{"admin_wx", adminWx}, {"wechat_id", QJsonValue()}});
        Screens s = openFromTheEditor(app);
        QVERIFY(s.qr);
        QCOMPARE(s.qr->title(), QStringLiteral("上传二维码"));
        // The QR-code editor works on the editor's own model object, so its changes show in the
        // editor.
        QCOMPARE(s.qr->dataModel(), s.editor->dataModel());
        QCOMPARE(s.qr->weChatTextField()->text(), shown);
        QCOMPARE(s.qr->weChatTextField()->placeholderText(), QStringLiteral("请输入微信号"));
        // No QR code yet: the scene's own picture.
        QCOMPARE(s.qr->imageView()->image(),
                 Image::named(QStringLiteral("QRDefaultCode.png"), QSize(200, 200)).toImage());
        app.screenshot(adminWx.isNull() ? QStringLiteral("profile_qr_editor_empty")
                                        : QStringLiteral("profile_qr_editor"));
    }

    void anUploadGoesIntoTheModelAtOnce()
    {
        TestApp app;
        Screens s = openFromTheEditor(app);
        QVERIFY(s.qr);
        QVERIFY(choosePicture(app, s));
        const QString url = s.editor->dataModel()->wx_qrcode_url();
        // The stored address points at the test server, so the upload went through it.
        QVERIFY(url.startsWith(app.server().baseUrl().toString()));
        // The shown picture has the crop frame's 375×375 size, not the picked 600×600.
        QCOMPARE(s.qr->imageView()->image().size(), QSize(375, 375));
        QVERIFY(uploadfixture::reports(app).isEmpty());

        // "完成" with an empty field refuses, although the picture is in the model already.
        s.qr->weChatTextField()->clear();
        QVERIFY(app.tap(QStringLiteral("完成")));
        QCOMPARE(app.toast(), QStringLiteral("请输入微信号"));
        QCOMPARE(s.navigation->topViewController(), s.qr.data());
        // The refused "完成" leaves the picture address in place.
        QCOMPARE(s.editor->dataModel()->wx_qrcode_url(), url);

        // Leaving with the back button keeps the upload in the model, marked modified.
        QVERIFY(app.tap(QStringLiteral("返回")));
        QVERIFY(app.waitFor([&] { return s.navigation->topViewController() == s.editor.data(); }));
        // Leaving by the back button keeps the change, which is marked modified.
        QVERIFY(s.editor->dataModel()->isModify());
    }

    void aFailedUploadKeepsTheOldAddress()
    {
        TestApp app;
        app.server().store().updateAccount(10001, {{"wx_qrcode_url", "http://img.example/old-qr.png"}});
        // Both the token request and the token itself fail, so the upload cannot succeed.
        app.server().queueReply(QStringLiteral("lumvane/qiniu/uptoken"), StandinReply::failure(QStringLiteral("no")));
        Screens s = openFromTheEditor(app);
        QVERIFY(s.qr);
        uploadfixture::setUploadToken(QStringLiteral("not-a-token"));
        QVERIFY(choosePicture(app, s));
        QCOMPARE(app.toast(), QStringLiteral("上传失败"));
        QCOMPARE(s.editor->dataModel()->wx_qrcode_url(), QStringLiteral("http://img.example/old-qr.png"));
        // After a failed upload the old address stays and nothing is marked modified.
        QVERIFY(!s.editor->dataModel()->isModify());
    }

    void oneCharacterCompletes()
    {
        TestApp app;
        Screens s = openFromTheEditor(app);
        QVERIFY(s.qr);
        s.qr->weChatTextField()->clear();
        // A one-character id is enough for "完成" to accept it.
        app.type(s.qr->weChatTextField(), QStringLiteral("x"));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return s.navigation->topViewController() == s.editor.data(); }));
        // "完成" writes the typed id into admin_wx and marks the model modified.
        QCOMPARE(s.editor->dataModel()->admin_wx(), QStringLiteral("x"));
        QVERIFY(s.editor->dataModel()->isModify());
        // The editor showed its model again.
        QCOMPARE(s.editor->wechatLabel()->text(), QStringLiteral("x"));
    }
};

QTEST_MAIN(TestQRCodeEditor)
#include "tst_qrcodeeditor.moc"
