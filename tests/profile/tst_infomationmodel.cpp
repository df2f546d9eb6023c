// The editable profile copy: how it is built from a reply, its dirty flag, and the body that saving posts.
#include "profile/LVInfomationModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopedPointer>
#include <QTest>

namespace {

// JSON written with single quotes, which read better in C++ literals.
QJsonObject json(const char *text)
{
    // Single quotes are swapped for double quotes before parsing, so any apostrophe inside a value
    // would change too. Text that does not parse gives an empty object, because object() on a null
    // document is empty.
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

// A profile that passes every check.
QJsonObject completeProfile()
{
    // avatar_url, user_name, location and admin_wx are all non-empty here, so
    // requiredChecksInOrder can knock out exactly the fields each row lists. gender 1 and identity
    // 0 are the values completeBody expects back, and is_binding_weibo 0 is what optionalEntries
    // overrides per row.
    return json("{'id': 10001, 'avatar_url': 'http://img/a.jpg', 'user_name': '小林', 'location': '浙江 杭州', "
                "'admin_wx': 'lin_wx', 'gender': 1, 'identity': 0, 'is_show_phone': 1, 'phone': '13800000000', "
                "'description': '拍人像', 'is_binding_weibo': 0}");
}

} // namespace

// A Qt Test class: each private slot is a test function, and a slot ending in _data supplies the
// rows that the slot of the same name without the suffix runs once each.
class TestInfomationModel : public QObject
{
    Q_OBJECT

private slots:
    void buildsFromAReply()
    {
        // The reply mixes value types on purpose: gender arrives as the string '1', phone as a
        // number, and is_show_phone as a boolean. 'description' feeds desc() while the 'desc' key
        // is ignored, and covers holds one object and one bare URL string.
        QScopedPointer<LVInfomationModel> model(LVInfomationModel::fromJson(
            json("{ "
                 "'avatar_url': 'http://img/a.jpg', 'user_name': '小林', 'gender': '1', 'location': '海外', "
                 "'identity': 1, 'admin_wx': 'lin', 'wx_qrcode_url': 'http://img/qr.png', 'is_binding_weibo': 1, "
                 "'weibo': 'linphoto', 'weibo_name': '林', 'is_show_phone': true, 'phone': 13800000000, "
                 "'description': '拍人像', 'desc': 'ignored', 'covers': [{'id': 'k1', 'url': 'http://img/c1.jpg'}, "
                 "'http://img/c2.jpg'] "
                 "}")));
        QCOMPARE(model->avatar_url(), QStringLiteral("http://img/a.jpg"));
        QCOMPARE(model->user_name(), QStringLiteral("小林"));
        // The string '1' is read as the number 1, so numeric fields accept numeric text.
        QCOMPARE(model->gender(), qint64(1));
        QCOMPARE(model->location(), QStringLiteral("海外"));
        QCOMPARE(model->identity(), qint64(1));
        QCOMPARE(model->admin_wx(), QStringLiteral("lin"));
        QCOMPARE(model->wx_qrcode_url(), QStringLiteral("http://img/qr.png"));
        QCOMPARE(model->is_binding_weibo(), qint64(1));
        QCOMPARE(model->weibo(), QStringLiteral("linphoto"));
        QCOMPARE(model->weibo_name(), QStringLiteral("林"));
        // A JSON true is read as 1 for the phone switch.
        QCOMPARE(model->is_show_phone(), qint64(1));
        // A numeric phone comes back as its digits in a string.
        QCOMPARE(model->phone(), QStringLiteral("13800000000"));
        QCOMPARE(model->desc(), QStringLiteral("拍人像"));
        QCOMPARE(model->covers().size(), 2);
        // The bare string entry is kept as it is, so covers need not all be objects.
        QCOMPARE(model->covers().at(1).toString(), QStringLiteral("http://img/c2.jpg"));
        // Building from a non-empty reply leaves the model marked as modified, unlike the empty
        // object in missingNullAndMistypedValues.
        QVERIFY(model->isModify());
    }

    void missingNullAndMistypedValues()
    {
        QScopedPointer<LVInfomationModel> model(LVInfomationModel::fromJson(
            json("{'avatar_url': null, 'user_name': ['x'], 'gender': 'male', 'covers': {'url': 'x'}}")));
        // A JSON null leaves a null QString rather than an empty one.
        QVERIFY(model->avatar_url().isNull());
        QVERIFY(model->user_name().isEmpty());
        // 'male' has no numeric reading, so gender falls back to 0.
        QCOMPARE(model->gender(), qint64(0));
        // covers accepts only an array; an object yields an empty list.
        QVERIFY(model->covers().isEmpty());
        // Keys absent from the reply read as null strings.
        QVERIFY(model->admin_wx().isNull());
        QVERIFY(model->desc().isNull());

        QScopedPointer<LVInfomationModel> empty(LVInfomationModel::fromJson(json("{}")));
        // An empty object sets nothing, so the model stays unmodified.
        QVERIFY(!empty->isModify());
        // A value that is not an object still yields a model to dereference, with every field
        // unset.
        QScopedPointer<LVInfomationModel> notAnObject(LVInfomationModel::fromJson(QJsonValue(QStringLiteral("x"))));
        QVERIFY(notAnObject->user_name().isNull());
    }

    // Every write marks the model, also one of the value it already holds, and also one by property name (the way
    // the long-text editor writes the introduction).
    void everyWriteMarksTheModel_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // Each row gives a Qt property name and a value to write through QObject::setProperty, the
        // by-name path. Values equal to those in completeProfile show that an unchanged write
        // still marks the model.
        QTest::newRow("same nickname") << "user_name" << QVariant(QStringLiteral("小林"));
        // qint64 matches the getter's type, so the round-trip QCOMPARE of the two QVariants holds.
        QTest::newRow("same gender") << "gender" << QVariant(qint64(1));
        QTest::newRow("new area") << "location" << QVariant(QStringLiteral("上海 上海"));
        QTest::newRow("same introduction") << "desc" << QVariant(QStringLiteral("拍人像"));
        // Writing an empty covers array still counts as a change.
        QTest::newRow("empty covers") << "covers" << QVariant(QJsonArray());
        QTest::newRow("same phone switch") << "is_show_phone" << QVariant(qint64(1));
    }

    void everyWriteMarksTheModel()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        // fromJson marks the model, so the flag is cleared first. The later check then shows that
        // the write alone set it again.
        QScopedPointer<LVInfomationModel> model(LVInfomationModel::fromJson(completeProfile()));
        model->setIsModify(false);
        QVERIFY(!model->isModify());
        // setProperty returns true only for a declared property. A misspelled name in a row
        // therefore fails here instead of quietly adding a dynamic property.
        QVERIFY(model->setProperty(property.toUtf8().constData(), value));
        QVERIFY(model->isModify());
        // Reading the property back confirms that the stored value is the one written.
        QCOMPARE(model->property(property.toUtf8().constData()), value);
    }

    void requiredChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<QString>("message");
        // The checks run in the order avatar, nickname, area, WeChat, and only the first failure's
        // text is reported. With all four missing, the avatar message is the one expected.
        QTest::newRow("all four missing: the avatar first")
            << QStringList{"avatar_url", "user_name", "location", "admin_wx"} << "您还未上传头像";
        QTest::newRow("empty avatar") << QStringList{"avatar_url"} << "您还未上传头像";
        // Nickname is checked before WeChat, so its message wins.
        QTest::newRow("nickname and WeChat missing") << QStringList{"user_name", "admin_wx"} << "您还未填写昵称信息";
        QTest::newRow("area and WeChat missing") << QStringList{"location", "admin_wx"} << "您还未填写地区";
        QTest::newRow("WeChat missing") << QStringList{"admin_wx"} << "您还未填写微信号";
    }

    void requiredChecksInOrder()
    {
        QFETCH(QStringList, cleared);
        QFETCH(QString, message);
        QJsonObject profile = completeProfile();
        for (const QString &key : cleared) {
            // The avatar is set to an empty string instead of being removed, so the rows also
            // cover empty-as-missing. Every other listed key is removed outright.
            if (key == QLatin1String("avatar_url"))
                profile.insert(key, QString()); // empty counts as missing
            else
                profile.remove(key);
        }
        QScopedPointer<LVInfomationModel> model(LVInfomationModel::fromJson(profile));
        // The showPhone argument plays no part in these checks; any missing required field yields
        // failure text.
        const ProfileSaveBody save = ProfileSaveBody::build(*model, true);
        QVERIFY(!save.isValid());
        QCOMPARE(save.failure, message);
        // A failed build carries no partial body.
        QVERIFY(save.body.isEmpty());
    }

    void completeBody()
    {
        QScopedPointer<LVInfomationModel> model(LVInfomationModel::fromJson(completeProfile()));
        // showPhone is false while the profile holds is_show_phone 1, so the argument, not the
        // stored value, sets that entry.
        const ProfileSaveBody save = ProfileSaveBody::build(*model, false);
        QVERIFY(save.isValid());
        // The whole object is compared, so the body must hold exactly these eight keys. The
        // profile's id, phone and is_binding_weibo 0 are not sent.
        const QJsonObject expected =
            json("{'avatar_url': 'http://img/a.jpg', 'user_name': '小林', "
                 "'location': '浙江 杭州', 'admin_wx': 'lin_wx', 'description': '拍人像', 'gender': 1, "
                 "'is_show_phone': 0, 'identity': 0}");
        QCOMPARE(save.body, expected);
    }

    // The optional entries, each from a small change to a complete profile.
    void optionalEntries_data()
    {
        // Each row merges change into the complete profile, builds with showPhone, checks only the
        // listed entries, and checks that the listed keys are absent.
        QTest::addColumn<QJsonObject>("change");
        QTest::addColumn<bool>("showPhone");
        QTest::addColumn<QJsonObject>("expectedEntries");
        QTest::addColumn<QStringList>("absentKeys");

        QTest::newRow("covers only when there are some")
            << json("{'covers': [{'id': 'k', 'url': 'http://img/c.jpg'}]}") << true
            << json("{'covers': [{'id': 'k', 'url': 'http://img/c.jpg'}], 'is_show_phone': 1}") << QStringList{};
        // An empty covers array sends no covers key at all, not an empty array.
        QTest::newRow("no covers: no key") << json("{'covers': []}") << true << json("{}") << QStringList{"covers"};
        // An empty introduction is replaced by a fixed default text.
        QTest::newRow("empty introduction: the default")
            << json("{'description': ''}") << true << json("{'description': '捕捉光影，记录美好瞬间'}")
            << QStringList{};
        QTest::newRow("QR code only when not empty")
            << json("{'wx_qrcode_url': ''}") << true << json("{}") << QStringList{"wx_qrcode_url"};
        QTest::newRow("QR code URL") << json("{'wx_qrcode_url': 'http://img/qr.png'}") << true
                                     << json("{'wx_qrcode_url': 'http://img/qr.png'}") << QStringList{};
        // Bound with no weibo texts in the profile still sends both keys, as empty strings.
        QTest::newRow("bound Weibo with missing texts")
            << json("{'is_binding_weibo': 1}") << true << json("{'is_binding_weibo': 1, 'weibo': '', 'weibo_name': ''}")
            << QStringList{};
        QTest::newRow("bound Weibo") << json("{'is_binding_weibo': 1, 'weibo': 'lin', 'weibo_name': '林'}") << true
                                     << json("{'is_binding_weibo': 1, 'weibo': 'lin', 'weibo_name': '林'}")
                                     << QStringList{};
        // Only is_binding_weibo 1 counts as bound: 2 drops all three Weibo keys.
        QTest::newRow("Weibo other than 1: no Weibo keys")
            << json("{'is_binding_weibo': 2, 'weibo': 'lin', 'weibo_name': '林'}") << true << json("{}")
            << QStringList{"is_binding_weibo", "weibo", "weibo_name"};
        // Any gender or identity other than 1 is sent as 0, so 2 and 5 both become 0.
        QTest::newRow("gender and identity other than 1 send 0")
            << json("{'gender': 2, 'identity': 5}") << true << json("{'gender': 0, 'identity': 0}") << QStringList{};
        QTest::newRow("amateur") << json("{'identity': 1, 'gender': 0}") << false
                                 << json("{'identity': 1, 'gender': 0, 'is_show_phone': 0}") << QStringList{};
    }

    void optionalEntries()
    {
        QFETCH(QJsonObject, change);
        QFETCH(bool, showPhone);
        QFETCH(QJsonObject, expectedEntries);
        QFETCH(QStringList, absentKeys);
        QJsonObject profile = completeProfile();
        // insert overwrites a key that the complete profile already holds.
        for (auto it = change.constBegin(); it != change.constEnd(); ++it)
            profile.insert(it.key(), it.value());
        QScopedPointer<LVInfomationModel> model(LVInfomationModel::fromJson(profile));
        const ProfileSaveBody save = ProfileSaveBody::build(*model, showPhone);
        QVERIFY(save.isValid());
        // Only the listed keys are compared; other entries in the body are not checked here.
        for (auto it = expectedEntries.constBegin(); it != expectedEntries.constEnd(); ++it)
            QCOMPARE(save.body.value(it.key()), it.value());
        for (const QString &key : absentKeys)
            QVERIFY2(!save.body.contains(key), qPrintable(key));
        // completeProfile holds is_binding_weibo 0, and no row sends 0 back. The key is either
        // absent, which reads as an undefined value unequal to 0, or 1.
        QVERIFY(save.body.value(QStringLiteral("is_binding_weibo")) != QJsonValue(0));
    }
};

// GUI-less main: only a QCoreApplication is created, since the model needs no widgets.
QTEST_GUILESS_MAIN(TestInfomationModel)
#include "tst_infomationmodel.moc"
