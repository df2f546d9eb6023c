// What a new set must have before it is created, the body that creating or changing a set sends, and how typed
// numbers are read.
#include "sets/LVSetEditRules.h"
#include "sets/LVSetModel.h"

#include <QJsonArray>
#include <QTest>

using namespace LVSetEditRules;

namespace {

// A new set with everything a set needs; the rows below take one thing away or change it.
LVSetModel completeSet()
{
    LVSetModel set;
    set.setCover_url(QStringLiteral("http://img/c.jpg"));
    set.setName(QStringLiteral("森系婚纱"));
    // Price and deposit are held in cents: 10000 is 100 yuan and 5000 is 50 yuan, which is why the
    // rows below speak of a price of 100.
    set.setPrice(10000);
    set.setDeposit(5000);
    set.setPhoto_num(10);
    set.setModify_num(5);
    return set;
}

// The texts the editor shows for category, duration, originals and retouched, in that field order.
// A row counts as unfilled by its shown text, not by the model: the rows that replace a text leave
// the model's counts at 10 and 5 and still get a message.
const ShownTexts completeTexts{QStringLiteral("婚纱"), QStringLiteral("1小时"), QStringLiteral("10"),
                               QStringLiteral("5")};

} // namespace

class TestSetEditRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row names one change to the complete set and the message it must produce; an empty
    // message means the set passes. The "empty" row clears everything and still gets the cover
    // message, so the cover is checked before every other field.
    void validationOfANewSet_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("complete") << "" << "";
        QTest::newRow("no cover, nothing else either") << "empty" << "封面照片不能为空";
        QTest::newRow("no cover") << "cover" << "封面照片不能为空";
        QTest::newRow("no name") << "name" << "套系名称不能为空";
        QTest::newRow("category never chosen") << "category" << "请选择分类";
        QTest::newRow("category label empty") << "category empty" << "请选择分类";
        QTest::newRow("price 0") << "price 0" << "套系价格不能为0";
        QTest::newRow("deposit 0 with price 100") << "deposit 0" << "定金价格不能为0";
        // 15000 cents is 150 yuan against a price of 10000 cents, so the deposit is above the
        // price.
        QTest::newRow("deposit 150 with price 100") << "deposit 150" << "定金不能大于价格";
        QTest::newRow("deposit equal to the price") << "deposit 100" << "";
        // 10001 against 10000 is refused, so the comparison is made in cents and not after
        // rounding to whole yuan.
        QTest::newRow("deposit a cent above the price") << "deposit cent" << "定金不能大于价格";
        QTest::newRow("duration not filled") << "duration" << "请选择拍摄时长";
        QTest::newRow("originals not filled") << "originals" << "请输入原片数量";
        QTest::newRow("originals 0") << "originals 0" << "原片数量不能少于1张";
        QTest::newRow("retouched not filled") << "retouched" << "请输入精修片数量";
        QTest::newRow("retouched 0") << "retouched 0" << "精修片数量不能少于1张";
        // 12 retouched against photo_num 10 is refused; 10 against 10 passes in the last row.
        QTest::newRow("retouched 12 with 10 originals") << "retouched 12" << "精修片数量不能大于原片数量";
        QTest::newRow("retouched equal to the originals") << "retouched 10" << "";
    }

    void validationOfANewSet()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        LVSetModel set = completeSet();
        ShownTexts shown = completeTexts;
        // Only "empty" replaces both the model and the shown texts; every other change touches
        // exactly one of them.
        if (change == "empty") {
            set = LVSetModel();
            shown = {notChosen(), notFilled(), notFilled(), notFilled()};
        } else if (change == "cover") {
            set.setCover_url(QString());
        } else if (change == "name") {
            set.setName(QString());
        } else if (change == "category") {
            shown.category = notChosen();
        } else if (change == "category empty") {
            // A cleared label is refused with the same message as notChosen().
            shown.category.clear();
        } else if (change == "price 0") {
            set.setPrice(0);
        } else if (change == "deposit 0") {
            set.setDeposit(0);
        } else if (change == "deposit 150") {
            set.setDeposit(15000);
        } else if (change == "deposit 100") {
            set.setDeposit(10000);
        } else if (change == "deposit cent") {
            set.setDeposit(10001);
        } else if (change == "duration") {
            shown.duration = notFilled();
        } else if (change == "originals") {
            shown.originals = notFilled();
        } else if (change == "originals 0") {
            set.setPhoto_num(0);
        } else if (change == "retouched") {
            shown.retouched = notFilled();
        } else if (change == "retouched 0") {
            set.setModify_num(0);
        } else if (change == "retouched 12") {
            set.setModify_num(12);
        } else if (change == "retouched 10") {
            set.setModify_num(10);
        }
        QCOMPARE(validateNewSet(set, shown), message);
    }

    // Even with a different duration text and every other field complete, a category that was
    // never chosen is still refused.
    void theCategoryIsAskedForEvenWithAllElseFilled()
    {
        QCOMPARE(validateNewSet(completeSet(), {notChosen(), QStringLiteral("全天"), QStringLiteral("10"),
                                                QStringLiteral("5")}),
                 QStringLiteral("请选择分类"));
    }

    void bodyKeysInOrderWithTheirTypes()
    {
        LVSetModel set = completeSet();
        // category_id and cid are both set so each key in the body carries a value that was set on
        // purpose.
        set.setCategory_id(3);
        set.setCid(3);
        set.setPrice(699900);
        set.setDeposit(100000);
        set.setSequence(4);
        set.setDesc(QStringLiteral("早点休息"));
        set.setOther_product(QStringLiteral("相框"));
        // The body is iterated as key and value pairs in insertion order, which is what lets the
        // order of keys be checked at all.
        const OrderedBody body = saveBody(set);
        QStringList keys;
        for (const auto &[key, value] : body)
            keys.append(key);
        QCOMPARE(keys, QStringList({"cover_url", "name", "category_id", "cid", "price", "deposit", "refund_type",
                                    "work_time", "photo_num", "give_type", "modify_num", "dress_num", "is_makeup",
                                    "album_num", "description", "show_type", "sequence", "other_product"}));
        const QJsonObject object = toObject(body);
        for (const char *text : {"cover_url", "name", "description", "other_product"})
            QVERIFY2(object.value(text).isString(), qPrintable(text));
        // mid(2, 12) takes the twelve keys from category_id to album_num; together with show_type
        // and sequence, every one of them must go out as a JSON number.
        for (const QString &number : keys.mid(2, 12) + QStringList({"show_type", "sequence"}))
            QVERIFY2(object.value(number).isDouble(), qPrintable(number));
        // Whole yuan on the wire.
        QCOMPARE(object.value("price").toInteger(), qint64(6999));
        // 100000 cents becomes 1000 yuan, just as 699900 became 6999.
        QCOMPARE(object.value("deposit").toInteger(), qint64(1000));
        QCOMPARE(object.value("sequence").toInteger(), qint64(4));
        QCOMPARE(object.value("description").toString(), QStringLiteral("早点休息"));
    }

    void defaultsOfTheBody()
    {
        // A default LVSetModel stands for the saved set described here, with give_type and
        // show_type then set explicitly.
        LVSetModel saved;   // a saved set without cover, name, reminder or products, at position 0
        saved.setGive_type(0);
        saved.setShow_type(1);
        const QJsonObject object = toObject(saveBody(saved));
        // An empty cover or name is left out of the body entirely rather than sent as an empty
        // string.
        QVERIFY(!object.contains("cover_url"));
        QVERIFY(!object.contains("name"));
        // An empty reminder and empty other products are replaced by fixed default texts.
        QCOMPARE(object.value("description").toString(),
                 QStringLiteral("拍摄前一晚请注意休息，选择晴朗的天气拍摄，效果会更好"));
        QCOMPARE(object.value("other_product").toString(), QStringLiteral("无"));
        // A sequence of 0 goes out as 1.
        QCOMPARE(object.value("sequence").toInteger(), qint64(1));
        QCOMPARE(object.value("give_type").toInteger(), qint64(0));
        QCOMPARE(object.value("show_type").toInteger(), qint64(1));
    }

    // The text is read up to the first character that isn't a digit: leading blanks and a sign are
    // accepted, "99.9" stops at the dot and gives 99, and text that begins with letters gives 0.
    void leadingInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("digits") << "12" << qint64(12);
        QTest::newRow("digits then letters") << "12abc" << qint64(12);
        QTest::newRow("letters first") << "abc12" << qint64(0);
        QTest::newRow("decimal") << "99.9" << qint64(99);
        QTest::newRow("blanks and sign") << "  -7" << qint64(-7);
        // Full-width digits are not counted as digits, so the result is 0.
        QTest::newRow("full-width digits are no digits") << "１２" << qint64(0);
        // Thirty digits do not wrap around to some other value; the result stops at maximumTyped.
        QTest::newRow("far too many digits") << "123456789012345678901234567890" << maximumTyped;
    }

    void leadingInteger()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(LVSetEditRules::leadingInteger(text), value);
    }
};

QTEST_GUILESS_MAIN(TestSetEditRules)
#include "tst_seteditrules.moc"
