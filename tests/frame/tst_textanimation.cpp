// The text layer animation and the animated text label, on the manual clock with the random source fixed.
#include "frame/TELayerAniamtion.h"
#include "frame/TextAnimationLabel.h"
#include "platform/fonts.h"
#include "platform/random.h"
#include "testapp.h"

namespace {

// Builds a 20×30 layer at (50, 50); the data rows below change one of these values to produce
// exactly one kind of difference.
LayerPtr makeLayer()
{
    LayerPtr layer = Layer::create();
    layer->setBounds(QRectF(0, 0, 20, 30));
    layer->setPosition(QPointF(50, 50));
    return layer;
}

std::shared_ptr<AnimationGroup> groupOf(const LayerPtr &layer)
{
    // The group is stored under TELayerAniamtion::groupKey(); the cast yields null when nothing is
    // stored there, which the tests read as "no animation running".
    return std::dynamic_pointer_cast<AnimationGroup>(layer->animationForKey(TELayerAniamtion::groupKey()));
}

QStringList keyPathsOf(const std::shared_ptr<AnimationGroup> &group)
{
    // A null group gives an empty list, which is what the "nothing changes" row expects.
    QStringList paths;
    if (group)
        for (const auto &animation : group->animations())
            paths << std::dynamic_pointer_cast<BasicAnimation>(animation)->keyPath();
    return paths;
}

class LabelScreen : public ViewController
{
    Q_OBJECT
public:
    // Set only in viewDidLoad, so it stays null until the view loads; the tests read it only after
    // app.setRoot.
    TextAnimationLabel *label = nullptr;

protected:
    void viewDidLoad() override
    {
        label = new TextAnimationLabel(view());
        label->setFont(Fonts::system(20));
        // The height of 100 puts the vertical centre at y = 50 in the label's own coordinates,
        // which theUsedRectangleIsCentredVertically checks against.
        label->setGeometry(20, 100, 335, 100);
    }
};

} // namespace

class TestTextAnimation : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts with the random source fixed to the list {0}, and cleanup releases it so
    // that a fixed sequence never carries over into the next test.
    void init() { RandomSource::fix(QList<quint32>{0}); }
    void cleanup() { RandomSource::unfix(); }

    // --- The layer animation ---------------------------------------------------------------------------------

    void delayZeroStillStartsAfterTheCallReturns()
    {
        TestApp app;
        const LayerPtr layer = makeLayer();
        bool changed = false;
        // The change closure must not run inside this call even with a zero delay; it runs only
        // when the clock is advanced, here by 0 ms.
        TELayerAniamtion::textLayerAnimation(layer, 0.25, 0, [&](const LayerPtr &l) {
            changed = true;
            return l;
        });
        QVERIFY(!changed);
        app.advance(0);
        QVERIFY(changed);
    }

    void groupHoldsWhatDiffers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("keyPaths");
        QTest::newRow("nothing changes: no group") << "nothing" << QStringList{};
        QTest::newRow("opacity 1 to 0") << "opacity" << QStringList{"opacity"};
        // The expected key paths are compared in order with QCOMPARE, so the group must list the
        // transform before the frame, and the frame before the bounds.
        QTest::newRow("a translation: the frame follows, the position does not")
            << "translation" << QStringList{"transform", "frame"};
        QTest::newRow("a new position moves the frame") << "position" << QStringList{"position", "frame"};
        QTest::newRow("larger bounds grow the frame") << "bounds" << QStringList{"frame", "bounds"};
    }

    void groupHoldsWhatDiffers()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, keyPaths);
        TestApp app;
        const LayerPtr layer = makeLayer();
        QList<bool> completions;
        // Duration 0.25 s and delay 0. The closure applies one change to the layer that the
        // current row picks, and the completion records every finished flag it receives.
        TELayerAniamtion::textLayerAnimation(
            layer, 0.25, 0,
            [change](const LayerPtr &l) {
                if (change == "opacity")
                    l->setOpacity(0);
                if (change == "translation") {
                    QMatrix4x4 down;
                    down.translate(0, 40);
                    l->setTransform(down);
                }
                if (change == "position")
                    l->setPosition(QPointF(80, 50));
                if (change == "bounds")
                    l->setBounds(QRectF(0, 0, 40, 30));
                return l;
            },
            [&](bool finished) { completions << finished; });
        // Advancing by 0 ms runs the deferred change and builds the group.
        app.advance(0);
        const auto group = groupOf(layer);
        QCOMPARE(keyPathsOf(group), keyPaths);
        // When nothing differs, no group is added, and the completion still runs exactly once with
        // true during that same advance.
        if (keyPaths.isEmpty()) {
            QCOMPARE(completions, QList<bool>{true});   // at once, within the start
            QVERIFY(layer->animationKeys().isEmpty());
            return;
        }
        QCOMPARE(group->timing(), Animation::Timing::EaseInEaseOut);
        QCOMPARE(group->duration(), 0.25);
        QVERIFY(completions.isEmpty());
        // 250 ms is the whole 0.25 s duration. The group must then have reported finished and have
        // been removed from the layer.
        app.advance(250);
        QCOMPARE(completions, QList<bool>{true});
        QVERIFY(!groupOf(layer));
    }

    void opacityPlaysFromOldToNewAndStaysAtTheEnd()
    {
        TestApp app;
        const LayerPtr layer = makeLayer();
        TELayerAniamtion::textLayerAnimation(layer, 0.25, 0, [](const LayerPtr &l) {
            l->setOpacity(0);
            return l;
        });
        app.advance(0);
        // Only the opacity changed, so the group's first and only animation is the opacity one.
        const auto opacity = std::dynamic_pointer_cast<BasicAnimation>(groupOf(layer)->animations().first());
        QCOMPARE(opacity->fromValue().toFloat(), 1.0f);
        QCOMPARE(opacity->toValue().toFloat(), 0.0f);
        // The model value jumps to the end state at once, while the presentation still shows the
        // old value of 1 until the animation plays.
        QCOMPARE(layer->opacity(), 0.0f);   // the layer holds its end state underneath
        QCOMPARE(layer->presentation().opacity, 1.0f);
        app.advance(125);
        // Halfway through an ease-in-ease-out curve, the presented opacity lies near 0.5, so the
        // test accepts any value between 0.3 and 0.7.
        QVERIFY(layer->presentation().opacity > 0.3f && layer->presentation().opacity < 0.7f);
        app.advance(125);
        QCOMPARE(layer->presentation().opacity, 0.0f);
        QCOMPARE(layer->opacity(), 0.0f);
    }

    void aReplacedGroupDoesNotFinish()
    {
        TestApp app;
        const LayerPtr layer = makeLayer();
        QStringList heard;
        TELayerAniamtion::textLayerAnimation(
            layer, 1, 0,
            [](const LayerPtr &l) {
                l->setOpacity(0);
                return l;
            },
            [&](bool finished) { heard << QStringLiteral("first:%1").arg(finished); });
        app.advance(100);
        // The second call starts 100 ms into the first one-second group. Replacing that group
        // reports false to the first completion, and the second completion later reports true.
        TELayerAniamtion::textLayerAnimation(
            layer, 1, 0,
            [](const LayerPtr &l) {
                l->setOpacity(1);
                return l;
            },
            [&](bool finished) { heard << QStringLiteral("second:%1").arg(finished); });
        app.advance(0);
        QCOMPARE(heard, QStringList{"first:0"});
        app.advance(1000);
        QCOMPARE(heard, (QStringList{"first:0", "second:1"}));
    }

    void theSnapshotIsTakenAfterTheDelay()
    {
        TestApp app;
        const LayerPtr layer = makeLayer();
        // A delay of 0.5 s. The old values must be read when the delay ends, not when the call is
        // made.
        TELayerAniamtion::textLayerAnimation(layer, 0.25, 0.5, [](const LayerPtr &l) {
            l->setOpacity(0);
            return l;
        });
        app.advance(200);
        // This change lands at 200 ms, while no group exists yet. At 500 ms the animation must
        // start from 0.5 rather than from the original 1.
        layer->setOpacity(0.5f);   // someone else changes the layer meanwhile
        QVERIFY(!groupOf(layer));
        app.advance(300);
        const auto opacity = std::dynamic_pointer_cast<BasicAnimation>(groupOf(layer)->animations().first());
        QCOMPARE(opacity->fromValue().toFloat(), 0.5f);
    }

    // A layer dropped in the middle of its animation is freed with the animation, whatever the completion holds.
    void aLayerDroppedMidAnimationIsFreed()
    {
        TestApp app;
        LayerPtr layer = makeLayer();
        // The weak pointer watches the layer without keeping it alive. After reset it may expire
        // only if neither the 10 s group nor its closures hold a strong reference.
        const std::weak_ptr<Layer> weak = layer;
        TELayerAniamtion::textLayerAnimation(
            layer, 10, 0,
            [](const LayerPtr &l) {
                l->setOpacity(0);
                return l;
            },
            [](bool) {});
        app.advance(100);
        QVERIFY(groupOf(layer));
        layer.reset();
        QVERIFY(weak.expired());
    }

    // --- The label -------------------------------------------------------------------------------------------

    void aTextComesInAsCharacterLayers()
    {
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        TextAnimationLabel *label = screen->label;
        // Setting "abc" makes three character layers. Each starts at opacity 0 under the label's
        // own layer. text() stays empty, while attributedText() holds the string.
        label->setText(QStringLiteral("abc"));
        const auto layers = label->newCharacterTextLayers();
        QCOMPARE(layers.size(), 3);
        for (const auto &layer : layers) {
            QCOMPARE(layer->opacity(), 0.0f);
            QCOMPARE(layer->superlayer(), label->layer().get());
        }
        QCOMPARE(layers.at(1)->string().string(), QStringLiteral("b"));
        QCOMPARE(label->text(), QString());
        QCOMPARE(label->attributedText().string(), QStringLiteral("abc"));
        QVERIFY(label->oldCharacterTextLayers().isEmpty());

        // They fade in after 0.06 s, over 0.25 s (the random value 0).
        app.advance(59);
        QVERIFY(!groupOf(layers.first()));
        app.advance(1);
        QCOMPARE(layers.first()->opacity(), 1.0f);
        QCOMPARE(layers.first()->presentation().opacity, 0.0f);
        app.advance(125);
        QVERIFY(layers.first()->presentation().opacity > 0.3f);
        app.advance(125);
        for (const auto &layer : layers)
            QCOMPARE(layer->presentation().opacity, 1.0f);
    }

    void charactersAreWhatAReaderSees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("layers");   // -1: some, but fewer than the characters
        QTest::newRow("letters") << "abc" << 335 << 3;
        QTest::newRow("an emoji with a skin tone, a letter with a combining accent")
            << QStringLiteral("👍🏽e\u0301") << 335 << 2;
        QTest::newRow("an absent text counts as empty") << QString() << 335 << 0;
        QTest::newRow("characters past the one line get no layer") << "abcdefghijklmnopqrstuvwxyz" << 80 << -1;
    }

    void charactersAreWhatAReaderSees()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, layers);
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        TextAnimationLabel *label = screen->label;
        // The width is changed before the text is set, so the layout of the characters uses the
        // new width.
        label->resize(width, label->height());
        label->setText(text);
        const int made = int(label->newCharacterTextLayers().size());
        if (layers >= 0) {
            QCOMPARE(made, layers);
        } else {
            QVERIFY(made > 0);
            // At 80 px, only the characters on the one line get layers, so the count is above zero
            // and below the 26 letters.
            QVERIFY(made < text.size());
        }
        QCOMPARE(label->attributedText().string(), text);
    }

    void theUsedRectangleIsCentredVertically()
    {
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        TextAnimationLabel *label = screen->label;
        label->setText(QStringLiteral("abc"));
        QRectF used;
        for (const auto &layer : label->newCharacterTextLayers())
            used = used.united(layer->frame());
        QVERIFY(used.height() > 10 && used.height() < 100);
        // The label is 100 high, so vertically centred text has its middle at y = 50 within half a
        // pixel, and the first character sits at x = 0.
        QVERIFY(qAbs(used.center().y() - 50) < 0.5);
        QCOMPARE(used.left(), 0.0);
    }

    void randomValuesSetFallAndFade_data()
    {
        // The random values in the order they are drawn: the old character's duration, fall and turn, then the new
        // character's fade-in.
        QTest::addColumn<QList<quint32>>("values");
        QTest::addColumn<double>("outSeconds");
        QTest::addColumn<double>("fall");
        QTest::addColumn<double>("turn");   // radians
        QTest::addColumn<double>("inSeconds");
        // -π/4 is the turn expected when the turn value drawn is 0.
        const double quarter = -M_PI / 4;
        QTest::newRow("the shortest and the nearest") << QList<quint32>{0, 0, 0, 0} << 0.35 << 25.0 << quarter << 0.25;
        // With 99, 49 and 199, the row expects the longest fall duration of 1.142 s, a fall of 74
        // and a fade-in of 1.25 s.
        QTest::newRow("the longest and the farthest")
            << QList<quint32>{99, 49, 1, 199} << 1.142 << 74.0 << 1 / (M_PI / 2) - M_PI / 4 << 1.25;
        QTest::newRow("each wraps round at 100, 50 and 200")
            << QList<quint32>{100, 50, 0, 200} << 0.35 << 25.0 << quarter << 0.25;
        QTest::newRow("100 fades in slowly") << QList<quint32>{0, 0, 0, 100} << 0.35 << 25.0 << quarter << 1.25;
        QTest::newRow("the largest numbers")
            << QList<quint32>{UINT_MAX, UINT_MAX, 0, UINT_MAX} << 1.11 << 70.0 << quarter << 0.25;
    }

    void randomValuesSetFallAndFade()
    {
        QFETCH(QList<quint32>, values);
        QFETCH(double, outSeconds);
        QFETCH(double, fall);
        QFETCH(double, turn);
        QFETCH(double, inSeconds);
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        TextAnimationLabel *label = screen->label;
        label->setText(QStringLiteral("a"));
        // 2000 ms lets the fade-in of "a" finish, so its layer is at rest before it becomes the
        // old character.
        app.advance(2000);
        const auto out = label->newCharacterTextLayers().first();
        // The values are fixed only after the first text, so the switch to "b" is the first thing
        // to draw them, in the order the data comment lists.
        RandomSource::fix(values);
        label->setText(QStringLiteral("b"));
        const auto in = label->newCharacterTextLayers().first();
        // The old character's group exists after 1 ms, so the fall has no 0.06 s delay before it.
        app.advance(1);
        QVERIFY(groupOf(out));
        QVERIFY(qAbs(groupOf(out)->duration() - outSeconds) < 1e-9);
        const QMatrix4x4 end = out->transform();
        // Mapping the origin through the end transform gives the translation: no sideways move,
        // and a drop of `fall`. The mapped unit x axis gives the rotation angle.
        const QPointF origin = end.map(QPointF(0, 0));
        QVERIFY(qAbs(origin.x()) < 1e-3);
        QVERIFY(qAbs(origin.y() - fall) < 1e-3);
        const QPointF axis = end.map(QPointF(1, 0)) - origin;
        QVERIFY(qAbs(std::atan2(axis.y(), axis.x()) - turn) < 1e-4);
        QCOMPARE(out->opacity(), 0.0f);
        // 1 + 59 ms reaches the 0.06 s delay of the new character's fade-in.
        app.advance(59);
        QVERIFY(groupOf(in));
        QVERIFY(qAbs(groupOf(in)->duration() - inSeconds) < 1e-9);
    }

    void oldCharactersFallOutAndADetachedOnAThirdText()
    {
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        TextAnimationLabel *label = screen->label;
        label->setText(QStringLiteral("abc"));
        app.advance(2000);
        const auto abc = label->newCharacterTextLayers();
        label->setText(QStringLiteral("de"));
        QCOMPARE(label->oldCharacterTextLayers(), abc);
        // 175 ms is half of the shortest fall of 0.35 s, so every old layer is partly faded and
        // partly dropped.
        app.advance(175);
        // They are painted around the label too, so that falling does not cut them off.
        QVERIFY(label->layerHost() != label);
        // The host must cover the label grown by 50 on the left, top and right, and by 80 below,
        // where the characters fall.
        QVERIFY(label->layerHost()->geometry().contains(label->geometry().adjusted(-50, -50, 50, 80)));
        for (const auto &layer : abc) {
            QVERIFY(layer->superlayer());
            const LayerState shown = layer->presentation();
            QVERIFY(shown.opacity > 0 && shown.opacity < 1);
            QVERIFY(shown.transform.map(QPointF(0, 0)).y() > 0);   // falling
        }
        const auto de = label->newCharacterTextLayers();
        // A third text detaches the first text's layers at once, and the second text's layers
        // become the old ones.
        label->setText(QStringLiteral("fg"));
        for (const auto &layer : abc)
            QVERIFY(!layer->superlayer());
        QCOMPARE(label->oldCharacterTextLayers(), de);
        // The second text falls out on its own and is gone when done.
        app.advance(2000);
        for (const auto &layer : de)
            QVERIFY(!layer->superlayer());
        // After 2000 ms every fall has ended, and only the two layers of "fg" remain under the
        // label's layer.
        QCOMPARE(label->layer()->sublayers().size(), 2);
    }

    void startAnimationClosure_data()
    {
        QTest::addColumn<bool>("oldCharacters");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("calls");
        QTest::newRow("once, when the last of the old characters is out") << true << false << 1;
        QTest::newRow("never when a newer text replaced them") << true << true << 0;
        QTest::newRow("never without old characters") << false << false << 0;
    }

    void startAnimationClosure()
    {
        QFETCH(bool, oldCharacters);
        QFETCH(bool, replaced);
        QFETCH(int, calls);
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        TextAnimationLabel *label = screen->label;
        // Every value new, so that each fall differs from the one before.
        RandomSource::fix([n = 0u]() mutable { return n++; });
        label->setText(QStringLiteral("abc"));
        app.advance(2000);
        if (oldCharacters)
            label->setText(QStringLiteral("de"));
        int called = 0;
        // The closure belongs to the old characters that are currently falling. The data rows
        // expect one call when they all finish, and no call when there are none or when a newer
        // text replaced them.
        label->startAnimation([&] { ++called; });
        app.advance(100);   // no character falls for less than 0.35 s
        if (replaced)
            label->setText(QStringLiteral("xyz"));
        QCOMPARE(called, 0);
        // 3000 ms is more than any fall duration that the data rows expect.
        app.advance(3000);
        QCOMPARE(called, calls);
    }

    void endAnimationClosureRunsOncePerCharacter()
    {
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        TextAnimationLabel *label = screen->label;
        label->setText(QStringLiteral("abc"));
        int called = 0;
        // The closure runs once per character as each fade-in ends: three times for "abc".
        label->endAnimation([&] { ++called; });
        app.advance(2000);
        QCOMPARE(called, 3);
    }

    void theSameColourAnimatesEverythingAgain()
    {
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        TextAnimationLabel *label = screen->label;
        label->setText(QStringLiteral("abc"));
        app.advance(2000);
        const auto shown = label->newCharacterTextLayers();
        // Setting the colour it already has still rebuilds the text. The shown layers become old,
        // and three fresh layers start at opacity 0.
        label->setTextColor(label->textColor());
        QCOMPARE(label->oldCharacterTextLayers(), shown);
        const auto again = label->newCharacterTextLayers();
        QCOMPARE(again.size(), 3);
        for (const auto &layer : again) {
            QVERIFY(!shown.contains(layer));
            QCOMPARE(layer->opacity(), 0.0f);
        }
        // At 60 ms both sets are animating: the old layers are falling and the new ones are fading
        // in.
        app.advance(60);
        QVERIFY(groupOf(shown.first()));
        QVERIFY(groupOf(again.first()));
    }

    // A label deleted while its characters fall and fade in frees every character layer with it.
    void aDeletedLabelFreesItsCharacters()
    {
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        // The QPointer becomes null once the label is deleted below.
        QPointer<TextAnimationLabel> label = screen->label;
        label->setText(QStringLiteral("abc"));
        app.advance(2000);
        label->setText(QStringLiteral("de"));
        app.advance(100);
        QList<std::weak_ptr<Layer>> characters;
        for (const auto &layer : label->oldCharacterTextLayers() + label->newCharacterTextLayers()) {
            QVERIFY(groupOf(layer));
            characters.append(layer);
        }
        // 5 layers are watched: the 3 falling layers of "abc" and the 2 fading-in layers of "de".
        QCOMPARE(characters.size(), 5);
        // Deleting the label must free all five layers even though their groups are still running.
        delete label;
        for (const auto &character : characters)
            QVERIFY(character.expired());
    }

    void aDeletedLabelLeavesItsFallingCharactersAlone()
    {
        TestApp app;
        auto *screen = new LabelScreen;
        app.setRoot(screen);
        QPointer<TextAnimationLabel> label = screen->label;
        label->setText(QStringLiteral("abc"));
        app.advance(2000);
        label->setText(QStringLiteral("de"));
        const auto falling = label->oldCharacterTextLayers();
        // The label is deleted before any time passes. The falling layers must still finish and
        // leave their superlayer within 2000 ms.
        delete label;
        app.advance(2000);
        for (const auto &layer : falling)
            QVERIFY(!layer->superlayer());
    }
};

// Builds main() to run every private slot of the class as a test.
QTEST_MAIN(TestTextAnimation)
#include "tst_textanimation.moc"
