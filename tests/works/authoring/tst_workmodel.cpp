// The work model: defaults, copies, the completeness check, clearing, and the content list.
#include "works/authoring/QORCreateProStorage.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Builds the expected image items through the same WorkContentItem factory the storage uses, so
// each row compares field values rather than a hand-written JSON shape.
QJsonObject img(const QString &url, double w, double h)
{
    return WorkContentItem::image(url, w, h);
}

} // namespace

// Each slot builds its own model from defaultStorage or create, so no state passes between tests;
// every slot ending in _data feeds rows to the slot of the same name without the suffix, by the
// QtTest naming rule.
class TestWorkModel : public QObject
{
    Q_OBJECT

private slots:
    // Checks the documented defaults of defaultStorage: cid -100, text_temp_id -1, category "1"
    // and both play flags 1, with every optional field still null or empty and no cancel pending.
    void defaultStorageMakesANewModelEveryCall()
    {
        const auto first = QORCreateProStorage::defaultStorage();
        const auto second = QORCreateProStorage::defaultStorage();
        // Requiring first != second rules out a shared instance being handed out twice; both must
        // exist and be distinct objects.
        QVERIFY(first && second && first != second);
        for (const auto &model : {first, second}) {
            QCOMPARE(model->cid, -100);
            QCOMPARE(model->text_temp_id, -1);
            QCOMPARE(model->userSetCategory, QStringLiteral("1"));
            QCOMPARE(model->play_mode, 1);
            QCOMPARE(model->play_adaptive_screen, 1);
            QCOMPARE(model->productionType, 0);
            QCOMPARE(model->backgroundMusicId, 0);
            QVERIFY(model->productionTitle.isNull() && model->backgroundMusicUrl.isNull());
            QVERIFY(!model->param && !model->coverImageInfo && model->contentImages.isEmpty());
            QVERIFY(!model->isCancelled());
        }
        // Writing a title through one model and finding the other still null shows the two
        // instances share no field storage.
        first->productionTitle = QStringLiteral("changed");
        QVERIFY(second->productionTitle.isNull());

        // A plain model has zero, nil or NO everywhere.
        const auto plain = QORCreateProStorage::create();
        // create skips the defaults that defaultStorage applies, so cid and text_temp_id stay 0
        // rather than -100 and -1, and the category stays null rather than "1".
        QCOMPARE(plain->cid, 0);
        QCOMPARE(plain->text_temp_id, 0);
        QVERIFY(plain->userSetCategory.isNull());
    }

    // Fills every data field, attaches all three upload callbacks and a param object, and cancels
    // before copying; the copy must keep the data but start with no param, no callbacks and no
    // cancel.
    void mutableCopyDropsCallbacksParamAndCancel()
    {
        auto model = QORCreateProStorage::defaultStorage();
        model->productionTitle = QStringLiteral("海边婚纱");
        model->descriptionText = QStringLiteral("那天的风");
        model->backgroundMusicId = 7;
        model->backgroundMusicUrl = QStringLiteral("http://m/7.mp3");
        model->cid = 3;
        model->categoryName = QStringLiteral("写真");
        model->userSetCategory = QStringLiteral("0");
        // The cover is given concrete strings so the copy can later be checked by its height
        // string, proving the optional value came across.
        model->coverImageInfo = CoverImageInfo{QStringLiteral("{0, 0}"), QStringLiteral("100.000000"),
                                               QStringLiteral("59.375000"), nullptr, QImage(), QString()};
        model->contentImages = {QORCloudPhotoCellModel::initWithImageURLString(QStringLiteral("http://i/a"), true)};
        model->createTime = QStringLiteral("2016-05-01");
        model->productionType = 3;
        model->oid = QStringLiteral("88");
        model->pid = QStringLiteral("501");
        model->imageCellHeight = {QSizeF(1080, 1920)};
        model->text_temp_id = 4;
        model->play_mode = 0;
        model->play_adaptive_screen = 0;
        model->param = QJsonObject{{QStringLiteral("cover_url"), QStringLiteral("http://i/c")}};
        model->uploadProgress = [](double) {};
        model->uploadFailed = [] {};
        model->uploadSuccess = [](const QJsonObject &) {};
        // Cancelling first lets the test show that mutableCopy resets the flag instead of
        // inheriting it.
        model->cancelCreateProduct();
        QVERIFY(model->isCancelled());

        const auto copy = model->mutableCopy();
        QVERIFY(copy != model);
        QCOMPARE(copy->productionTitle, model->productionTitle);
        QCOMPARE(copy->descriptionText, model->descriptionText);
        QCOMPARE(copy->backgroundMusicId, 7);
        QCOMPARE(copy->backgroundMusicUrl, model->backgroundMusicUrl);
        QCOMPARE(copy->cid, 3);
        QCOMPARE(copy->categoryName, QStringLiteral("写真"));
        QCOMPARE(copy->userSetCategory, QStringLiteral("0"));
        QVERIFY(copy->coverImageInfo && copy->coverImageInfo->height == QStringLiteral("59.375000"));
        QCOMPARE(copy->createTime, model->createTime);
        QCOMPARE(copy->productionType, 3);
        QCOMPARE(copy->oid, QStringLiteral("88"));
        // pid is compared against a QVariant wrapping the string, so the copy must keep the value
        // in that stored form.
        QCOMPARE(copy->pid, QVariant(QStringLiteral("501")));
        QCOMPARE(copy->imageCellHeight, model->imageCellHeight);
        QCOMPARE(copy->text_temp_id, 4);
        QCOMPARE(copy->play_mode, 0);
        QCOMPARE(copy->play_adaptive_screen, 0);
        // A new list holding the same photo objects.
        QCOMPARE(copy->contentImages.size(), 1);
        // The copy's first photo is the very same object as the source's, so photos are shared by
        // pointer, not duplicated.
        QCOMPARE(copy->contentImages.first().get(), model->contentImages.first().get());
        // Appending to the copy while the source stays at size 1 shows the list container itself
        // is separate.
        copy->contentImages.append(QORCloudPhotoCellModel::initWithImageURLString(QStringLiteral("http://i/b"), false));
        QCOMPARE(model->contentImages.size(), 1);
        // Not copied.
        QVERIFY(!copy->param);
        QVERIFY(!copy->uploadProgress && !copy->uploadFailed && !copy->uploadSuccess);
        QVERIFY(!copy->isCancelled());
    }

    // The "<nil>" sentinel leaves the field null as defaultStorage made it, so rows can tell a
    // null title from an empty one; an empty title fails even with music present, so the title
    // check wins over the music check, while a single space passes as a title.
    void dataIntegralityCheck_data()
    {
        QTest::addColumn<QString>("title");   // "<nil>" for none
        QTest::addColumn<QString>("music");
        QTest::addColumn<QString>("message"); // empty: nothing missing
        const QString nil = QStringLiteral("<nil>");
        QTest::newRow("no title, no music") << nil << nil << QStringLiteral("作品标题不能为空");
        QTest::newRow("empty title, no music") << "" << nil << QStringLiteral("作品标题不能为空");
        QTest::newRow("empty title, music") << "" << "http://m/1.mp3" << QStringLiteral("作品标题不能为空");
        QTest::newRow("a blank is a title") << " " << nil << QStringLiteral("未选择背景音乐");
        QTest::newRow("title, no music") << "春日" << nil << QStringLiteral("未选择背景音乐");
        QTest::newRow("complete") << "春日" << "http://m/1.mp3" << QString();
    }
    void dataIntegralityCheck()
    {
        QFETCH(QString, title);
        QFETCH(QString, music);
        QFETCH(QString, message);
        auto model = QORCreateProStorage::defaultStorage();
        if (title != QLatin1String("<nil>"))
            model->productionTitle = title.isEmpty() ? QString(QLatin1String("")) : title;
        if (music != QLatin1String("<nil>"))
            model->backgroundMusicUrl = music;
        QCOMPARE(model->dataIntegralityCheck(), message);
        // A passing model must return a null string, not merely an empty one; for the complete row
        // the expected message is a default QString, so both sides are null.
        QCOMPARE(model->dataIntegralityCheck().isNull(), message.isEmpty());
    }

    // removeAllData must clear the authored content (title, description, music URL, cover, photos)
    // and keep the job and play settings, including param and the per-photo sizes.
    void removeAllDataKeepsTheJobAndSettings()
    {
        auto model = QORCreateProStorage::defaultStorage();
        model->productionType = 2;
        model->oid = QStringLiteral("9001");
        model->cid = 5;
        model->categoryName = QStringLiteral("孕妇");
        model->userSetCategory = QStringLiteral("0");
        model->backgroundMusicId = 12;
        model->play_mode = 0;
        model->play_adaptive_screen = 0;
        model->text_temp_id = 3;
        model->imageCellHeight = {QSizeF(800, 600)};
        model->param = QJsonObject{{QStringLiteral("title"), QStringLiteral("t")}};
        model->productionTitle = QStringLiteral("t");
        model->descriptionText = QStringLiteral("d");
        model->backgroundMusicUrl = QStringLiteral("http://m/12.mp3");
        model->coverImageInfo = CoverImageInfo{};
        model->contentImages = {QORCloudPhotoCellModel::initWithImageURLString(QStringLiteral("u"), false)};

        model->removeAllData();
        QVERIFY(model->productionTitle.isNull() && model->descriptionText.isNull() && model->backgroundMusicUrl.isNull());
        QVERIFY(!model->coverImageInfo && model->contentImages.isEmpty());
        QCOMPARE(model->productionType, 2);
        QCOMPARE(model->oid, QStringLiteral("9001"));
        QCOMPARE(model->cid, 5);
        QCOMPARE(model->categoryName, QStringLiteral("孕妇"));
        QCOMPARE(model->userSetCategory, QStringLiteral("0"));
        // The music id survives even though the music URL beside it is cleared, so the two are
        // reset independently.
        QCOMPARE(model->backgroundMusicId, 12);
        QCOMPARE(model->play_mode, 0);
        QCOMPARE(model->play_adaptive_screen, 0);
        QCOMPARE(model->text_temp_id, 3);
        QCOMPARE(model->imageCellHeight, QList<QSizeF>{QSizeF(800, 600)});
        QVERIFY(model->param && model->param->value(QStringLiteral("title")) == QStringLiteral("t"));
    }

    // Photos may be cell models or bare URL strings, and sizes may be QSizeF, QSize or
    // width/height maps whose values may be strings; rows cover missing sizes and a photo without
    // a URL.
    void contentList_data()
    {
        QTest::addColumn<QVariantList>("photos");
        QTest::addColumn<QVariantList>("sizes");
        QTest::addColumn<QJsonArray>("images");   // the expected image items

        auto model = [](const QString &url) { return QVariant::fromValue(QORCloudPhotoCellModel::initWithImageURLString(url, false)); };
        QTest::newRow("no photos: the text item alone") << QVariantList{} << QVariantList{} << QJsonArray{};
        QTest::newRow("server photos with boxed sizes")
            << QVariantList{model("a"), model("b"), model("c")}
            << QVariantList{QSizeF(1080, 1920), QSizeF(1920, 1080), QSizeF(800, 800)}
            << QJsonArray{img("a", 1080, 1920), img("b", 1920, 1080), img("c", 800, 800)};
        QTest::newRow("URL texts without sizes") << QVariantList{QStringLiteral("u1"), QStringLiteral("u2")}
                                                 << QVariantList{} << QJsonArray{img("u1", 0, 0), img("u2", 0, 0)};
        // 4032.7 is expected as double(4032.7f) because the width passes through single precision;
        // a plain double literal would differ in the low bits and fail.
        QTest::newRow("URL texts with size dictionaries, single precision")
            << QVariantList{QStringLiteral("u1")}
            << QVariantList{QVariantMap{{QStringLiteral("width"), 4032.7}, {QStringLiteral("height"), QStringLiteral("3024")}}}
            << QJsonArray{img("u1", double(4032.7f), 3024)};
        // Sizes are matched to photos by index; a photo past the end of the size list gets 0 for
        // both width and height.
        QTest::newRow("fewer sizes than photos: the rest 0")
            << QVariantList{model("a"), model("b")} << QVariantList{QSize(640, 480)}
            << QJsonArray{img("a", 640, 480), img("b", 0, 0)};
        // The asset-only model has no URL, so it is dropped together with its size (3, 4): "c"
        // still takes (5, 6), because sizes follow the photo index, not the output index.
        QTest::newRow("a photo without a URL is left out")
            << QVariantList{model("a"), QVariant::fromValue(QORCloudPhotoCellModel::initWithALAsset(PhotoAsset(), false)), model("c")}
            << QVariantList{QSizeF(1, 2), QSizeF(3, 4), QSizeF(5, 6)} << QJsonArray{img("a", 1, 2), img("c", 5, 6)};
    }
    void contentList()
    {
        QFETCH(QVariantList, photos);
        QFETCH(QVariantList, sizes);
        QFETCH(QJsonArray, images);
        auto storage = QORCreateProStorage::defaultStorage();
        storage->descriptionText = QStringLiteral("描述");
        // The content list always opens with the description as a text item, even with no photos,
        // and the image items follow in photo order.
        QJsonArray expected{WorkContentItem::text(QStringLiteral("描述"))};
        for (const QJsonValue &item : images)
            expected.append(item);
        QCOMPARE(storage->generatContentDataWithDataArrays(photos, sizes), expected);
        // With no sizes, the one-argument overload must give the same list as passing an empty
        // size list.
        if (sizes.isEmpty())
            QCOMPARE(storage->generatContentDataWithDataArrays(photos), expected);
    }

    // A storage from create has a null description, yet its text item must carry an empty string;
    // the image width must be a JSON double even for the whole number 10.
    void contentListOfModelsAndOfANilDescription()
    {
        auto storage = QORCreateProStorage::create();
        const QJsonArray content = storage->generatContentDataWithDataArrays(
            {QORCloudPhotoCellModel::initWithImageURLString(QStringLiteral("x"), false)}, {QSizeF(10, 20)});
        QCOMPARE(content.size(), 2);
        QCOMPARE(content.at(0).toObject(), WorkContentItem::text(QString(QLatin1String(""))));
        QCOMPARE(content.at(0).toObject().value(QStringLiteral("content")).toString(), QString(QLatin1String("")));
        QCOMPARE(content.at(1).toObject(), img("x", 10, 20));
        QVERIFY(content.at(1).toObject().value(QStringLiteral("width")).isDouble());
    }

    // workModifyRequest sends pid as "id", the argument as "cover_url", and builds "content" from
    // the description plus each photo with its imageCellHeight entry, in that order.
    void modifyRequestOfAnEditedWork()
    {
        auto model = QORCreateProStorage::create();
        model->productionType = 3;
        model->pid = QStringLiteral("501");
        model->productionTitle = QStringLiteral("秋");
        model->descriptionText = QStringLiteral("落叶");
        model->backgroundMusicId = 9;
        model->backgroundMusicUrl = QStringLiteral("http://m/9.mp3");
        model->cid = 4;
        model->userSetCategory = QStringLiteral("0");
        model->play_mode = 0;
        model->play_adaptive_screen = 1;
        model->text_temp_id = 2;
        model->contentImages = {QORCloudPhotoCellModel::initWithImageURLString(QStringLiteral("http://i/1"), false),
                                QORCloudPhotoCellModel::initWithImageURLString(QStringLiteral("http://i/2"), false)};
        model->imageCellHeight = {QSizeF(1080, 1920), QSizeF(800, 600)};
        const QJsonObject body = model->workModifyRequest(QStringLiteral("http://i/cover"));
        QCOMPARE(body, (QJsonObject{
                           {"id", "501"}, {"title", "秋"}, {"bg_music_id", 9}, {"bg_music_url", "http://m/9.mp3"},
                           {"cover_url", "http://i/cover"},
                           {"content", QJsonArray{WorkContentItem::text(QStringLiteral("落叶")), img("http://i/1", 1080, 1920),
                                                  img("http://i/2", 800, 600)}},
                           {"user_set_category", "0"}, {"cid", 4}, {"play_mode", 0}, {"play_adaptive_screen", 1}}));
        // text_temp_id was set to 2 but must still stay out of the modify body, along with
        // view_auth and cover_url_src.
        QVERIFY(!body.contains(QStringLiteral("view_auth")) && !body.contains(QStringLiteral("text_temp_id"))
                && !body.contains(QStringLiteral("cover_url_src")));
    }

    // modelWithDataArrays accepts both QVariantMap and QJsonObject entries; every model from it
    // starts unselected with a null asset, while the second argument of initWithImageURLString
    // sets selected.
    void photoModels()
    {
        const auto models = QORCloudPhotoCellModel::modelWithDataArrays(
            {QVariantMap{{QStringLiteral("url"), QStringLiteral("a")}}, QVariantMap{{QStringLiteral("url"), QStringLiteral("b")}},
             QVariant::fromValue(QJsonObject{{QStringLiteral("url"), QStringLiteral("c")}}), QVariantMap{{QStringLiteral("url"), 5}}});
        // An entry whose url is the number 5 still yields a model, with an empty URL rather than
        // the number turned into text, so the result always has one model per input.
        QCOMPARE(models.size(), 4);
        QCOMPARE(models[0]->imageURLString, QStringLiteral("a"));
        QCOMPARE(models[1]->imageURLString, QStringLiteral("b"));
        QCOMPARE(models[2]->imageURLString, QStringLiteral("c"));
        QVERIFY(models[3]->imageURLString.isEmpty());
        for (const auto &model : models)
            QVERIFY(!model->selected && model->asset.isNull());
        const auto server = QORCloudPhotoCellModel::initWithImageURLString(QStringLiteral("http://i/1"), true);
        QVERIFY(server->selected && server->asset.isNull());
    }
};

// The moc include is needed because TestWorkModel declares Q_OBJECT inside this .cpp, and
// QTEST_MAIN supplies the main function that runs every slot.
QTEST_MAIN(TestWorkModel)
#include "tst_workmodel.moc"
