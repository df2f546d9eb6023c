#pragma once

#include <QString>
#include <functional>

class ViewController;

struct StoryboardSegue
{
    enum class Kind { Show, Present };
    QString identifier;
    ViewController *source = nullptr;
    ViewController *destination = nullptr;
    Kind kind = Kind::Show;
};

// The stand-in for storyboards and nibs: scenes are C++ builder functions registered under a storyboard name and an
// identifier; segues are registered per storyboard, source identifier (or class name) and segue identifier.
class Storyboard
{
public:
    using Builder = std::function<ViewController *()>;

    static void registerScene(const QString &storyboard, const QString &identifier, Builder builder);
    static void setInitialScene(const QString &storyboard, const QString &identifier);
    static void registerSegue(const QString &storyboard, const QString &source, const QString &segueIdentifier,
                              const QString &destinationIdentifier,
                              StoryboardSegue::Kind kind = StoryboardSegue::Kind::Show);
    static bool hasScene(const QString &storyboard, const QString &identifier);

    // A new controller of the scene, or nothing (with a debug message) when the scene is not registered yet.
    static ViewController *instantiate(const QString &storyboard, const QString &identifier);
    static ViewController *instantiateInitial(const QString &storyboard);

    static StoryboardSegue _makeSegue(ViewController *source, const QString &identifier);
};

// Registers a scene at start-up: LUMVANE_REGISTER_SCENE("Main", "tabBar", LVTabBarController)
#define LUMVANE_REGISTER_SCENE_CAT2(a, b) a##b
#define LUMVANE_REGISTER_SCENE_CAT(a, b) LUMVANE_REGISTER_SCENE_CAT2(a, b)
#define LUMVANE_REGISTER_SCENE(storyboard, identifier, Class)                                                          \
    static const bool LUMVANE_REGISTER_SCENE_CAT(lvScene_, __LINE__) = [] {                                            \
        Storyboard::registerScene(QStringLiteral(storyboard), QStringLiteral(identifier),                              \
                                  [] { return static_cast<ViewController *>(new Class); });                            \
        return true;                                                                                                   \
    }()
