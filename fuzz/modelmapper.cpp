// The reply-model mapper on any reply: each byte string parsed as JSON and mapped onto models with members of every
// kind the mapper fills (texts, integers of several widths, doubles, booleans, money, nested models, lists, dotted
// paths, raw values), and onto every reply model the screens use, as a whole reply, as its "datas" and as a list;
// and the same bytes read as an XML property list. Checked besides the sanitizers: a whole number of yuan within
// range reads as exactly a hundred times as many cents, and a list holds one model per object of its array.
#include "fuzzapp.h"

#include "orders/LVAddScheduleOrderModel.h"
#include "orders/LVCustomerModel.h"
#include "orders/LVEvaluationModel.h"
#include "orders/LVOrderImageModel.h"
#include "orders/LVOrderManagementModel.h"
#include "orders/LVOrderSeriesListModel.h"
#include "orders/LVOrderWorksDetailsModel.h"
#include "platform/modelmapper.h"
#include "platform/musicplayer.h"
#include "platform/propertylist.h"
#include "profile/LVDiscoveryModels.h"
#include "profile/QORIndividulHeaderModel.h"
#include "schedule/CalendarDateModel.h"
#include "sets/LVSetModel.h"
#include "wallet/LVWorkMultipleStatisticsModel.h"
#include "wallet/QORStatisticsDataModel.h"
#include "workbench/LVPendingTaskModel.h"
#include "workbench/LVUnreadMessageModel.h"
#include "works/authoring/QORCategoryModel.h"
#include "works/authoring/QORSelectMusicViewController.h"   // QORMusicModel; its screen needs the music player and
                                                            // the header view complete
#include "works/authoring/QORSelectMusiceHeaderView.h"
#include "works/authoring/QORTextTemplateModel.h"
#include "works/playback/LVPlaySliderModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

struct Photo
{
    QString url;
    int width = 0;
    int height = 0;

    static const ModelMapper::Fields<Photo> &modelFields()
    {
        static const ModelMapper::Fields<Photo> fields{{"url", &Photo::url}, {"width", &Photo::width},
                                                        {"height", &Photo::height}};
        return fields;
    }
};

struct Customer
{
    QString ID;
    QString name;
    quint8 level = 0;

    static const ModelMapper::Fields<Customer> &modelFields()
    {
        static const ModelMapper::Fields<Customer> fields{{"id", &Customer::ID}, {"name", &Customer::name},
                                                           {"level", &Customer::level}};
        return fields;
    }
};

struct Order
{
    QString ID;
    qint64 state = 0;
    int count = 1;
    double rate = 0;
    bool paid = false;
    qint64 price = 0;
    qint64 deposit = 0;
    QString ownerName;
    Customer customer;
    QList<Photo> photos;
    QList<QString> tags;
    QList<qint64> days;
    QJsonValue extra;
    QJsonObject settings;
    QJsonArray raw;

    static const ModelMapper::Fields<Order> &modelFields()
    {
        using M = Order;
        static const ModelMapper::Fields<M> fields{
            {"id", &M::ID},
            {"state", &M::state},
            {"count", &M::count},
            {"rate", &M::rate},
            {"paid", &M::paid},
            {"price", &M::price, ModelMapper::Money},
            {"deposit", &M::deposit, ModelMapper::Money},
            {"photographer.user_name", &M::ownerName},
            {"customer", &M::customer},
            {"photos", &M::photos},
            {"tags", &M::tags},
            {"days", &M::days},
            {"extra", &M::extra},
            {"settings", &M::settings},
            {"raw", &M::raw},
        };
        return fields;
    }
};

void checkMoney(const QJsonObject &object, const Order &order)
{
    const QJsonValue price = object.value(QLatin1String("price"));
    if (!price.isDouble())
        return;
    const double yuan = price.toDouble();
    // The range comes first: casting a double outside it to an integer is undefined.
    if (std::abs(yuan) < 1e15 && yuan == double(qint64(yuan)) && order.price != qint64(yuan) * 100)
        FuzzApp::fail("a whole number of yuan did not read as a hundred times as many cents");
}

void checkListSize(const QJsonValue &datas, qsizetype mapped)
{
    if (!datas.isArray())
        return;
    qsizetype objects = 0;
    for (const QJsonValueConstRef element : datas.toArray())
        objects += element.isObject();
    if (mapped != objects)
        FuzzApp::fail("a list did not hold one model per object of its array");
}

// One reply model on the reply, its "datas" and that as a list.
template <typename M>
void mapModel(const QJsonObject &object, const QJsonValue &datas)
{
    (void)ModelMapper::map<M>(object);
    (void)ModelMapper::map<M>(datas);
    checkListSize(datas, ModelMapper::mapList<M>(datas).size());
}

// The reply models of the screens (those declared in headers; a screen's few private field tables of flags are not
// among them). A new reply-model class joins this list as it lands.
template <typename... Models>
void mapModels(const QJsonObject &object, const QJsonValue &datas)
{
    (mapModel<Models>(object, datas), ...);
}

void mapReplyModels(const QJsonObject &object)
{
    const QJsonValue datas = object.value(QLatin1String("datas"));
    mapModels<LVAddScheduleOrderModel, LVCustomerModel, LVCustomerOrderModel, LVEvaluationModel, LVOrderImageModel,
              LVOrderManagementModel, LVOrderSeriesListModel, LVOrderWorksDetailsModel,
              LVDiscoveryProductionContentModel, LVDiscoveryProductionListModel, LVDiscoveryBannerModel,
              QORIndividulHeaderModel, CalendarOrderInfoModel, CalendarDateModel, LVSetModel,
              LVWorkMultipleStatisticsModel, QORStatisticsDataModel, LVPendingTaskModel, QORMessageModel,
              LVUnreadMessageModel, QORCategoryModel, QORMusicModel, QORTextTemplateModel, LVPlaySliderModel>(object,
                                                                                                         datas);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzApp::bytes(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        const Order order = ModelMapper::map<Order>(object);
        checkMoney(object, order);
        const QJsonValue datas = object.value(QLatin1String("datas"));
        (void)ModelMapper::map<Order>(datas);
        checkListSize(datas, ModelMapper::mapList<Order>(datas).size());
        mapReplyModels(object);
    } else if (document.isArray()) {
        (void)ModelMapper::mapList<Order>(QJsonValue(document.array()));
        // A bare array stands for the "datas" of a reply.
        mapReplyModels(QJsonObject{{QLatin1String("datas"), document.array()}});
    }
    QString error;
    (void)PropertyList::fromXml(body, &error);
    return 0;
}
